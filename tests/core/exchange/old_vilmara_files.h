/*
 * Builds in-memory Jet table sets that stand for databases of the earlier Windows versions, for
 * the test Jet writer to put on disk. OldFormatTables and LateFormatTables return fixed sets with
 * hand-picked rows and leave writing to the caller. WriteJetCopyOf instead reads every schema
 * table from one of our SQLite databases, reshapes it and writes the file itself with
 * WriteJetFile. OldList and OldSettings build the lookup and settings tables both fixed sets
 * share, and JetColumnOf turns a schema column's type text into a Jet column. Rows refer to lookup
 * entries by the ids OldList hands out, so the order of the values given to OldList decides which
 * entry each row points at.
 */
#pragma once
// Databases of the earlier Windows versions of Vilmara, written for the tests by the test Jet
// writer: an "old format" file as version 1 kept it, and a "late format" file of the last
// Windows version. Used by the tests of the conversion, the start-up and --convert-old, and
// by the bench (OldParishTables with a size).
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <vector>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "jet_writer.h"

namespace vilmara::testing {

// Builds a lookup table whose ids follow from the order of `values`. For example, {"Member",
// "Guest"} gives (1, null, -32000), (2, "Member", 0) and (3, "Guest", 1).
inline JetTable OldList(const char* name, const QStringList& values) {
  JetTable list{QString::fromLatin1(name),
                {{"type_id", JetType::LongInteger}, {"type_val", JetType::Text, 50}, {"type_srt", JetType::Integer}},
                {},
                {}};
  if (values.isEmpty()) return list;  // an empty list: not even the empty choice
  // The empty choice takes id 1, and its sort value of -32000 places it before every real entry,
  // whose sort values start at 0.
  list.rows.push_back({1, QString(), -32000});
  // Ids start at 2 because the empty choice holds 1, and each sort value is the entry's place in
  // `values`.
  for (int i = 0; i < values.size(); ++i) list.rows.push_back({i + 2, values[i], i});
  return list;
}

// Settings rows are keyed by slot number in type_id, and slot 14 carries the Windows version
// given.
inline JetTable OldSettings(const QString& version, const QString& password = QString()) {
  JetTable settings{"Settings", {{"type_id", JetType::LongInteger}, {"type_val", JetType::Text, 255}}, {}, {}};
  settings.rows.push_back({1, "Ds. A. Jansen"});
  settings.rows.push_back({6, "14"});
  settings.rows.push_back({14, version});
  settings.rows.push_back({20, "2004-03-01"});
  // An empty password adds no row at all, rather than a row with an empty value.
  if (!password.isEmpty()) settings.rows.push_back({25, password});
  return settings;
}

// Version 1: the repeat marker in ag_ref beside the old ag_comm_id, Postit keyed by the id of
// its record, Prefs, no Tax tables, no ActionTypes, services without an end, times as people
// typed them, an empty list, and a date the old engine let through.
//   Contacts      3 rows: 10, 11, 12 (12 born in the year 50: out of range)
//   Agenda        7 rows: 1..5 the times "9:30", "19.00", "1930", "930", "19:0";
//                 6 a series head (ag_ref "R1" + last date), 7 its repetition ("A6")
//   Roster        3 rows: 23:30, 10:00 and 19.00, none with an end
//   Postit        2 rows: the old post_id 10 (contact 10) and 6 (appointment 6)
//   Library       2 rows: 40, 41;   Actions 1 row;   Prefs 2 rows;   AreaTypes: empty
inline std::vector<JetTable> OldFormatTables() {
  // A default QVariant is null, and it is written wherever a cell stays empty.
  const QVariant null;
  std::vector<JetTable> tables;
  tables.push_back(OldSettings("1.5.2"));
  // Member gets id 2 and Guest id 3; the contacts below use these ids in con_type_id.
  tables.push_back(OldList("ContactTypes", {"Member", "Guest"}));
  tables.push_back(OldList("SexTypes", {"Male", "Female"}));
  tables.push_back(OldList("MemberTypes", {"Communicant"}));
  tables.push_back(OldList("CommTypes", {"Visit", "Telephone"}));
  tables.push_back(OldList("PlaceTypes", {"Zwolle"}));
  tables.push_back(OldList("SermonTypes", {"Morning service"}));
  // With no values, OldList returns a table that has columns but no rows.
  tables.push_back(OldList("AreaTypes", {}));

  JetTable contacts{"Contacts",
                    {{"con_id", JetType::LongInteger},
                     {"con_type_id", JetType::LongInteger},
                     {"con_fullname", JetType::Text, 50},
                     {"con_firstname", JetType::Text, 20},
                     {"con_sex_type_id", JetType::LongInteger},
                     {"con_birthday", JetType::DateTime},
                     {"con_city", JetType::Text, 50},
                     {"con_reminder", JetType::Boolean},
                     {"con_member_notes", JetType::Text, 50},
                     {"con_notes", JetType::Memo}},
                    {},
                    {}};
  // con_type_id 2 and con_sex_type_id 2 are Member and Male, and contact 11's 3 and 3 are Guest
  // and Female, by the ids OldList assigned.
  contacts.rows.push_back({10, 2, "Jansen", "Pieter", 2, QDate(1950, 4, 12), "Zwolle", true, "Elder", "Café"});
  contacts.rows.push_back({11, 3, "De Vries", "Anna", 3, QDate(1988, 9, 30), "Kampen", false, null, null});
  // QDate is given the year 50 exactly as written, not 1950 or 2050.
  contacts.rows.push_back({12, 2, "Bakker", "Jan", 2, QDate(50, 6, 1), null, true, null, null});
  tables.push_back(contacts);

  JetTable agenda{"Agenda",
                  {{"ag_id", JetType::LongInteger},
                   {"ag_type_id", JetType::LongInteger},
                   {"ag_date", JetType::DateTime},
                   {"ag_start", JetType::Text, 5},
                   {"ag_end", JetType::Text, 5},
                   {"ag_con_id", JetType::LongInteger},
                   {"ag_comm_id", JetType::LongInteger},
                   {"ag_place", JetType::Text, 50},
                   {"ag_subject", JetType::Text, 50},
                   {"ag_notes", JetType::Text, 255},
                   {"ag_ref", JetType::Text, 15}},
                  {},
                  {}};
  const QStringList starts = {"9:30", "19.00", "1930", "930", "19:0"};
  // For i = 0..4 this gives ids 1..5, one day apart from the third of the month, subjects "Visit
  // 1".."Visit 5", all for contact 10, with a null end and ag_comm_id 0.
  for (int i = 0; i < starts.size(); ++i)
    agenda.rows.push_back({i + 1, 2, QDate(2004, 5, 3 + i), starts[i], null, 10, 0, "Church", QStringLiteral("Visit %1").arg(i + 1), null, null});
  // The series head carries "R1" followed by a date in ag_ref.
  agenda.rows.push_back({6, 2, QDate(2004, 6, 1), "10:00", "11:00", 11, 0, null, "Elders", null, "R12004-06-15"});
  // "A6" marks this row as a repetition of the head with ag_id 6.
  agenda.rows.push_back({7, 2, QDate(2004, 6, 8), "10:00", "11:00", 11, 0, null, "Elders", null, "A6"});
  tables.push_back(agenda);

  JetTable roster{"Roster",
                  {{"rost_id", JetType::LongInteger},
                   {"rost_date", JetType::DateTime},
                   {"rost_time", JetType::Text, 5},
                   {"rost_sermon_type_id", JetType::LongInteger},
                   {"rost_place_type_id", JetType::LongInteger},
                   {"rost_notes", JetType::Memo}},
                  {},
                  {}};
  // Sermon type 2 and place type 2 are the first real entries of their lists, "Morning service"
  // and "Zwolle". No row has an end column.
  roster.rows.push_back({1, QDate(2004, 12, 24), "23:30", 2, 2, "Christmas night"});
  roster.rows.push_back({2, QDate(2004, 12, 26), "10:00", 2, 2, null});
  roster.rows.push_back({3, QDate(2004, 12, 31), "19.00", 2, 2, null});
  tables.push_back(roster);

  JetTable postit{"Postit",
                  {{"post_id", JetType::LongInteger},
                   {"post_type", JetType::Text, 1},
                   {"post_ref", JetType::Text, 100},
                   {"post_note", JetType::Memo},
                   {"post_clip", JetType::Boolean}},
                  {},
                  {}};
  // In this layout post_id holds the id of the record the note belongs to, and the type letter
  // picks the table: "C" with 10 is contact 10, "A" with 6 is appointment 6.
  postit.rows.push_back({10, "C", "Jansen, Pieter", "Call about the baptism", true});
  postit.rows.push_back({6, "A", "Elders", "Bring the minutes", false});
  tables.push_back(postit);

  JetTable library{"Library",
                   {{"lib_id", JetType::LongInteger},
                    {"lib_type_id", JetType::LongInteger},
                    {"lib_title", JetType::Text, 100},
                    {"lib_author", JetType::Text, 100},
                    {"lib_sermon_type_id", JetType::LongInteger}},
                   {},
                   {}};
  // lib_sermon_type_id 2 refers to "Morning service" in SermonTypes.
  library.rows.push_back({40, 1, "On hope", "A. Jansen", 2});
  library.rows.push_back({41, 1, "Advent", "A. Jansen", 2});
  tables.push_back(library);

  // Unlike the tables above, the rows here go straight into the initializer instead of being
  // pushed afterwards.
  JetTable actions{"Actions",
                   {{"act_id", JetType::LongInteger},
                    {"act_ranking", JetType::Integer},
                    {"act_notes", JetType::Text, 50},
                    {"act_date", JetType::DateTime}},
                   {{3, 2, "Order hymn books", QDate(2004, 7, 1)}},
                   {}};
  tables.push_back(actions);

  JetTable prefs{"Prefs", {{"pref_key", JetType::Text, 50}, {"pref_val", JetType::Text, 50}}, {{"font", "Tahoma"}, {"size", "8"}}, {}};
  tables.push_back(prefs);
  return tables;
}

// The last Windows version: every table with the columns of this version, ids with gaps, money,
// pictures, clipboard notes with their own key, and a table of the user's own.
//   Contacts 3, 7, 120;   Agenda 5 (head, "R1..."), 9 ("A5");   Tax 2 rows (12.3456 and -0.0001)
//   Pics 5 and 9;   Postit 4 (contact 7);   TaxTypes 1..3;   BankTypes 1..2;   Orders (own): 2 rows
inline std::vector<JetTable> LateFormatTables(const QString& password = QString()) {
  const QVariant null;
  std::vector<JetTable> tables;
  // The password goes on to OldSettings, so with the default empty one the file has no slot-25
  // row.
  tables.push_back(OldSettings("2.8.1", password));
  tables.push_back(OldList("ContactTypes", {"Member"}));
  tables.push_back(OldList("CommTypes", {"Visit"}));
  // Five statuses get ids 2 to 6, with Pending at 2 and Cancelled at 6.
  tables.push_back(OldList("ActionTypes", {"Pending", "Waiting", "Postponed", "Finished", "Cancelled"}));
  // Built by hand because it has three more columns than OldList makes. Row 1 mirrors the empty
  // choice with sort -32000. At the scale the header comment gives (123456 units for 12.3456), the
  // rate of 25000 units is 2.5.
  JetTable taxTypes{"TaxTypes",
                    {{"type_id", JetType::LongInteger},
                     {"type_val", JetType::Text, 50},
                     {"type_srt", JetType::Integer},
                     {"type_group", JetType::Byte},
                     {"type_tax", JetType::Byte},
                     {"type_rate", JetType::Currency}},
                    {{1, "", -32000, 0, 0, QVariant::fromValue(Money::FromUnits(0))},
                     {2, "Collections", 1, 0, 100, QVariant::fromValue(Money::FromUnits(0))},
                     {3, "Flowers", 10, 1, 100, QVariant::fromValue(Money::FromUnits(25000))}},
                    {}};
  tables.push_back(taxTypes);
  // "Bank" gets id 2, which both tax rows use in tax_bank_type_id.
  tables.push_back(OldList("BankTypes", {"Bank"}));

  // The ids 3, 7 and 120 leave gaps. Here ContactTypes has only Member at 2, so contact 120 with
  // con_type_id 1 points at the empty choice.
  JetTable contacts{"Contacts",
                    {{"con_id", JetType::LongInteger},
                     {"con_type_id", JetType::LongInteger},
                     {"con_fullname", JetType::Text, 50},
                     {"con_firstname", JetType::Text, 20},
                     {"con_spec1", JetType::Text, 50},
                     {"con_remind_all", JetType::Boolean},
                     {"con_ext_notes", JetType::Memo}},
                    {{3, 2, "Smit", "Klaas", "Choir", false, null},
                     {7, 2, "Visser", "Maria", null, true, "From the member list"},
                     {120, 1, "Mulder", null, null, false, null}},
                    {}};
  tables.push_back(contacts);

  // Row 9's "A5" points back at head 5, whose ag_repeat holds "R1" and a date, the same markers
  // the old layout kept in ag_ref.
  JetTable agenda{"Agenda",
                  {{"ag_id", JetType::LongInteger},
                   {"ag_type_id", JetType::LongInteger},
                   {"ag_date", JetType::DateTime},
                   {"ag_start", JetType::Text, 5},
                   {"ag_end", JetType::Text, 5},
                   {"ag_con_id", JetType::LongInteger},
                   {"ag_place_type_id", JetType::LongInteger},
                   {"ag_subject", JetType::Text, 50},
                   {"ag_repeat", JetType::Text, 15},
                   {"ag_free", JetType::Boolean}},
                  {{5, 2, QDate(2012, 3, 6), "14:00", "15:00", 7, 1, "Visit", "R12012-03-20", false},
                   {9, 2, QDate(2012, 3, 13), "14:00", "15:00", 7, 1, "Visit", "A5", false}},
                  {}};
  tables.push_back(agenda);

  // Row 2 is tied to appointment 5 through tax_type "A" and tax_ref_id 5, with TaxTypes 2
  // "Collections". Row 8 has a null type and reference, so it belongs to no record, and it carries
  // -1 unit.
  JetTable tax{"Tax",
               {{"tax_id", JetType::LongInteger},
                {"tax_type", JetType::Text, 1},
                {"tax_ref_id", JetType::LongInteger},
                {"tax_type_id", JetType::LongInteger},
                {"tax_date", JetType::DateTime},
                {"tax_qty", JetType::LongInteger},
                {"tax_amount", JetType::Currency},
                {"tax_bank_type_id", JetType::LongInteger},
                {"tax_desc", JetType::Text, 50}},
               {{2, "A", 5, 2, QDate(2012, 3, 6), 1, QVariant::fromValue(Money::FromUnits(123456)), 2, "Collection"},
                {8, null, null, 3, QDate(2012, 4, 1), 0, QVariant::fromValue(Money::FromUnits(-1)), 2, "Rounding"}},
               {}};
  tables.push_back(tax);

  // Both pictures are of type "C" and refer to contacts 3 and 7.
  JetTable pics{"Pics",
                {{"pic_id", JetType::LongInteger},
                 {"pic_type", JetType::Text, 1},
                 {"pic_ref_id", JetType::LongInteger},
                 {"pic_desc", JetType::Text, 50}},
                {{5, "C", 3, "Wedding"}, {9, "C", 7, "House"}},
                {}};
  tables.push_back(pics);

  // Unlike the old layout, the note has its own key 4, and the contact it belongs to is in
  // post_ref_id.
  JetTable postit{"Postit",
                  {{"post_id", JetType::LongInteger},
                   {"post_type", JetType::Text, 1},
                   {"post_ref_id", JetType::LongInteger},
                   {"post_ref", JetType::Text, 100},
                   {"post_note", JetType::Memo},
                   {"post_clip", JetType::Boolean}},
                  {{4, "C", 7, "Visser, Maria", "Flowers for the birthday", true}},
                  {}};
  tables.push_back(postit);

  // Orders matches no other table in these sets, and its column names lack the prefixes the other
  // tables use.
  JetTable orders{"Orders", {{"OrderID", JetType::LongInteger}, {"Item", JetType::Text, 40}}, {{1, "Hymn books"}, {2, "Candles"}}, {}};
  tables.push_back(orders);
  return tables;
}

// Maps a schema column to a Jet column using only the type text, and keeps the schema name.
inline JetColumn JetColumnOf(const ColumnSpec& spec) {
  QString type = QString::fromLatin1(spec.type);
  // Everything from the first '!' onward is dropped before matching, so "text(50)!x" is matched as
  // "text(50)".
  if (const int bang = type.indexOf(QLatin1Char('!')); bang >= 0) type = type.left(bang);
  // LongInteger, length 0 and uncompressed is the default, and any type text not matched below
  // keeps it.
  JetColumn column{QString::fromLatin1(spec.name), JetType::LongInteger, 0, false};
  // Static, so the pattern is compiled once for all calls.
  static const QRegularExpression text(QStringLiteral("^text\\((\\d+)\\)$"));
  if (const auto m = text.match(type); m.hasMatch()) {
    column.type = JetType::Text;
    // "text(50)" captures "50", giving a Text column of length 50.
    column.length = m.captured(1).toInt();
    column.compressed = true;
  } else if (type == QLatin1String("memo")) {
    column.type = JetType::Memo;
    column.compressed = true;
  } else if (type == QLatin1String("date")) {
    column.type = JetType::DateTime;
  } else if (type == QLatin1String("bit")) {
    column.type = JetType::Boolean;
  } else if (type == QLatin1String("currency")) {
    column.type = JetType::Currency;
  } else if (type == QLatin1String("short")) {
    column.type = JetType::Integer;
  } else if (type.startsWith(QLatin1String("byte"))) {
    column.type = JetType::Byte;
  }
  return column;
}

// A database of ours (the sample parish) written as the Windows versions kept it. With
// `oldFormat`, as version 1 did: the repeat marker in ag_ref, Postit keyed by the record's id,
// no finances, lending or pictures, and the times of the services and appointments typed as
// "9.30" where they end in :30. Settings slot 14 names a Windows version. Answers the number of
// rows.
inline qint64 WriteJetCopyOf(const QString& sqlitePath, const QString& jetPath, bool oldFormat) {
  // Opened read-only, so copying never changes the source database.
  auto db = Database::Open(sqlitePath, Database::Mode::ReadOnly);
  std::vector<JetTable> tables;
  qint64 rows = 0;
  // In the old format these tables are left out entirely.
  const QStringList later = {"Tax", "TaxTypes", "BankTypes", "Pics", "Lending", "ActionTypes", "LibraryRefs"};
  for (const TableSpec& spec : SchemaTables()) {
    JetTable table;
    table.name = QString::fromLatin1(spec.name);
    if (oldFormat && later.contains(table.name)) continue;
    // `names` holds the SQLite names for the select, while table.columns holds the possibly
    // renamed Jet names. Both are filled in the same order, so result column c matches
    // table.columns[c].
    QStringList names;
    for (const ColumnSpec& column : spec.columns) {
      JetColumn jet = JetColumnOf(column);
      // Version 1 kept the repeat marker under the name ag_ref.
      if (oldFormat && jet.name == QLatin1String("ag_repeat")) jet.name = QStringLiteral("ag_ref");
      // The old Postit has no key of its own, so the column is skipped. The select then skips it
      // too, which keeps the indexes aligned.
      if (oldFormat && jet.name == QLatin1String("post_id")) continue;
      // The record reference takes the old key's name, so post_id holds the referenced record's
      // id.
      if (oldFormat && jet.name == QLatin1String("post_ref_id")) jet.name = QStringLiteral("post_id");
      // The old Actions table has no status, so this column is not copied.
      if (oldFormat && jet.name == QLatin1String("act_status_id")) continue;
      table.columns.push_back(jet);
      names << QString::fromLatin1(column.name);
    }
    // Only the kept columns are selected, so ColumnCount equals the number of Jet columns.
    const RowSet set = db->OpenRecords(QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), table.name));
    for (int r = 0; r < set.Count(); ++r) {
      std::vector<QVariant> row;
      for (int c = 0; c < set.ColumnCount(); ++c) {
        const QVariant value = set.At(r, c);
        const JetColumn& column = table.columns[static_cast<size_t>(c)];
        // Nulls are checked first, so no conversion below ever sees a null value.
        if (value.isNull()) {
          row.push_back(QVariant());
        } else if (column.type == JetType::DateTime) {
          const QString iso = value.toString();
          // A bare ISO date is exactly 10 characters, so "2004-05-03" becomes a QDate, while
          // anything longer is read as a QDateTime.
          row.push_back(iso.size() > 10 ? QVariant(QDateTime::fromString(iso, Qt::ISODate))
                                        : QVariant(QDate::fromString(iso, Qt::ISODate)));
        } else if (column.type == JetType::Currency) {
          // The stored integer is taken as the amount in units.
          row.push_back(QVariant::fromValue(Money::FromUnits(value.toLongLong())));
        } else if (column.type == JetType::Boolean) {
          // Any nonzero integer becomes true.
          row.push_back(value.toLongLong() != 0);
        } else if (oldFormat && (column.name == QLatin1String("ag_start") || column.name == QLatin1String("rost_time")) &&
                   value.toString().endsWith(QLatin1String(":30"))) {
          // Takes the first two characters as the hour, so "09:30" gives "9.30" and "19:30" gives
          // "19.30". Times on the hour keep their stored text.
          row.push_back(QString::number(value.toString().left(2).toInt()) + QStringLiteral(".30"));
        } else if (table.name == QLatin1String("Settings") && c == 1 && set.At(r, 0).toInt() == 14) {
          row.push_back(oldFormat ? QStringLiteral("1.5.2") : QStringLiteral("2.8.1"));  // a Windows version
        } else if (oldFormat && column.name == QLatin1String("rost_end")) {
          row.push_back(QVariant());
        } else {
          row.push_back(value);
        }
      }
      table.rows.push_back(std::move(row));
    }
    // The count takes in the rows of every copied table, Settings included.
    rows += set.Count();
    tables.push_back(std::move(table));
  }
  // The source is closed before the Jet file is written.
  db->Close();
  WriteJetFile(jetPath, tables);
  return rows;
}

}  // namespace vilmara::testing
