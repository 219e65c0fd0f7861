#pragma once
#include <QString>
#include <QStringList>

namespace vilmara {

class Database;

// What hangs on a library record, for the underlined buttons of its screen.
struct LibraryLinks {
  bool bibleRefs = false;
  bool lending = false;
  bool text = false;
  bool uses = false;
  bool links = false;
};
LibraryLinks ReadLibraryLinks(Database& db, qint64 libId);

// The record's Bible references as one line, "John 3:16; Romans 8", in book order, cut to 50
// characters.
QString ReadBibleRefSummary(Database& db, qint64 libId);

// The names of the required fields that are empty ("Type"), or "".
QString LibraryMissingFields(qint64 typeId);

// "My library: [title]", or "My libary: New entry" for a record without a number.
QString LibraryCaption(qint64 libId, const QString& title);

// How many services the record was used in (deleting it asks once more when there are any).
int CountLibraryUses(Database& db, qint64 libId);

// What a copy takes along besides the record's own columns.
struct LibraryCopyOptions {
  bool bibleRefs = false;
  bool uses = false;
  bool fullText = false;
  bool fileNames = false;
  bool links = false;
  bool pictures = false;
  bool referToOriginal = false;  // the copy's notes start with "This is a copy of record N"
};

// Copies a record in one transaction: its columns (the title with " (copy)", cut to fit its
// 100 characters), and what the options name. Copied pictures get files of their own; when
// the copy fails no file of it is left. Answers the new record's id; throws DbError.
qint64 CopyLibraryRecord(Database& db, qint64 libId, const LibraryCopyOptions& options,
                         const QString& picturesFolder);

// Deletes a record with its references, text (and its index entry), links, uses, clipboard
// notes and pictures, in one transaction; the picture files go after the commit. Lending
// and transactions keep their rows. Throws DbError, and then nothing is deleted.
void DeleteLibraryRecord(Database& db, qint64 libId, const QString& picturesFolder);

}  // namespace vilmara
