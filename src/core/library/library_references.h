#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/database.h"

// What one library record points to, for its references screen: web addresses in its texts,
// its files, its Bible references, the services it was used in, its linked records, and the
// records that share a value with it.
namespace vilmara {

// The web addresses in the texts, each once, in the order found: every piece that starts with
// "http:" or "https:" (or "www.", which gets "http://") and runs to the next blank, a comma or
// a semicolon.
QStringList FindWebAddresses(const QStringList& texts);
// The record's file names: its "File names" split at ";", trimmed, without empty parts.
QStringList SplitFileNames(const QString& files);

// A line of the tree that stands for a record or service (never read back from its text).
struct ReferenceLine {
  QString text;
  qint64 id = 0;
};
QStringList BibleReferenceLines(Database& db, qint64 libId);
QList<ReferenceLine> ServiceLines(Database& db, qint64 libId);
QList<ReferenceLine> LinkedLines(Database& db, qint64 libId);

// A value of the record that other records may share: its caption and column. Free fields
// whose label is empty are left out. `labels` are the free-field labels 0 to 12.
struct SimilarCriterion {
  QString caption;
  QString column;
};
QList<SimilarCriterion> SimilarCriteria(const QStringList& labels);
// The other records with the record's value in that column; none when the record has no value.
QList<ReferenceLine> SimilarLines(Database& db, qint64 libId, const SimilarCriterion& criterion);

}  // namespace vilmara
