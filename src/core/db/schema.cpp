/*
 * Describes every table of the database as data (a name plus columns whose type is a short code)
 * and turns that description into SQL: column definitions with CHECK constraints, index statements
 * and the first rows. BuildTables runs once into SchemaTables, which ListTables, ColumnLimit,
 * FindTableSpec, CreateTableSql and IndexStatements all read. CreateSchema runs these in one
 * transaction: tables, indexes, row 1 of every list, the fixed list rows and then the views.
 * CreateNewDatabase builds that schema in a partial file beside the target and gives it the
 * target's name only once it is complete and closed.
 */
#include "core/db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QRegularExpression>

#include "core/db/database.h"
#include "core/db/file_moves.h"
#include "core/db/views.h"

namespace vilmara {
namespace {

// Lists of values: type_id, type_val, type_srt (TaxTypes has more).
TableSpec List(const char* name) {
  // "counter" becomes an AUTOINCREMENT key, and "short!0" becomes INTEGER NOT NULL DEFAULT 0, so a
  // list row needs only type_val.
  return {name, {{"type_id", "counter"}, {"type_val", "text(50)"}, {"type_srt", "short!0"}}};
}

std::vector<TableSpec> BuildTables() {
  std::vector<TableSpec> t;
  // "byte key" makes type_id a plain INTEGER PRIMARY KEY without AUTOINCREMENT, because
  // CreateSchema inserts these rows with fixed ids 2 to 6; the name still ends in "Types", so
  // ListTables gives it the empty row 1 too.
  t.push_back({"ActionTypes", {{"type_id", "byte key"}, {"type_val", "text(50)"}, {"type_srt", "short!0"}}});
  // ListTables finds lists only by the "Types" ending, so a new list table must keep that ending
  // to get its row 1.
  for (const char* list : {"AreaTypes", "BankTypes", "BibleTypes", "ChurchTypes", "CommTypes", "ContactTypes",
                           "DayTypes", "FamilyTypes", "LibraryTypes", "MaritalTypes", "MemberTypes", "NoteTypes",
                           "PlaceTypes", "SermonTypes", "SexTypes", "YearTypes"})
    t.push_back(List(list));
  // type_tax "byte!100" defaults to 100 when an insert leaves it out; type_rate, like every
  // currency column, is a whole number, NOT NULL with default 0.
  t.push_back({"TaxTypes",
               {{"type_id", "counter"},
                {"type_val", "text(50)"},
                {"type_srt", "short!0"},
                {"type_group", "byte!0"},
                {"type_tax", "byte!100"},
                {"type_rate", "currency"}}});

  t.push_back({"Contacts",
               {{"con_id", "counter"},
                {"con_type_id", "ref:ContactTypes"},
                {"con_fullname", "text(50)"},
                {"con_initials", "text(10)"},
                {"con_firstname", "text(20)"},
                {"con_sex_type_id", "ref:SexTypes"},
                {"con_member_type_id", "ref:MemberTypes"},
                {"con_birthday", "date"},
                {"con_deathday", "date"},
                {"con_baptday", "date"},
                {"con_profday", "date"},
                {"con_part_fullname", "text(50)"},
                {"con_part_initials", "text(10)"},
                {"con_part_firstname", "text(20)"},
                {"con_part_sex_type_id", "ref:SexTypes"},
                {"con_part_member_type_id", "ref:MemberTypes"},
                {"con_part_birthday", "date"},
                {"con_part_deathday", "date"},
                {"con_part_baptday", "date"},
                {"con_part_profday", "date"},
                {"con_marital_type_id", "ref:MaritalTypes"},
                {"con_part_start", "date"},
                {"con_part_end", "date"},
                {"con_children", "short"},
                {"con_adres1", "text(50)"},
                {"con_adres2", "text(50)"},
                {"con_postcode", "text(10)"},
                {"con_city", "text(50)"},
                {"con_area_type_id", "ref:AreaTypes"},
                {"con_telhome", "text(20)"},
                {"con_telwork", "text(20)"},
                {"con_telgsm", "text(20)"},
                {"con_fax", "text(20)"},
                {"con_email", "text(50)"},
                {"con_member_ref", "text(20)"},
                {"con_member_notes", "text(100)"},
                {"con_reminder", "bit"},
                {"con_remind_all", "bit"},
                {"con_spec1", "text(50)"},
                {"con_spec2", "text(50)"},
                {"con_spec3", "text(50)"},
                {"con_keywords", "text(100)"},
                {"con_notes", "memo"},
                {"con_ext_notes", "memo"}}});

  // fam_con_id is a plain "long": a nullable integer with no REFERENCES clause, so the engine does
  // not tie it to Contacts; it is only indexed through kIndexes.
  t.push_back({"Family",
               {{"fam_id", "counter"},
                {"fam_con_id", "long"},
                {"fam_rel_con_id", "long!0"},
                {"fam_family_type_id", "ref:FamilyTypes"},
                {"fam_fullname", "text(50)"},
                {"fam_initials", "text(10)"},
                {"fam_firstname", "text(20)"},
                {"fam_sex_type_id", "ref:SexTypes"},
                {"fam_member_type_id", "ref:MemberTypes"},
                {"fam_birthday", "date"},
                {"fam_deathday", "date"},
                {"fam_baptday", "date"},
                {"fam_profday", "date"},
                {"fam_notes", "text(50)"}}});

  t.push_back({"Communication",
               {{"comm_id", "counter"},
                {"comm_con_id", "long"},
                {"comm_date", "date"},
                {"comm_type_id", "ref:CommTypes"},
                {"comm_fam", "text(100)"},
                {"comm_text", "memo"},
                {"comm_action", "text(100)"}}});

  // No key of its own: rebuilt as a whole at start-up. type_id 99 marks the end of a rebuild.
  t.push_back({"SpecialDays",
               {{"type_id", "long"},
                {"con_id", "long"},
                {"con_now", "date"},
                {"con_date", "date"},
                {"con_name", "text(100)"}}});

  t.push_back({"Agenda",
               {{"ag_id", "counter"},
                {"ag_type_id", "ref:CommTypes"},
                {"ag_date", "date"},
                {"ag_start", "text(5)"},
                {"ag_end", "text(5)"},
                {"ag_con_id", "long!0"},
                {"ag_fam", "text(100)"},
                {"ag_persons", "text(100)"},
                {"ag_place_type_id", "ref:PlaceTypes"},
                {"ag_place", "text(50)"},
                {"ag_subject", "text(50)"},
                {"ag_spec1", "text(50)"},
                {"ag_spec2", "text(50)"},
                {"ag_notes", "memo"},
                {"ag_repeat", "text(15)"},
                {"ag_free", "bit"}}});

  t.push_back({"Actions",
               {{"act_id", "counter"},
                {"act_ranking", "short"},
                {"act_notes", "text(50)"},
                {"act_text", "memo"},
                {"act_status_id", "ref:ActionTypes"},
                {"act_start", "date"},
                {"act_date", "date"}}});

  t.push_back({"Roster",
               {{"rost_id", "counter"},
                {"rost_date", "date"},
                {"rost_time", "text(5)"},
                {"rost_end", "text(5)"},
                {"rost_sermon_type_id", "ref:SermonTypes"},
                {"rost_year_type_id", "ref:YearTypes"},
                {"rost_place_type_id", "ref:PlaceTypes"},
                {"rost_church_type_id", "ref:ChurchTypes"},
                {"rost_subject", "text(50)"},
                {"rost_spec1", "text(50)"},
                {"rost_spec2", "text(50)"},
                {"rost_notes", "memo"},
                {"rost_free", "bit"}}});

  t.push_back({"Library",
               {{"lib_id", "counter"},
                {"lib_type_id", "ref:LibraryTypes"},
                {"lib_author", "text(100)"},
                {"lib_title", "text(100)"},
                {"lib_subtitle", "text(100)"},
                {"lib_source", "text(50)"},
                {"lib_publisher", "text(50)"},
                {"lib_edition", "text(50)"},
                {"lib_page", "text(20)"},
                {"lib_remark", "text(100)"},
                {"lib_subject", "text(50)"},
                {"lib_sermon_type_id", "ref:SermonTypes"},
                {"lib_year_type_id", "ref:YearTypes"},
                {"lib_spec1", "text(50)"},
                {"lib_spec2", "text(50)"},
                {"lib_spec3", "text(50)"},
                {"lib_spec4", "text(50)"},
                {"lib_keywords", "text(100)"},
                {"lib_notes", "memo"},
                {"lib_files", "text(250)"}}});

  t.push_back({"BibleRefs",
               {{"bible_id", "counter"},
                {"bible_lib_id", "long"},
                {"bible_type_id", "ref:BibleTypes"},
                {"bible_from", "long"},
                {"bible_to", "long"},
                {"bible_ref", "text(20)"},
                {"bible_notes", "text(50)"}}});

  // libdoc_plain: the words of the text, which the full-text index reads (library_texts.h).
  t.push_back({"LibraryDocs",
               {{"libdoc_id", "counter"}, {"libdoc_lib_id", "long"}, {"libdoc_rtext", "memo"}, {"libdoc_plain", "memo"}}});
  t.push_back({"LibraryRefs", {{"libref_id", "counter"}, {"libref_lib_id", "long"}, {"libref_ref_id", "long"}}});
  t.push_back({"LibraryUses", {{"libuse_id", "counter"}, {"libuse_lib_id", "long"}, {"libuse_rost_id", "long"}}});

  // "date!" and "text(50)!" carry no default after the bang, so they become NOT NULL without a
  // DEFAULT and every insert must supply them.
  t.push_back({"Lending",
               {{"lend_id", "counter"},
                {"lend_type", "byte!0"},
                {"lend_lib_id", "long"},
                {"lend_con_id", "long"},
                {"lend_date", "date!"},
                {"lend_lib_desc", "text(50)!"},
                {"lend_con_desc", "text(50)!"},
                {"lend_desc", "text(50)"},
                {"lend_notes", "text(50)"},
                {"lend_date_exp", "date"},
                {"lend_date_act", "date"},
                {"lend_lost", "bit"}}});

  t.push_back({"Tax",
               {{"tax_id", "counter"},
                {"tax_type", "text(1)"},
                {"tax_ref_id", "long"},
                {"tax_type_id", "ref:TaxTypes"},
                {"tax_date", "date!"},
                {"tax_qty", "long!0"},
                {"tax_amount", "currency"},
                {"tax_bank_type_id", "ref:BankTypes"},
                {"tax_desc", "text(50)!"},
                {"tax_ref", "text(100)"},
                {"tax_place_type_id", "ref:PlaceTypes"},
                {"tax_spec1", "text(50)"},
                {"tax_spec2", "text(50)"},
                {"tax_notes", "memo"},
                {"tax_repeat", "text(15)"}}});

  t.push_back({"Notes",
               {{"note_id", "counter"},
                {"note_type_id", "ref:NoteTypes"},
                {"note_date", "date"},
                {"note_subject", "text(50)"},
                {"note_keywords", "text(100)"},
                {"note_rtext", "memo"}}});

  t.push_back({"Postit",
               {{"post_id", "counter"},
                {"post_type", "text(1)"},
                {"post_ref_id", "long"},
                {"post_ref", "text(255)"},
                {"post_note", "memo"},
                {"post_clip", "bit"}}});

  // pic_file is copied along with a library record's pictures; nothing else reads it.
  t.push_back({"Pics",
               {{"pic_id", "counter"},
                {"pic_type", "text(1)!"},
                {"pic_ref_id", "long!"},
                {"pic_desc", "text(50)"},
                {"pic_file", "text(250)"}}});

  // "long key" gives a caller-chosen integer key; CreateSchema stores one row here, with id 14.
  t.push_back({"Settings", {{"type_id", "long key"}, {"type_val", "memo"}}});
  return t;
}

// Type checks that any SQLite tool reads: a number column holds whole numbers only (SQLite's
// own affinity already turns "12" into 12, so only a text that is no number is refused), a bit
// holds 0 or -1, and a date column holds ISO dates, with a time of day where one belongs.
QString IntegerCheck(const QString& name) {
  // typeof() is read after affinity has applied: '12' stored in an INTEGER column becomes 12 and
  // passes, while 'abc' stays text and 1.5 stays real, and both fail.
  return QStringLiteral(" CHECK (typeof(%1) in ('integer', 'null'))").arg(name);
}
QString DateCheck(const QString& name) {
  // Only two text shapes pass, each position checked against a digit class: four digits, dash, two
  // digits, dash, two digits, optionally followed by a space and HH:MM:SS; NULL passes as well.
  return QStringLiteral(" CHECK (%1 is null or %1 glob '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' or "
                        "%1 glob '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
      .arg(name);
}

// The codes that stand alone (counter, key, ref, bit, currency, memo) are matched first; every
// other code is "kind", "kind!" or "kind!default" and is parsed below.
QString ColumnSql(const ColumnSpec& c) {
  const QString name = QString::fromLatin1(c.name);
  QString type = QString::fromLatin1(c.type);
  if (type == QLatin1String("counter")) return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
  // Any code ending in " key" ("long key", "byte key") gives INTEGER PRIMARY KEY without
  // AUTOINCREMENT, so the engine may hand out the number of a deleted row again.
  if (type.endsWith(QLatin1String(" key"))) return name + QStringLiteral(" INTEGER PRIMARY KEY");
  // mid(4) drops "ref:", so "ref:SexTypes" becomes REFERENCES SexTypes(type_id); the default 1
  // points at the empty row that CreateSchema puts in every list.
  if (type.startsWith(QLatin1String("ref:")))
    return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 1 REFERENCES %1(type_id)").arg(type.mid(4)) +
           IntegerCheck(name);
  // A bit column accepts only 0 and -1, the pair used for false and true, and defaults to 0.
  if (type == QLatin1String("bit"))
    return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0 CHECK (%1 in (0, -1))").arg(name);
  if (type == QLatin1String("currency")) return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0") + IntegerCheck(name);
  if (type == QLatin1String("memo")) return name + QStringLiteral(" TEXT");

  // "kind", "kind!" (not null) or "kind!default".
  QString notNull;
  // "long!0" splits into notNull " NOT NULL DEFAULT 0" and type "long"; "date!" gives " NOT NULL"
  // alone; without a bang the column may be NULL.
  const int bang = type.indexOf(QLatin1Char('!'));
  if (bang >= 0) {
    const QString def = type.mid(bang + 1);
    notNull = QStringLiteral(" NOT NULL") + (def.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + def);
    type = type.left(bang);
  }
  // notNull is set before the match, so "text(50)!" on lend_lib_desc becomes "lend_lib_desc TEXT
  // COLLATE NOCASE NOT NULL CHECK (length(lend_lib_desc) <= 50)"; NOCASE makes comparisons and
  // indexes on the column ignore ASCII case.
  static const QRegularExpression text(QStringLiteral("^text\\((\\d+)\\)$"));
  if (const auto m = text.match(type); m.hasMatch())
    return name + QStringLiteral(" TEXT COLLATE NOCASE%1 CHECK (length(%2) <= %3)").arg(notNull, name, m.captured(1));
  if (type == QLatin1String("date")) return name + QStringLiteral(" TEXT") + notNull + DateCheck(name);
  // Every other kind falls through to INTEGER, so short and byte are checked only for being whole
  // numbers, not for their range.
  return name + QStringLiteral(" INTEGER") + notNull + IntegerCheck(name);  // long, short, byte
}

// Each pair is a table and the column list to index on it; a list of several columns, separated by
// commas, gives one composite index.
const char* const kIndexes[][2] = {
    {"Family", "fam_con_id"},         {"Family", "fam_rel_con_id"},     {"Agenda", "ag_date"},
    {"Agenda", "ag_con_id, ag_date, ag_type_id"}, {"Agenda", "ag_repeat"},          {"Communication", "comm_con_id"},
    {"BibleRefs", "bible_lib_id"},    {"LibraryDocs", "libdoc_lib_id"}, {"LibraryUses", "libuse_lib_id"},
    {"LibraryUses", "libuse_rost_id"}, {"LibraryRefs", "libref_lib_id"}, {"LibraryRefs", "libref_ref_id"},
    {"Lending", "lend_lib_id"},       {"Lending", "lend_con_id"},       {"Postit", "post_type, post_ref_id"},
    {"Pics", "pic_type, pic_ref_id"}, {"Roster", "rost_date"},          {"Tax", "tax_date"},
    {"Tax", "tax_type, tax_ref_id"},  {"Contacts", "con_member_ref"},   {"SpecialDays", "con_now"},
};

}  // namespace

// The function-local static is built on first use and then shared; the pointers FindTableSpec
// returns point into it and stay valid.
const std::vector<TableSpec>& SchemaTables() {
  static const std::vector<TableSpec> tables = BuildTables();
  return tables;
}

// The lists come in BuildTables order and include ActionTypes and TaxTypes.
QStringList ListTables() {
  QStringList lists;
  for (const TableSpec& t : SchemaTables()) {
    const QString name = QString::fromLatin1(t.name);
    if (name.endsWith(QLatin1String("Types"))) lists << name;
  }
  return lists;
}

// Answers the n of a "text(n)" column (e.g. 50 for "text(50)!", since the pattern has no end
// anchor), and 0 for a column of any other type or a table or column not found; names compare
// case-insensitively.
int ColumnLimit(const QString& table, const QString& column) {
  static const QRegularExpression text(QStringLiteral("^text\\((\\d+)\\)"));
  for (const TableSpec& t : SchemaTables()) {
    if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) != 0) continue;
    for (const ColumnSpec& c : t.columns) {
      if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) != 0) continue;
      const auto m = text.match(QLatin1String(c.type));
      return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
  }
  return 0;
}

// An empty name uses the spec's own; any other name gives a table with the same columns and checks
// under that name.
QString CreateTableSql(const TableSpec& table, const QString& name) {
  QStringList columns;
  for (const ColumnSpec& c : table.columns) columns << ColumnSql(c);
  return QStringLiteral("create table %1 (%2)")
      .arg(name.isEmpty() ? QLatin1String(table.name) : name, columns.join(QStringLiteral(", ")));
}

// Case-insensitive; nullptr when no table has that name.
const TableSpec* FindTableSpec(const QString& table) {
  for (const TableSpec& t : SchemaTables())
    if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QStringList IndexStatements() {
  QStringList statements;
  for (const auto& index : kIndexes) {
    // "idx_Agenda_ag_con_id, ag_date, ag_type_id" loses its spaces and has its commas replaced,
    // giving "idx_Agenda_ag_con_id_ag_date_ag_type_id", a name usable without quotes.
    QString name = QStringLiteral("idx_%1_%2").arg(QLatin1String(index[0]), QLatin1String(index[1]));
    name.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
    statements << QStringLiteral("create index if not exists %1 on %2 (%3)")
                      .arg(name, QLatin1String(index[0]), QLatin1String(index[1]));
  }
  // The foreign keys of every reference, indexed, so that a list row's delete check is quick.
  for (const TableSpec& t : SchemaTables()) {
    for (const ColumnSpec& c : t.columns) {
      if (!QLatin1String(c.type).startsWith(QLatin1String("ref:"))) continue;
      // Every ref: column gets idx_<table>_<column>; "if not exists" lets these statements run
      // again on a database that already has the indexes.
      statements << QStringLiteral("create index if not exists idx_%1_%2 on %1 (%2)")
                        .arg(QLatin1String(t.name), QLatin1String(c.name));
    }
  }
  return statements;
}

void CreateSchema(Database& db) {
  // Tables, indexes, rows and views are committed together or not at all.
  Transaction transaction(db);
  for (const TableSpec& t : SchemaTables()) db.RunSql(CreateTableSql(t));
  for (const QString& index : IndexStatements()) db.RunSql(index);

  // Row 1 of every list is the empty choice, so every reference can default to 1.
  for (const QString& list : ListTables()) {
    // TaxTypes needs its own insert only to set type_group and type_tax to 0; left out, type_tax
    // would take its default of 100. type_srt -32000 sorts the empty choice before the other rows.
    if (list == QLatin1String("TaxTypes"))
      db.RunSql(QStringLiteral("insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) "
                               "values (1, '', -32000, 0, 0)"));
    else
      db.RunSql(QStringLiteral("insert into %1 (type_id, type_val, type_srt) values (1, '', -32000)").arg(list));
  }
  // Fixed rows start at id 2 because id 1 of each list is the empty choice inserted just above.
  db.RunScript(QStringLiteral(
      "insert into ActionTypes (type_id, type_val, type_srt) values "
      "(2, 'Pending', 0), (3, 'Waiting', 1), (4, 'Postponed', 2), (5, 'Finished', 3), (6, 'Cancelled', 4);"
      "insert into TaxTypes (type_id, type_val, type_srt, type_group, type_tax) values "
      "(2, 'Income', 1, 0, 100), (3, 'Expenses', 10, 1, 100);"
      "insert into BankTypes (type_id, type_val, type_srt) values "
      "(2, 'Petty cash', 0), (3, 'Bank', 0), (4, 'Credit card', 0);"
      "insert into SexTypes (type_id, type_val, type_srt) values (2, 'Male', 0), (3, 'Female', 0);"
      "insert into DayTypes (type_id, type_val, type_srt) values "
      "(2, 'Birthday', 0), (3, 'Day of death', 0), (4, 'Anniversary', 0);"
      "insert into Settings (type_id, type_val) values (14, '0');"));
  // Views are made last, after the tables and rows they read.
  CreateViews(db);
  transaction.Commit();
}

QString CreationFile(const QString& path) { return path + QStringLiteral("-creating"); }

void CreateNewDatabase(const QString& path, const std::function<void(Database&)>& fill) {
  // A new database is built under a name of its own beside the file (a partial file, unique to
  // this creation) and takes the file's name only when it is complete and closed: a kill or a
  // power cut during the creation leaves no stub that later starts would refuse, and two
  // creations of one file at once never write into each other's file; the second to finish
  // finds the first's file and says so. Its journal is a rollback journal, so nothing it
  // committed is left behind in a -wal file at the rename. The file is the user's alone.
  const QString folder = QFileInfo(path).absolutePath();
  // Both clean-ups run before the existence check, so leftovers of killed creations never count as
  // an existing file.
  RemovePartialFiles(folder);                  // what killed attempts left
  RemoveWithJournals(CreationFile(path));      // the same, of earlier versions
  // An existing file is refused rather than replaced.
  if (QFileInfo::exists(path))
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file %1 already exists.").arg(path));
  // Access::Private keeps the new file readable by the user alone.
  PartialFile building(path, PartialFile::Access::Private);
  if (!building.Create())
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The new database %1 cannot be made: %2").arg(path, building.ErrorString()));
  {
    // The connection lives only in this block, so it is gone before the partial file is renamed.
    auto db = Database::Open(building.Path(), Database::Mode::Create);
    try {
      Transaction transaction(*db);
      CreateSchema(*db);
      if (fill) fill(*db);
      transaction.Commit();
      // Closing before the rename means the file under the final name is complete with no open
      // connection on it.
      db->Close();
    } catch (...) {
      db->Close();
      throw;  // the partial file goes with `building`
    }
  }
  // Checked again because another creation of the same path may have finished while this one was
  // building.
  if (QFileInfo::exists(path))
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file %1 already exists.").arg(path));
  // Journals of some earlier file of this name would be read as this file's own.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
  // A failed rename caused by a file that appeared at the path meanwhile is reported as "already
  // exists"; any other failure carries the partial file's error text.
  if (!building.Commit(false)) {
    if (QFileInfo::exists(path))
      throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file %1 already exists.").arg(path));
    throw DbError(SQLITE_CANTOPEN, QStringLiteral("The new database cannot be named %1: %2").arg(path, building.ErrorString()));
  }
}

}  // namespace vilmara
