#include "core/exchange/import_kinds.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "core/db/database.h"
#include "core/exchange/mdb_file.h"
#include "core/exchange/old_database.h"
#include "core/library/bible_refs.h"
#include "core/library/library_texts.h"
#include "core/records/data_events.h"

namespace vilmara {
namespace {

using Col = ImportColumnType;

// The columns of the library file, in the order in which they are checked and kept. Texts are
// cut to the widths of their columns in Library and BibleRefs.
const std::vector<ImportColumn>& LibraryColumns() {
  static const std::vector<ImportColumn> columns = {
      {"Number", Col::Raw},
      {"Author(s)", Col::Text, 100},
      {"Title", Col::Text, 100},
      {"Subtitle", Col::Text, 100},
      {"Place/source", Col::Text, 50},
      {"Publisher", Col::Text, 50},
      {"Edition", Col::Text, 50},
      {"Page", Col::Text, 20},
      {"Remarks", Col::Text, 100},
      {"Subject", Col::Text, 50},
      {"Type of service", Col::List, 0, "SermonTypes", "Type of service"},
      {"Liturgical year", Col::List, 0, "YearTypes", "Liturgical year"},
      {"Bible: book", Col::List, 0, "BibleTypes", "Bible books"},
      {"Bible: from/to", Col::Raw},
      {"Bible: notes", Col::Text, 50},
      {"Field1", Col::Text, 50},
      {"Field2", Col::Text, 50},
      {"Field3", Col::Text, 50},
      {"Field4", Col::Text, 50},
      {"Keywords", Col::Text, 100},
      {"Notes", Col::Text, 0},
      {"File names", Col::Text, 250},
  };
  return columns;
}

// The columns of the exchange file's table lib that take the places of the library file's
// columns, in the same order; the record's text follows them.
const char* const kExchangeColumns[] = {
    "lib_id",    "lib_author",  "lib_title", "lib_subtitle", "lib_source", "lib_publisher",
    "lib_edition", "lib_page",  "lib_remark", "lib_subject", "sermon",     "year",
    "bible",     "bible_ref",   "bible_notes", "lib_spec1", "lib_spec2",  "lib_spec3",
    "lib_spec4", "lib_keywords", "lib_notes", "lib_files"};
const char kExchangeText[] = "libdoc_rtext";

// Where each value stands in ImportRecord::values: the checked columns in the order above,
// then the stored form of the Bible reference and the record's text.
enum Value {
  kNumber,
  kAuthor,
  kTitle,
  kSubtitle,
  kSource,
  kPublisher,
  kEdition,
  kPage,
  kRemark,
  kSubject,
  kSermon,
  kYear,
  kBook,
  kPassage,
  kBibleNotes,
  kLibSpec1,
  kLibSpec2,
  kLibSpec3,
  kLibSpec4,
  kLibKeywords,
  kLibNotes,
  kFiles,
  kBibleFrom,  // null when the line has no reference
  kBibleTo,
  kBibleRef,
  kText,       // the exchange file's RTF, null for none
  kValueCount
};

// More library records than a library ever holds; a file that has more is refused.
constexpr qint64 kMostExchangeRows = 100000;

// The exchange file's rows as raw texts in the library file's column order, with each row's
// text beside them. False, with the reason in the reading, when the file cannot be read.
bool ReadExchangeFile(const QString& path, QList<RawImportRecord>* raw, QList<QVariant>* texts,
                      ImportReading* reading) {
  const QFileInfo info(path);
  if (!info.isFile()) {
    reading->errors << QStringLiteral("You have to place the file [%1] in your Vilmara folder.").arg(info.fileName());
    return false;
  }
  RowSet rows;
  try {
    if (IsOldDatabaseFile(path)) {
      // An exchange file of the earlier Windows versions.
      const MdbFile file = MdbFile::Open(path);
      const LegacyTable* table = file.FindTable(QStringLiteral("lib"));
      if (!table) {
        reading->errors << QStringLiteral("The file %1 is not an exchange file: it has no table lib.").arg(info.fileName());
        return false;
      }
      rows = file.ReadTable(table->name);
    } else {
      // Read only: the file is someone else's, and nothing here writes to it. Only a table is
      // read: a view of a foreign file is a query of its maker's, which may never end.
      const auto file = Database::Open(path, Database::Mode::ReadOnly);
      if (!file->QueryValue(QStringLiteral("select 1 from sqlite_master where type = 'table' and "
                                           "name = 'lib' collate nocase and sql not like 'create virtual%'"))) {
        reading->errors << QStringLiteral("The file %1 is not an exchange file: it has no table lib.").arg(info.fileName());
        return false;
      }
      // More rows than any library holds are refused before they are read.
      const qint64 count = file->QueryValue(QStringLiteral("select count(*) from lib"))->toLongLong();
      if (count > kMostExchangeRows) {
        reading->errors << QStringLiteral("The exchange file %1 holds %2 records, more than the %3 an import takes.")
                               .arg(info.fileName())
                               .arg(count)
                               .arg(kMostExchangeRows);
        return false;
      }
      rows = file->OpenRecords(QStringLiteral("select * from lib"));
    }
  } catch (const LegacyFileError& e) {
    reading->errors << QStringLiteral("The exchange file %1 cannot be read: %2").arg(info.fileName(), e.Message());
    return false;
  } catch (const DbError& e) {
    reading->errors << QStringLiteral("The exchange file %1 cannot be read: %2").arg(info.fileName(), e.Message());
    return false;
  }
  QList<int> positions;
  QStringList missing;
  for (const char* name : kExchangeColumns) {
    positions << rows.ColumnIndex(QLatin1String(name));
    if (positions.last() < 0) missing << QLatin1String(name);
  }
  const int textAt = rows.ColumnIndex(QLatin1String(kExchangeText));
  if (textAt < 0) missing << QLatin1String(kExchangeText);
  if (!missing.isEmpty()) {
    reading->errors << QStringLiteral("Your import file does not contain all required fields.")
                    << QStringLiteral("These are the missing fields:") << missing;
    return false;
  }
  for (int r = 0; r < rows.Count(); ++r) {
    RawImportRecord record{r + 1, {}};
    for (int at : positions) {
      const QVariant value = rows.ValueAt(r, at);
      // Numbers read as numbers; a real that is whole (an old file's lib_id) without ".0".
      if (value.typeId() == QMetaType::Double && value.toDouble() == static_cast<double>(value.toLongLong()))
        record.texts << QString::number(value.toLongLong());
      else
        record.texts << (value.isNull() ? QString() : value.toString());
    }
    raw->append(record);
    texts->append(rows.ValueAt(r, textAt));
  }
  reading->linesRead = rows.Count();
  return true;
}

// The messages of the reading in the order of the lines they name ("Line 7, ..."), whichever
// check found them.
void SortByLine(QStringList* messages) {
  const auto lineOf = [](const QString& message) {
    if (!message.startsWith(QLatin1String("Line "))) return 0;
    return message.mid(5, message.indexOf(QLatin1Char(',')) - 5).toInt();
  };
  std::stable_sort(messages->begin(), messages->end(),
                   [&](const QString& a, const QString& b) { return lineOf(a) < lineOf(b); });
}

// The text as the library keeps it: RTF bytes; an old file's memo comes as a string.
QByteArray TextBytes(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  return value.toString().toUtf8();
}

}  // namespace

ImportReading ReadLibraryImport(Database& db, const ImportJob& job) {
  ImportReading reading;
  QList<RawImportRecord> raw;
  QList<QVariant> texts;
  const bool exchange = job.kind == ImportKind::LibraryExchange;
  if (exchange ? !ReadExchangeFile(job.path, &raw, &texts, &reading)
               : !ReadImportColumns(job, LibraryColumns(), nullptr, &raw, &reading))
    return reading;
  const QList<QVariantList> checked = CheckImportColumns(db, LibraryColumns(), raw, &reading);
  const QString passageColumn = QStringLiteral("Bible: from/to");
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const int line = raw[i].line;
    QVariantList v = checked[i];
    v.resize(kValueCount);
    // The Bible reference in its stored form: the book with the passage "from - to".
    const QString passage = v[kPassage].toString();
    const bool book = v[kBook].isValid() && v[kBook].toLongLong() > 1;
    if (book && !passage.isEmpty()) {
      const qsizetype dash = passage.indexOf(QLatin1Char('-'));
      const RangeParse parsed =
          dash < 0 ? ParseBibleRange(passage, QString()) : ParseBibleRange(passage.left(dash), passage.mid(dash + 1));
      if (parsed.passage) {
        v[kBibleFrom] = parsed.passage->from;
        v[kBibleTo] = parsed.passage->to;
        v[kBibleRef] = parsed.passage->display.left(20);
      } else {
        reading.errors << ImportWhere(line, passageColumn) +
                              QStringLiteral("\"%1\" is not a Bible passage (chapter:verse - chapter:verse).").arg(passage);
      }
    } else if (book) {
      reading.notes << ImportWhere(line, passageColumn) + QStringLiteral("no passage; the Bible book is left out.");
    } else if (!passage.isEmpty() && v[kBook].isValid()) {
      reading.notes << ImportWhere(line, passageColumn) + QStringLiteral("no Bible book; the passage is left out.");
    }
    if (exchange) {
      const QByteArray text = TextBytes(texts[i]);
      if (!text.trimmed().isEmpty()) v[kText] = text;
    }
    ImportRecord record;
    record.line = line;
    record.values = v;
    record.listText = v[kAuthor].toString() + QStringLiteral(": ") + v[kTitle].toString() + QStringLiteral(" (") +
                      v[kNumber].toString() + QLatin1Char(')');
    reading.records << record;
  }
  SortByLine(&reading.errors);
  SortByLine(&reading.notes);
  if (!reading.Ok()) reading.records.clear();
  return reading;
}

ImportOutcome RunLibraryImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                               const ImportProgress& progress) {
  ImportOutcome outcome;
  const int selected = MarkedCount(reading);
  int records = 0, references = 0, texts = 0, done = 0;
  try {
    Transaction transaction(db);
    PreparedStatement addRecord(
        db, QStringLiteral("insert into Library (lib_type_id, lib_author, lib_title, lib_subtitle, lib_source, "
                           "lib_publisher, lib_edition, lib_page, lib_remark, lib_subject, lib_sermon_type_id, "
                           "lib_year_type_id, lib_spec1, lib_spec2, lib_spec3, lib_spec4, lib_keywords, lib_notes, "
                           "lib_files) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    PreparedStatement addReference(
        db, QStringLiteral("insert into BibleRefs (bible_lib_id, bible_type_id, bible_from, bible_to, bible_ref, "
                           "bible_notes) values (?, ?, ?, ?, ?, ?)"));
    qint64 libId = 0;
    bool textStored = false;
    QString previousNumber;
    bool previousImported = false;
    for (const ImportRecord& r : reading.records) {
      const QVariantList& v = r.values;
      const QString number = v[kNumber].toString();
      if (!r.marked) {
        previousImported = false;
        continue;
      }
      // The lines of one record follow each other with the same number; a line without a
      // number is a record of its own.
      const bool sameRecord = previousImported && !number.isEmpty() && number == previousNumber;
      if (!sameRecord) {
        addRecord.Run({typeId, v[kAuthor], v[kTitle], v[kSubtitle], v[kSource], v[kPublisher], v[kEdition], v[kPage],
                       v[kRemark], v[kSubject], v[kSermon], v[kYear], v[kLibSpec1], v[kLibSpec2], v[kLibSpec3], v[kLibSpec4],
                       v[kLibKeywords], v[kLibNotes], v[kFiles]});
        libId = db.LastInsertId();
        textStored = false;
        ++records;
      }
      if (!v[kBibleFrom].isNull()) {
        addReference.Run({libId, v[kBook], v[kBibleFrom], v[kBibleTo], v[kBibleRef], v[kBibleNotes]});
        ++references;
      }
      // Every row of the exchange file carries the record's text: it is stored once.
      if (!textStored && !v[kText].isNull()) {
        StoreLibraryText(db, libId, v[kText].toByteArray());
        textStored = db.QueryValue(QStringLiteral("select 1 from LibraryDocs where libdoc_lib_id = ?"), {libId})
                         .has_value();
        texts += textStored ? 1 : 0;
      }
      previousNumber = number;
      previousImported = true;
      ++done;
      if (progress && !progress(done, selected)) {
        outcome.cancelled = true;
        return outcome;  // the transaction rolls back
      }
    }
    transaction.Commit();
  } catch (const DbError& e) {
    outcome.error = e.Message();
    return outcome;
  }
  DataEvents::Instance().Announce(QStringLiteral("Library"), 0);
  DataEvents::Instance().Announce(QStringLiteral("BibleRefs"), 0);
  if (texts > 0) DataEvents::Instance().Announce(QStringLiteral("LibraryDocs"), 0);
  outcome.committed = true;
  outcome.counts << QStringLiteral("Nr of records in file: %1").arg(reading.linesRead)
                 << QStringLiteral("Nr of records selected: %1").arg(selected)
                 << QStringLiteral("Nr of library records added: %1").arg(records)
                 << QStringLiteral("Nr of bible references added: %1").arg(references);
  if (job.kind == ImportKind::LibraryExchange) outcome.counts << QStringLiteral("Nr of texts added: %1").arg(texts);
  return outcome;
}

}  // namespace vilmara
