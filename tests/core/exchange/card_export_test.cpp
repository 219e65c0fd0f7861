/*
 * Tests ExportCards, which writes chosen Contacts, Agenda or Actions rows to a vCard or iCalendar
 * file. Each file is checked by reading it back with ParseVCards or ParseICalendar, and through
 * the import (ReadImportFile then RunImport) into the same database or an empty one. The fixture
 * fills a TestDatabase with the demo sample parish and gives each test a temporary folder for its
 * files. The tests cover field-by-field round trips, series written as one event with a rule, the
 * asked order and skipped rows, and failures that leave earlier files as they were. The last test
 * writes sample files for outside checking scripts.
 */
#include "core/exchange/card_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/exchange/icalendar.h"
#include "core/exchange/import_files.h"
#include "core/exchange/vcard.h"
#include "core/sample/sample_parish.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// A file that cannot be opened reads as empty, so the comparisons that follow fail instead of
// crashing.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the first column of each row as an id, in the order the SQL gives.
QList<qint64> Ids(const QString& sql) {
  QList<qint64> ids;
  const RowSet rows = OpenRecords(sql);
  for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, 0).toLongLong();
  return ids;
}

// Trims the value, so spaces around a stored value do not count against what is read back.
QString Cell(const RowSet& rows, int r, int c) { return rows.At(r, c).toString().trimmed(); }

class CardExport : public ::testing::Test {
 protected:
  // The demo parish is filled in with fixed arguments, so every test starts from the same rows.
  // The temporary folder and everything written in it go away with the fixture.
  void SetUp() override { FillSampleParish(t.db(), {SampleSize::Demo, QDate(2026, 12, 12), 20240229, QString()}); }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
  TestDatabase t;
  QTemporaryDir dir;
};

// What the demo parish holds comes back from the files as it went in, field by field, for
// the fields both sides have.
TEST_F(CardExport, TheDemoParishReadsBackEqual) {
  // Only named contacts are taken, sorted by name then id. The vCards are expected back in this
  // same order, which shows that ExportCards keeps the asked order.
  const RowSet contacts = OpenRecords(
      "select con_id, con_fullname, con_firstname, con_adres1, con_adres2, con_postcode, con_city, con_telhome, "
      "con_telwork, con_telgsm, con_email, con_fax, con_birthday from Contacts "
      "where con_fullname <> '' order by con_fullname, con_id");
  // More than 100 contacts makes sure the demo size was used.
  ASSERT_GT(contacts.Count(), 100);
  QList<qint64> ids;
  for (int r = 0; r < contacts.Count(); ++r) ids << contacts.At(r, 0).toLongLong();
  CardExportResult result = ExportCards(t.db(), SearchKind::kContacts, ids, Path("contacts.vcf"));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(result.written, contacts.Count());
  QStringList problems;
  const QList<VCardPerson> people = ParseVCards(QString::fromUtf8(ReadAll(Path("contacts.vcf"))), &problems);
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  ASSERT_EQ(people.size(), contacts.Count());
  int withBirthday = 0;
  for (int r = 0; r < contacts.Count(); ++r) {
    const VCardPerson& p = people[r];
    QStringList stored;
    // The columns start at 1 to skip con_id. They line up with the fields in the list below:
    // fullname with familyName, adres2 with extendedAddress, birthday with IsoDate(birthday).
    for (int c = 1; c < contacts.ColumnCount(); ++c) stored << Cell(contacts, r, c);
    EXPECT_EQ((QStringList{p.familyName, p.givenName, p.street, p.extendedAddress, p.postalCode, p.locality, p.telHome,
                           p.telWork, p.telCell, p.email, p.fax, IsoDate(p.birthday)}),
              stored);
    // More than 50 birthdays makes sure dates are really compared, not only empty values on both
    // sides.
    withBirthday += p.birthday.isValid() ? 1 : 0;
  }
  EXPECT_GT(withBirthday, 50);

  // Read back by the import, every card finds its own contact again and leaves it as it was.
  const QString before = QueryList(
      "select group_concat(coalesce(con_adres1,'') || '|' || coalesce(con_telhome,'') || "
      "'|' || coalesce(con_email,'') || '|' || coalesce(con_birthday,''), ';') "
      "from (select * from Contacts order by con_id)");
  const int contactsBefore = QueryValue("select count(*) from Contacts")->toInt();
  ImportReading reading = ReadImportFile(t.db(), {ImportKind::ContactsVCard, Path("contacts.vcf")});
  ASSERT_TRUE(reading.Ok());
  // Every read record is marked, so each one is offered to the import. The first two lines of the
  // counts are skipped. The rest must report nothing added, nothing changed and every contact
  // already there.
  for (ImportRecord& record : reading.records) record.marked = true;
  const ImportOutcome outcome = RunImport(t.db(), {ImportKind::ContactsVCard, Path("contacts.vcf")}, reading, 2);
  EXPECT_EQ(outcome.counts.mid(2),
            (QStringList{"Nr of records added: 0", "Nr of records changed: 0",
                         QStringLiteral("Nr of records already there as in the file: %1").arg(contacts.Count())}));
  EXPECT_EQ(QueryValue("select count(*) from Contacts")->toInt(), contactsBefore);
  EXPECT_EQ(QueryList("select group_concat(coalesce(con_adres1,'') || '|' || coalesce(con_telhome,'') || "
                      "'|' || coalesce(con_email,'') || '|' || coalesce(con_birthday,''), ';') "
                      "from (select * from Contacts order by con_id)"),
            before);

  // Only appointments from November to January are taken, in date, start and id order, the order
  // the events are expected back in.
  const RowSet agenda = OpenRecords(
      "select ag_id, ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes from Agenda "
      "where ag_date between '2026-11-01' and '2027-01-31' order by ag_date, ag_start, ag_id");
  ASSERT_GT(agenda.Count(), 20);
  ids.clear();
  for (int r = 0; r < agenda.Count(); ++r) ids << agenda.At(r, 0).toLongLong();
  result = ExportCards(t.db(), SearchKind::kAgenda, ids, Path("agenda.ics"));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  CalendarFile calendar = ParseICalendar(ReadAll(Path("agenda.ics")));
  EXPECT_TRUE(calendar.problems.isEmpty()) << calendar.problems.join('\n').toStdString();
  ASSERT_EQ(calendar.events.size(), agenda.Count());
  EXPECT_TRUE(calendar.tasks.isEmpty());
  for (int r = 0; r < agenda.Count(); ++r) {
    const CalendarEvent& e = calendar.events[r];
    // A calendar file has no end before the start; such an end is left out.
    const QString start = Cell(agenda, r, 2), end = Cell(agenda, r, 3);
    // The end is compared as text. An end of "09:00" against a start of "10:00" is expected to
    // come back empty.
    EXPECT_EQ((QStringList{IsoDate(e.date), e.start, e.end, e.subject, e.location, e.notes}),
              (QStringList{Cell(agenda, r, 1), start, end >= start ? end : QString(), Cell(agenda, r, 4),
                           Cell(agenda, r, 5), Cell(agenda, r, 6)}));
    // Every event in this window comes back without any repetition.
    EXPECT_EQ(e.repeat, CalendarRepeat::None);
  }

  // Actions in id order are exported in the same order. act_notes, act_start, act_date and
  // act_text are compared with description, start, due and notes, in that order.
  const RowSet actions = OpenRecords(
      "select act_id, act_notes, act_start, act_date, act_text, act_status_id from Actions order by act_id");
  ASSERT_GT(actions.Count(), 5);
  result =
      ExportCards(t.db(), SearchKind::kActions, Ids("select act_id from Actions order by act_id"), Path("actions.ics"));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  calendar = ParseICalendar(ReadAll(Path("actions.ics")));
  ASSERT_EQ(calendar.tasks.size(), actions.Count());
  QSet<int> statuses;
  for (int r = 0; r < actions.Count(); ++r) {
    const CalendarTask& task = calendar.tasks[r];
    const int status = actions.At(r, 5).toInt();
    statuses << status;
    EXPECT_EQ((QStringList{task.description, IsoDate(task.start), IsoDate(task.due), task.notes}),
              (QStringList{Cell(actions, r, 1), Cell(actions, r, 2), Cell(actions, r, 3), Cell(actions, r, 4)}));
    // Waiting and postponed have no state of their own in a calendar file.
    EXPECT_EQ(task.status, status == 3 || status == 4 ? 1 : status) << r;
  }
  // More than two distinct statuses makes sure the status mapping is really exercised.
  EXPECT_GT(statuses.size(), 2);
}

// The whole demo parish, written to files and read into an empty database, comes back field by
// field: every contact, every appointment on its dates, and each series as a series (but those
// that take a shorter month's last day, which a calendar rule cannot say: row by row).
TEST_F(CardExport, ARoundTripIntoAnEmptyDatabase) {
  // coalesce makes NULL and '' compare equal after the round trip. The rows are ordered by
  // content, because the empty database gives new ids.
  const char* const contactsSql =
      "select con_fullname, coalesce(con_firstname, ''), coalesce(con_adres1, ''), coalesce(con_adres2, ''), "
      "coalesce(con_postcode, ''), coalesce(con_city, ''), coalesce(con_telhome, ''), coalesce(con_telwork, ''), "
      "coalesce(con_telgsm, ''), coalesce(con_email, ''), coalesce(con_fax, ''), coalesce(con_birthday, ''), "
      "coalesce(con_notes, '') from Contacts where coalesce(con_fullname, '') <> '' order by 1, 2, 12, 3";
  // The end is blanked when it lies before the start, as the export leaves such ends out.
  const char* const agendaSql =
      "select ag_date, coalesce(ag_start, ''), case when ag_end >= ag_start then ag_end else '' end, ag_subject, "
      "coalesce(ag_place, ''), coalesce(ag_notes, '') from Agenda where coalesce(ag_subject, '') <> '' "
      "order by 1, 2, 4, 5, 6";
  // Counts series heads ('R' at the start of ag_repeat) whose date lies before the text from the
  // third character on. Heads whose second character is '2' on a day after the 28th are left out,
  // and so are heads with '3' on 02-29. Per the test's heading, those come back row by row, not as
  // a series.
  const char* const seriesSql =
      "select count(*) from Agenda where ag_repeat like 'R%' and ag_date < substr(ag_repeat, 3) "
      "and not (substr(ag_repeat, 2, 1) = '2' and substr(ag_date, 9, 2) > '28') "
      "and not (substr(ag_repeat, 2, 1) = '3' and substr(ag_date, 6, 5) = '02-29')";
  // Each row becomes its trimmed cells joined with '|', so whole tables can be compared as string
  // lists.
  auto all = [](Database& db, const char* sql) {
    QStringList rows;
    const RowSet set = db.OpenRecords(QString::fromLatin1(sql));
    for (int r = 0; r < set.Count(); ++r) {
      QStringList cells;
      for (int c = 0; c < set.ColumnCount(); ++c) cells << set.At(r, c).toString().trimmed();
      rows << cells.join('|');
    }
    return rows;
  };
  const QStringList contacts = all(t.db(), contactsSql), agenda = all(t.db(), agendaSql);
  const int series = t->QueryValue(QString::fromLatin1(seriesSql))->toInt();
  // More than three series makes sure the series count means something.
  ASSERT_GT(series, 3);
  ASSERT_TRUE(ExportCards(t.db(), SearchKind::kContacts, Ids("select con_id from Contacts"), Path("all.vcf")).ok);
  ASSERT_TRUE(ExportCards(t.db(), SearchKind::kAgenda, Ids("select ag_id from Agenda"), Path("all.ics")).ok);

  // The empty database gets a type with id 2 in ContactTypes and in CommTypes, the same number
  // each RunImport below is given.
  TestDatabase empty;
  empty->RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
  empty->RunSql("insert into CommTypes (type_id, type_val, type_srt) values (2, 'Visit', 1)");
  // Contacts are imported first, then appointments.
  for (const auto& [kind, file] : {std::pair{ImportKind::ContactsVCard, "all.vcf"},
                                   std::pair{ImportKind::AgendaICalendar, "all.ics"}}) {
    const ImportJob job{kind, Path(file)};
    ImportReading reading = ReadImportFile(empty.db(), job);
    ASSERT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
    for (ImportRecord& record : reading.records) record.marked = true;
    const ImportOutcome outcome = RunImport(empty.db(), job, reading, 2);
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
  }
  EXPECT_EQ(all(empty.db(), contactsSql), contacts);
  EXPECT_EQ(all(empty.db(), agendaSql), agenda);
  // An equal series count shows that the series came back as series and were not spread into
  // single rows.
  EXPECT_EQ(empty->QueryValue(QString::fromLatin1(seriesSql))->toInt(), series);

  // The same files read again change nothing, and say so.
  for (const auto& [kind, file] : {std::pair{ImportKind::ContactsVCard, "all.vcf"},
                                   std::pair{ImportKind::AgendaICalendar, "all.ics"}}) {
    const ImportJob job{kind, Path(file)};
    ImportReading reading = ReadImportFile(empty.db(), job);
    for (ImportRecord& record : reading.records) record.marked = true;
    const ImportOutcome outcome = RunImport(empty.db(), job, reading, 2);
    // Three count lines are checked here, and the already-there count must equal the number of
    // records read.
    EXPECT_EQ(outcome.counts.mid(2, 3),
              (QStringList{"Nr of records added: 0", "Nr of records changed: 0",
                           QStringLiteral("Nr of records already there as in the file: %1").arg(reading.records.size())}))
        << file;
  }
  EXPECT_EQ(all(empty.db(), contactsSql), contacts);
  EXPECT_EQ(all(empty.db(), agendaSql), agenda);
}

// A series goes as one event with its rule; a repetition changed on its own goes beside it,
// and the rule leaves out its date and the date of a repetition that was deleted.
TEST_F(CardExport, ASeriesIsOneEventWithItsRule) {
  // A head row with 'R1' at the start of ag_repeat, which the export writes as a weekly rule.
  RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_subject, ag_repeat) values "
         "(1, '2027-01-07', '20:00', '21:30', 'Choir', 'R107-Feb-2027')");
  const qint64 head = t->LastInsertId();
  // Each repetition points at its head through 'A' followed by the head's id.
  for (const char* date : {"2027-01-14", "2027-01-21", "2027-01-28", "2027-02-04"})
    RunSql("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_subject, ag_repeat) values "
           "(1, ?, '20:00', '21:30', 'Choir', ?)",
           {QString::fromLatin1(date), QStringLiteral("A%1").arg(head)});
  // The repetition on the 21st gets its own start, so it must be written beside the series.
  RunSql("update Agenda set ag_start = '19:00' where ag_date = '2027-01-21' and ag_subject = 'Choir'");
  RunSql("delete from Agenda where ag_date = '2027-01-28' and ag_subject = 'Choir'");
  const QList<qint64> ids = Ids("select ag_id from Agenda where ag_subject = 'Choir' order by ag_date");
  ASSERT_EQ(ids.size(), 4);
  // The ids are for 7, 14 and 21 January and 4 February. Two events are expected: the series and
  // the changed repetition.
  const CardExportResult result = ExportCards(t.db(), SearchKind::kAgenda, ids, Path("choir.ics"));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.written, 2);
  const QByteArray text = ReadAll(Path("choir.ics"));
  EXPECT_EQ(text.count("BEGIN:VEVENT"), 2);
  EXPECT_TRUE(text.contains("RRULE:FREQ=WEEKLY;UNTIL=20270207T235900")) << text.toStdString();
  EXPECT_TRUE(text.contains("EXDATE:20270121T200000")) << text.toStdString();
  EXPECT_TRUE(text.contains("EXDATE:20270128T200000")) << text.toStdString();
  // The rule runs weekly from 7 January until 7 February: 7, 14, 21 and 28 January and 4 February.
  // With the two EXDATEs removed, 7 and 14 January and 4 February remain.
  const CalendarFile back = ParseICalendar(text, QDate(2026, 12, 12));
  ASSERT_EQ(back.events.size(), 2);
  EXPECT_EQ(back.events[0].dates, (QList<QDate>{QDate(2027, 1, 7), QDate(2027, 1, 14), QDate(2027, 2, 4)}));
  EXPECT_EQ(back.events[1].date, QDate(2027, 1, 21));
  EXPECT_EQ(back.events[1].start, "19:00");

  // Without its head a repetition is an appointment like any other.
  EXPECT_EQ(ExportCards(t.db(), SearchKind::kAgenda, ids.mid(1), Path("later.ics")).written, 3);
  EXPECT_EQ(ReadAll(Path("later.ics")).count("RRULE"), 0);
}

TEST_F(CardExport, OnlyTheAskedRecordsInTheirOrder) {
  const QList<qint64> all = Ids("select con_id from Contacts where con_fullname <> '' order by con_id");
  ASSERT_GT(all.size(), 3);
  const qint64 gone = all.last() + 1000;
  // all[2] is asked for twice and `gone` has no row. Only two cards are written, in the asked
  // order: all[2] first, then all[0].
  const CardExportResult result =
      ExportCards(t.db(), SearchKind::kContacts, {all[2], all[0], all[2], gone}, Path("two.vcf"));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.written, 2);
  const QList<VCardPerson> people = ParseVCards(QString::fromUtf8(ReadAll(Path("two.vcf"))));
  ASSERT_EQ(people.size(), 2);
  EXPECT_EQ(people[0].familyName,
            QueryValue("select con_fullname from Contacts where con_id = ?", {all[2]})->toString());
  EXPECT_EQ(people[1].familyName,
            QueryValue("select con_fullname from Contacts where con_id = ?", {all[0]})->toString());

  // A contact without any name cannot be a card; an appointment without a date no event.
  RunSql("update Contacts set con_fullname = NULL, con_firstname = '' where con_id = ?", {all[0]});
  const qint64 appointment = Ids("select ag_id from Agenda order by ag_id").first();
  RunSql("update Agenda set ag_date = NULL where ag_id = ?", {appointment});
  const CardExportResult nameless = ExportCards(t.db(), SearchKind::kContacts, {all[0], all[1]}, Path("one.vcf"));
  EXPECT_EQ(std::make_pair(nameless.written, nameless.skipped), std::make_pair(1, 1));
  // Even with nothing written the export succeeds and the file exists, holding no events.
  const CardExportResult dateless = ExportCards(t.db(), SearchKind::kAgenda, {appointment}, Path("none.ics"));
  EXPECT_TRUE(dateless.ok);
  EXPECT_EQ(std::make_pair(dateless.written, dateless.skipped), std::make_pair(0, 1));
  EXPECT_TRUE(ParseICalendar(ReadAll(Path("none.ics"))).events.isEmpty());
}

// A failure is said, and leaves no file or the earlier file as it was.
TEST_F(CardExport, AFailureWritesNothing) {
  const QList<qint64> ids = Ids("select con_id from Contacts order by con_id limit 5");
  // An earlier file with known content, and a folder to be used as a target path.
  QFile earlier(Path("earlier.vcf"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("kept");
  earlier.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("a folder"));

  struct Case {
    const char* what;
    SearchKind kind;
    QString path;
    QString error;  // the beginning of the error
  };
  // A folder that does not exist, a path that is a folder, and a kind that cannot be exported. The
  // last one points at the earlier file, which must survive too.
  const Case cases[] = {
      {"missing folder", SearchKind::kContacts, Path("gone/contacts.vcf"), "The file "},
      {"a folder", SearchKind::kContacts, Path("a folder"), "The file "},
      {"no such kind", SearchKind::kLibrary, Path("earlier.vcf"), "Only contacts, appointments and actions"},
  };
  for (const Case& c : cases) {
    const CardExportResult result = ExportCards(t.db(), c.kind, ids, c.path);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.written, 0) << c.what;
    EXPECT_TRUE(result.error.startsWith(c.error)) << c.what << ": " << result.error.toStdString();
  }
  // No folder is created for the missing path, and only the earlier file is left in the folder.
  EXPECT_FALSE(QFile::exists(Path("gone")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"earlier.vcf"});

  // The engine refuses the reading: the earlier file stays.
  RunSql("alter table Contacts rename to ContactsAway");
  const CardExportResult refused = ExportCards(t.db(), SearchKind::kContacts, ids, Path("earlier.vcf"));
  RunSql("alter table ContactsAway rename to Contacts");
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.isEmpty());
  EXPECT_EQ(ReadAll(Path("earlier.vcf")), "kept");
}

// Writes found_contacts.vcf, found_agenda.ics and found_actions.ics into the folder that
// VILMARA_EXPORT_SAMPLES names (a temporary one otherwise), for readers of another make to
// check (tests/scripts/check_vcard.py and check_icalendar.py).
TEST(CardExportSamples, Write) {
  // A database without the sample parish, so the files hold only the rows inserted here.
  TestDatabase t;
  QTemporaryDir temporary;
  // When the environment variable is empty, the files go into a temporary folder that is removed
  // after the test.
  QString folder = qEnvironmentVariable("VILMARA_EXPORT_SAMPLES");
  if (folder.isEmpty()) folder = temporary.path();
  ASSERT_TRUE(QDir().mkpath(folder));
  // The rows hold non-ASCII letters, semicolons, doubled quotes and commas. The second contact has
  // nothing but a name and initials.
  RunSql(
      "insert into Contacts (con_fullname, con_initials, con_firstname, con_adres1, con_postcode, con_city, "
      "con_telhome, con_telwork, con_telgsm, con_email, con_fax, con_birthday, con_notes) values "
      "('van der Ødegård', 'Z.', 'Zoë', 'Rue de l''Église 12; achter', '7431 RR', 'Sainte-Hélène', '0570-123456', "
      "'+31 570 654321', '06-12345678', 'zoe@example.net', '0570-999999', '1970-02-28', 'Visit before Easter, "
      "mornings'), ('O''Neill', 'M.', 'Mary', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  // The notes hold a newline, and the second appointment has empty start and end and no place.
  RunSql(
      "insert into Agenda (ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes) values "
      "('2026-12-21', '10:00', '11:30', 'Visit Zoë; bring the form', 'Rue de l''Église 12', 'Two lines\nsecond'), "
      "('2026-12-25', '', '', 'Christmas', NULL, NULL)");
  // One action for each status from 1 to 6, due on 21 to 26 December. Only status 1 gets text in
  // act_text.
  for (int status = 1; status <= 6; ++status)
    RunSql(
        "insert into Actions (act_ranking, act_notes, act_start, act_date, act_text, act_status_id) "
        "values (0, ?, '2026-12-01', ?, ?, ?)",
        {QStringLiteral("Task %1").arg(status), QStringLiteral("2026-12-%1").arg(20 + status),
         status == 1 ? QVariant(QStringLiteral("Call the elders")) : QVariant(), status});
  const QDir out(folder);
  EXPECT_TRUE(ExportCards(t.db(), SearchKind::kContacts, Ids("select con_id from Contacts order by con_id"),
                          out.filePath("found_contacts.vcf"))
                  .ok);
  EXPECT_TRUE(ExportCards(t.db(), SearchKind::kAgenda, Ids("select ag_id from Agenda order by ag_id"),
                          out.filePath("found_agenda.ics"))
                  .ok);
  EXPECT_TRUE(ExportCards(t.db(), SearchKind::kActions, Ids("select act_id from Actions order by act_id"),
                          out.filePath("found_actions.ics"))
                  .ok);
}

}  // namespace
