#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vilmara {

// The conversion of a database of an earlier Windows version of Vilmara (a Jet file named
// vilmara.dat) into a database of this version.
//
// Every table is read through the old-file reader and written into a new SQLite database with
// the schema of this version: columns matched by name, ids kept (so "A" + id markers, picture file
// names and clipboard references still point at the right rows), later columns at their
// defaults. What the Windows versions' own upgrades did to the old tables is done on the way: Prefs and
// ag_comm_id are left behind, ag_ref becomes ag_repeat, and Postit's old post_id (the id of the
// record) becomes post_ref_id under a new key. A table of the old file that the schema does not
// know is copied as it stands. Then the schema upgrade runs on the new file.
//
// The new database is built under a temporary name in the target's folder, checked and closed,
// and only then takes its name. The old file's contents are never changed.

// The rows of one table, in the old file and in the new one.
struct ConvertedTable {
  QString name;
  qint64 oldRows = -1;  // -1: the old file has no such table
  qint64 newRows = 0;   // copied from the old file
  qint64 upgradeRows = 0;  // added after the copy (the lists' fixed rows, the starter set)
  bool dropped = false;    // left behind on purpose (Prefs)
};

struct ConversionReport {
  QString oldFile;
  QString newFile;
  QString format;       // "Jet 4", ...
  QString oldVersion;   // settings slot 14 of the old file
  QString keptOldFile;  // where the old file went when it was converted in place, else ""
  std::vector<ConvertedTable> tables;
  QStringList changedValues;   // per table and row: values the new schema refused, and what became of them
  QStringList droppedColumns;  // "Agenda.ag_comm_id", ...
  QStringList upgradeNotes;    // what the upgrade left as it was (times)

  // True when every table that was carried over holds as many rows as in the old file.
  bool CountsMatch() const;
  // The report as lines, for the log and the message.
  QStringList Lines() const;
};

// A conversion that could not be finished; nothing new was left behind. Message() names the
// file and the reason; the report, when the copy got that far, tells the rows per table.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(const QString& message, ConversionReport report = {})
      : std::runtime_error(message.toStdString()), message_(message), report_(std::move(report)) {}
  QString Message() const { return message_; }
  const ConversionReport& Report() const { return report_; }

 private:
  QString message_;
  ConversionReport report_;
};

struct ConversionOptions {
  QString picturesFolder;  // its highest picture file name raises the picture counter
  // How far the conversion has come, 0 to 100, with what it is doing.
  std::function<void(int percent, const QString& what)> progress;
  // Sees the finished, closed temporary file before it takes its name; false stops the
  // conversion (the temporary file is removed). The command line asks for the password here.
  std::function<bool(const QString& convertedFile)> accept;
  // For the kill test: runs between the two renames of a conversion in place.
  std::function<void()> betweenRenames;
};

// True when the file is an Access (Jet or ACE) database rather than one of ours.
bool IsOldDatabaseFile(const QString& path);

// Converts `oldPath` into a new database at `newPath`. When both name the same file (the
// database found at start-up), the old file is renamed to "vilmara-old.mdb" beside it (numbered
// when that exists) and the new one takes its name. Otherwise `newPath` must not exist.
// Throws ConversionError.
ConversionReport ConvertOldDatabase(const QString& oldPath, const QString& newPath,
                                    const ConversionOptions& options = {});

// The temporary name under which the new database for `databasePath` is built.
QString ConvertingFile(const QString& databasePath);

// At start-up: a conversion in place that was interrupted between its two renames left the old
// file renamed, a finished temporary file and no database. This gives the temporary file the
// database's name. Answers true when it did. A temporary file that was not finished is removed
// when the database is still there.
bool FinishInterruptedConversion(const QString& databasePath);

}  // namespace vilmara
