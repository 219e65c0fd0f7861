#pragma once
#include <QString>
#include <QStringList>

#include "core/db/database.h"

// The classification thesaurus: the optional side file palster.mdb in the app folder, with its
// classes (Classificaties, five levels Groep1 to Groep5) and keywords (Trefwoorden, each with a
// note and perhaps a preferred keyword to use instead). Like the reading schedules, the file is
// copied once into a SQLite file beside it (palster.sqlite), copied again when it changes, and
// the copy is attached read-only as the schema "palster". A side file that is SQLite already is
// attached as it is.
namespace vilmara {

inline constexpr char kThesaurusFile[] = "palster.mdb";
inline constexpr char kThesaurusSchema[] = "palster";

// The SQLite file that serves the side file at `path` (see above). Throws LegacyFileError when
// the file cannot be read, DbError when it lacks the tables. A failed copy leaves the last good
// copy in its place.
QString PrepareThesaurus(const QString& path);
QString ThesaurusCopyPath(const QString& path);
// Prepares the file and attaches it (afresh, so that a copy made again is the one read).
void OpenThesaurus(Database& db, const QString& path);
bool ThesaurusAttached(Database& db);

// The values of the level under a class, given by the full path of its values from the top
// ({} for the top level). Empty values are left out; sorted.
QStringList ClassValues(Database& db, const QStringList& path);
// The note on a class: its MainTip, a line break, and the rest of its Tip.
QString ClassNote(Database& db, const QStringList& path);

// The keywords that start with a letter, sorted.
QStringList KeywordsFrom(Database& db, const QString& letter);
// A keyword's note, and the keyword to use: the preferred one when the thesaurus names one.
struct ThesaurusKeyword {
  QString note;
  QString use;
};
ThesaurusKeyword KeywordInfo(Database& db, const QString& keyword);

}  // namespace vilmara
