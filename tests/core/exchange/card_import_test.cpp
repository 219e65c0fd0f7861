/*
 * Checks the import of vCard and iCalendar files into contacts, agenda appointments and actions.
 * Each test writes a file into a temporary directory through the fixture's File helper and reads
 * it with ReadImportFile. It then marks records, runs RunImport against the test database, and
 * compares the outcome's count lines, the notes gathered while reading and the stored rows. SetUp
 * adds list rows with id 2, and the contact and agenda tests pass that id as the type of new
 * records. CalendarText and Component build the iCalendar text, so each case writes only the lines
 * it is about.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "core/exchange/import_files.h"
#include "fault_injection.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Each test gets its own database and temporary directory. File, Read and ImportAll report a
// failed step through EXPECT but still return what they got, so the test goes on and also shows
// the mismatches that follow.
class CardImport : public ::testing::Test {
 protected:
  // Id 2 is the type every contact and agenda test passes to ImportAll, so the rows written there
  // point at an existing list value.
  void SetUp() override {
    RunSql("insert into ContactTypes (type_id, type_val, type_srt) values (2, 'Member', 1)");
    RunSql("insert into CommTypes (type_id, type_val, type_srt) values (2, 'Home visit', 1)");
  }
  // Writes the bytes exactly as given, so each test controls the encoding, byte order mark and
  // CRLF line ends. QFile closes the file when it goes out of scope, before the caller reads the
  // path.
  QString File(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // A failed reading fails the test and shows its errors one per line, but the reading is still
  // returned so later checks can run.
  ImportReading Read(ImportKind kind, const QString& path) {
    ImportReading reading = ReadImportFile(CurrentDatabase(), {kind, path});
    EXPECT_TRUE(reading.Ok()) << reading.errors.join('\n').toStdString();
    return reading;
  }
  // Reads, marks every record and imports.
  ImportOutcome ImportAll(ImportKind kind, const QString& path, qint64 typeId, ImportReading* kept = nullptr) {
    ImportReading reading = Read(kind, path);
    for (ImportRecord& r : reading.records) r.marked = true;
    // Every record is marked, so "Nr selected" equals the number of records kept after reading.
    // "Nr of records" also counts entries that were skipped: four cards with one skipped give 4
    // and 3.
    const ImportOutcome outcome = RunImport(CurrentDatabase(), {kind, path}, reading, typeId);
    EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
    // The reading is copied out only when asked, so a test can look at the list texts and reading
    // notes next to the outcome.
    if (kept) *kept = reading;
    return outcome;
  }
  // SQL NULL becomes the text "<null>", so an empty string and a missing value compare as
  // different cells.
  static QStringList Row(const RowSet& rows, int row) {
    QStringList cells;
    for (int c = 0; c < rows.ColumnCount(); ++c) {
      const QVariant& v = rows.At(row, c);
      cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return cells;
  }
  TestDatabase t;
  QTemporaryDir dir;
};

// Wraps the components in the calendar envelope; the three header lines count toward the file line
// numbers used in notes.
QByteArray CalendarText(const QByteArray& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// The UID is the summary in hex plus "@test", so components with different summaries get different
// UIDs. An empty summary drops the SUMMARY line altogether, which is how the "has no subject"
// cases are built. Every component has the same DTSTAMP.
QByteArray Component(const char* kind, const QByteArray& summary, const QByteArray& lines) {
  return QByteArray("BEGIN:") + kind + "\r\nUID:" + summary.toHex() + "@test\r\nDTSTAMP:20261201T120000Z\r\n" +
         (summary.isEmpty() ? QByteArray() : "SUMMARY:" + summary + "\r\n") + lines + "END:" + kind + "\r\n";
}

// Column order matches the expected lists that Row builds in the two contact tests.
const char kContactColumns[] =
    "select con_type_id, con_fullname, con_initials, con_firstname, con_adres1, con_adres2, con_postcode, con_city, "
    "con_telhome, con_telwork, con_telgsm, con_email, con_fax, con_birthday, con_notes from Contacts order by con_id";

TEST_F(CardImport, AddressCardsBecomeContacts) {
  const QString path = File("people.vcf",
                            "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                            "N:Bakker;Anna;van;;\r\nFN:Anna van Bakker\r\n"
                            "ADR;TYPE=HOME:;c/o Smit;Kerkstraat 12\\, achter;Zwolle;;8011 AB;Nederland\r\n"
                            "TEL;TYPE=HOME,VOICE:038-4212345\r\nTEL;TYPE=WORK,VOICE:038-4299999\r\n"
                            "TEL;TYPE=CELL:06-12345678\r\nTEL;TYPE=FAX:038-4200000\r\n"
                            "EMAIL;TYPE=INTERNET:anna@example.net\r\nBDAY:1961-05-01\r\n"
                            "NOTE:Asks for a visit\\nbefore Easter\r\nEND:VCARD\r\n"
                            // vCard 4.0 without a family name: the formatted name stands for it.
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Parish office Zwolle\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                            "N:Vandenbroucke-Oosterhuis-Lievens-Hoogeveen-Achterberg;Maximiliaan-Alexander;;;\r\n"
                            "TEL;TYPE=CELL:+31 6 1234 5678 extension 99\r\nEND:VCARD\r\n"
                            // A card with a first name alone has no name to file it under.
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Kees;;;\r\nEND:VCARD\r\n");
  ImportReading reading;
  // Trace: four cards are read, and the fourth has a first name only and is skipped. Three are
  // selected and added, and the skip still counts in "Nr of records".
  const ImportOutcome outcome = ImportAll(ImportKind::ContactsVCard, path, 2, &reading);
  EXPECT_EQ(outcome.counts,
            (QStringList{"Nr of records: 4", "Nr selected: 3", "Nr of records added: 3", "Nr of records changed: 0"}));
  ASSERT_EQ(reading.records.size(), 3);
  EXPECT_EQ(reading.records[0].listText, "Bakker Anna");
  EXPECT_EQ(reading.records[1].listText, "Parish office Zwolle");
  // Cards are named by their place in the file. The third card's family name, first name and
  // mobile number are longer than 50, 20 and 20 characters, and each cut gets its own note.
  EXPECT_EQ(reading.notes,
            (QStringList{"Card 3, Name: cut to 50 characters.", "Card 3, First name: cut to 20 characters.",
                         "Card 3, Mobile telephone: cut to 20 characters.", "Card 4 has no name and is skipped."}));

  const RowSet rows = OpenRecords(kContactColumns);
  ASSERT_EQ(rows.Count(), 3);
  // N gives family name, first name and prefix. The prefix follows the family name after a comma,
  // and initials come from the first letter of the first name. The ADR street goes to the first
  // address line and its extended part to the second, and the escaped comma loses its backslash.
  // TEL types HOME, WORK, CELL and FAX fill home, work, mobile and fax, and the escaped \n in NOTE
  // becomes a real line break.
  EXPECT_EQ(Row(rows, 0), (QStringList{"2", "Bakker, van", "A.", "Anna", "Kerkstraat 12, achter", "c/o Smit", "8011 AB",
                                       "Zwolle", "038-4212345", "038-4299999", "06-12345678", "anna@example.net",
                                       "038-4200000", "1961-05-01", "Asks for a visit\nbefore Easter"}));
  // Without N, the formatted name is the full name. The other text columns of an added contact are
  // empty strings, while birthday and notes stay NULL.
  EXPECT_EQ(Row(rows, 1),
            (QStringList{"2", "Parish office Zwolle", "", "", "", "", "", "", "", "", "", "", "", "<null>", "<null>"}));
  // Cutting keeps the start of each value: the 53-character family name keeps 50, the 21-letter
  // first name loses its last letter, and the mobile number keeps its first 20 characters.
  EXPECT_EQ(Row(rows, 2),
            (QStringList{"2", "Vandenbroucke-Oosterhuis-Lievens-Hoogeveen-Achterb", "M.", "Maximiliaan-Alexande", "",
                         "", "", "", "", "", "+31 6 1234 5678 exte", "", "", "<null>", "<null>"}));
}

// The same person met again is changed, not added: what the new card holds replaces the
// address, telephones and e-mail, and what it leaves blank stays as it was.
TEST_F(CardImport, AContactMetAgainIsChanged) {
  // The stored contact has type 1, a name that differs from the card's only in letter case, and
  // values the card leaves blank.
  RunSql(
      "insert into Contacts (con_type_id, con_fullname, con_initials, con_firstname, con_adres1, con_city, "
      "con_telhome, con_email, con_birthday, con_notes) values (1, 'de Boer', 'K.', NULL, 'Oude weg 1', 'Kampen', "
      "'038-1', 'old@example.net', '1950-01-02', 'Known to the elders')");
  const QString path = File("again.vcf",
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:De Boer;;;;\r\n"
                            "ADR:;;Nieuwe weg 2;;;8261 AA;\r\nTEL;TYPE=CELL:06-2\r\nEMAIL:new@example.net\r\n"
                            "NOTE:From the phone\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jansen;Piet;;;\r\nTEL:038-3\r\nEND:VCARD\r\n");
  // The first card changes the stored contact, although the names differ in case, and the second
  // card is added.
  EXPECT_EQ(ImportAll(ImportKind::ContactsVCard, path, 2).counts,
            (QStringList{"Nr of records: 2", "Nr selected: 2", "Nr of records added: 1", "Nr of records changed: 1"}));
  // A second time both are known, and found as the file has them.
  EXPECT_EQ(ImportAll(ImportKind::ContactsVCard, path, 2).counts,
            (QStringList{"Nr of records: 2", "Nr selected: 2", "Nr of records added: 0", "Nr of records changed: 0",
                         "Nr of records already there as in the file: 2"}));

  const RowSet rows = OpenRecords(kContactColumns);
  ASSERT_EQ(rows.Count(), 2);
  // The card's street, postcode, mobile and e-mail replace the stored ones. City, home telephone,
  // initials, birth date and notes keep their stored values, so the card's NOTE does not overwrite
  // notes, and the contact keeps type 1 although the import passes 2.
  EXPECT_EQ(Row(rows, 0),
            (QStringList{"1", "de Boer", "K.", "<null>", "Nieuwe weg 2", "<null>", "8261 AA", "Kampen", "038-1",
                         "<null>", "06-2", "new@example.net", "<null>", "1950-01-02", "Known to the elders"}));
  // The added contact gets the import's type 2 and the initial of its first name. Its blank fields
  // are empty strings, unlike the NULLs kept in the changed row.
  EXPECT_EQ(Row(rows, 1),
            (QStringList{"2", "Jansen", "P.", "Piet", "", "", "", "", "038-3", "", "", "", "", "<null>", "<null>"}));

  // A father and son of one name: each card changes its own contact, found by its birth date
  // first, and no card writes over the one another card of the file has changed. A card with
  // another birth date is someone else (a grandson of the same name), and is added.
  RunSql("delete from Contacts");
  RunSql(
      "insert into Contacts (con_fullname, con_firstname, con_birthday) values ('Berg', 'Jan', '1950-03-01'), "
      "('Berg', 'Jan', '1980-07-12')");
  const QString namesakes = File("namesakes.vcf",
                                 "BEGIN:VCARD\r\nN:Berg;Jan;;;\r\nBDAY:1980-07-12\r\nTEL:06-son\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nN:Berg;Jan;;;\r\nTEL:038-father\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nN:Berg;Jan;;;\r\nBDAY:2011-01-01\r\nEMAIL:again@example.net\r\n"
                                 "END:VCARD\r\n");
  // Trace: the first card's birth date matches the son, who is changed. The second card has no
  // birth date, and since this file has already changed the son, it changes the father. The third
  // card's birth date matches nobody, so it is added. mid(2) skips the two record counts.
  EXPECT_EQ(ImportAll(ImportKind::ContactsVCard, namesakes, 2).counts.mid(2),
            (QStringList{"Nr of records added: 1", "Nr of records changed: 2"}));
  // coalesce shows the NULL e-mails and telephones as empty, so each row shows only what its own
  // card wrote.
  EXPECT_EQ(QueryList("select con_birthday || ' ' || coalesce(con_telhome, '') || ' ' || coalesce(con_email, '') "
                      "from Contacts order by con_id"),
            "1950-03-01 038-father ;1980-07-12 06-son ;2011-01-01  again@example.net");

  // Namesakes of one file into an empty database are as many people as cards; read again, each
  // card finds its own contact, and nobody is added twice.
  RunSql("delete from Contacts");
  const QString parish = File("parish.vcf",
                              "BEGIN:VCARD\r\nN:Visser;Anna;;;\r\nBDAY:1961-04-02\r\nADR:;;Kerkstraat 1;;;;\r\n"
                              "TEL:038-1\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nN:Visser;Anna;;;\r\nBDAY:1994-09-30\r\nADR:;;Dorpsweg 8;;;;\r\n"
                              "TEL:038-2\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nN:Visser;Anna;;;\r\nADR:;;Molenlaan 3;;;;\r\nTEL:038-3\r\nEND:VCARD\r\n");
  // The first run adds all three namesakes and the second adds none. mid(2, 1) picks out the
  // "added" line of each outcome.
  for (const char* added : {"Nr of records added: 3", "Nr of records added: 0"})
    EXPECT_EQ(ImportAll(ImportKind::ContactsVCard, parish, 2).counts.mid(2, 1), QStringList{added});
  // Each contact still holds its own card's address and telephone after both runs, so no card
  // wrote over another's row.
  EXPECT_EQ(QueryList("select coalesce(con_birthday, '-') || ' ' || con_adres1 || ' ' || con_telhome "
                      "from Contacts order by con_id"),
            "1961-04-02 Kerkstraat 1 038-1;1994-09-30 Dorpsweg 8 038-2;- Molenlaan 3 038-3");
}

TEST_F(CardImport, AppointmentsWithTheirSeries) {
  // Six components: four events become appointments, one event without a summary is skipped, and
  // the to-do is not counted by the agenda import at all.
  const QString path = File(
      "agenda.ics",
      CalendarText(Component("VEVENT", "Visit Anna",
                         "DTSTART:20261221T100000\r\nDTEND:20261221T113000\r\n"
                         "LOCATION:Kerkstraat 12\\, Zwolle\r\nDESCRIPTION:Bring the\\nform\r\n") +
               Component("VEVENT", "Choir",
                         "DTSTART:20261203T200000\r\nDTEND:20261203T220000\r\n"
                         "RRULE:FREQ=WEEKLY;COUNT=4\r\n") +
               Component("VEVENT", "Elders", "DTSTART:20261201T193000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=5\r\n") +
               Component("VEVENT", "Christmas", "DTSTART;VALUE=DATE:20261225\r\nDTEND;VALUE=DATE:20261226\r\n") +
               Component("VEVENT", "", "DTSTART:20261222T090000\r\n") +
               Component("VTODO", "Not an appointment", "DUE;VALUE=DATE:20261224\r\n")));
  ImportReading reading;
  const ImportOutcome outcome = ImportAll(ImportKind::AgendaICalendar, path, 2, &reading);
  // Five events are read and four are kept and added. The weekly choir series adds three
  // repetitions besides its first row, and the fortnightly series becomes five single
  // appointments.
  EXPECT_EQ(outcome.counts.join('|').toStdString(),
            "Nr of records: 5|Nr selected: 4|Nr of records added: 4|Nr of records changed: 0|"
            "Nr of repetitions added: 3|Nr of single appointments made from repeat rules and days: 5");
  // Every other week is no series here: each of its dates becomes an appointment of its own.
  const QString elders = "Line 21: \"Elders\" repeats in a way that no series here holds: 5 single appointments "
                         "from 01-Dec-2026 to 26-Jan-2027.";
  EXPECT_EQ(outcome.notes, QStringList{elders});
  // The reading holds both notes, and the run repeats only the series note. The skipped event is
  // named as the fifth appointment, with its date.
  EXPECT_EQ(reading.notes, (QStringList{elders, "Appointment 5 on 22-Dec-2026 has no subject and is skipped."}));
  ASSERT_EQ(reading.records.size(), 4);
  EXPECT_EQ(reading.records[0].listText, "21-Dec-2026 10:00  Visit Anna");
  // A series expanded into single appointments is listed once, with its number of dates.
  EXPECT_EQ(reading.records[2].listText, "01-Dec-2026 19:30  Elders (5 dates)");
  // An all-day event lists without a time, with the same two spaces between date and subject as a
  // timed one.
  EXPECT_EQ(reading.records[3].listText, "25-Dec-2026  Christmas");

  const RowSet rows = OpenRecords(
      "select ag_id, ag_type_id, ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes, ag_repeat, ag_con_id, "
      "ag_place_type_id from Agenda order by ag_id");
  // Eleven rows: one visit, four choir rows, five single elders meetings and one Christmas row, in
  // the order the expected list gives.
  ASSERT_EQ(rows.Count(), 11);
  // The choir's head row comes second. Each repetition's ag_repeat is "A" followed by this head's
  // id, while the head's own ag_repeat starts with "R" and ends with the series' last date,
  // 24-Dec-2026 (03 Dec plus three weeks).
  const QString choir = rows.At(1, 0).toString();
  const QString repetition = "A" + choir;
  // Columns after ag_id are type, date, start, end, subject, place, notes, repeat, ag_con_id and
  // ag_place_type_id. The all-day event has empty start and end, and events without DTEND have an
  // empty end.
  const QList<QStringList> expected = {
      {"2", "2026-12-21", "10:00", "11:30", "Visit Anna", "Kerkstraat 12, Zwolle", "Bring the\nform", "<null>", "0",
       "1"},
      {"2", "2026-12-03", "20:00", "22:00", "Choir", "", "<null>", "R124-Dec-2026", "0", "1"},
      {"2", "2026-12-10", "20:00", "22:00", "Choir", "", "<null>", repetition, "0", "1"},
      {"2", "2026-12-17", "20:00", "22:00", "Choir", "", "<null>", repetition, "0", "1"},
      {"2", "2026-12-24", "20:00", "22:00", "Choir", "", "<null>", repetition, "0", "1"},
      {"2", "2026-12-01", "19:30", "", "Elders", "", "<null>", "<null>", "0", "1"},
      {"2", "2026-12-15", "19:30", "", "Elders", "", "<null>", "<null>", "0", "1"},
      {"2", "2026-12-29", "19:30", "", "Elders", "", "<null>", "<null>", "0", "1"},
      {"2", "2027-01-12", "19:30", "", "Elders", "", "<null>", "<null>", "0", "1"},
      {"2", "2027-01-26", "19:30", "", "Elders", "", "<null>", "<null>", "0", "1"},
      {"2", "2026-12-25", "", "", "Christmas", "", "<null>", "<null>", "0", "1"},
  };
  // mid(1) leaves ag_id out of the comparison; ids appear only through the repetition text.
  for (int r = 0; r < rows.Count(); ++r) EXPECT_EQ(Row(rows, r).mid(1), expected[r]) << r;
  // The agenda's own views see the series as the appointment screen leaves it.
  EXPECT_EQ(QueryValue("select count(*) from search_agenda where ag_subject = 'Choir'")->toInt(), 4);
}

TEST_F(CardImport, TasksBecomeActions) {
  // Seven components: six to-dos, the sixth without a summary, and an event that the action import
  // does not count.
  const QString path =
      File("tasks.ics",
           CalendarText(Component("VTODO", "Call the elders",
                              "DTSTART;VALUE=DATE:20261201\r\nDUE;VALUE=DATE:20261221\r\n"
                              "DESCRIPTION:About the\\nnew roster\r\nSTATUS:NEEDS-ACTION\r\n") +
                    Component("VTODO", "Order hymn books", "DUE:20261222T120000\r\nSTATUS:IN-PROCESS\r\n") +
                    Component("VTODO", "Visit the hospital", "STATUS:COMPLETED\r\n") +
                    Component("VTODO", "Write the annual report for the church council and the parish meeting in March",
                              "STATUS:CANCELLED\r\n") +
                    Component("VTODO", "No state", "") + Component("VTODO", "", "DESCRIPTION:Nothing to call it\r\n") +
                    Component("VEVENT", "Not a task", "DTSTART:20261203T200000\r\n")));
  ImportReading reading;
  const ImportOutcome outcome = ImportAll(ImportKind::ActionsICalendar, path, 1, &reading);
  EXPECT_EQ(outcome.counts,
            (QStringList{"Nr of records: 6", "Nr selected: 5", "Nr of records added: 5", "Nr of records changed: 0"}));
  // The long subject is cut to 50 characters with a note, and the to-do without a summary is
  // skipped; both are named by their place among the tasks.
  EXPECT_EQ(reading.notes,
            (QStringList{"Task 4, Subject: cut to 50 characters.", "Task 6 has no subject and is skipped."}));
  // A task lists with its due date when it has one, and as its subject alone when it has none.
  EXPECT_EQ(reading.records[0].listText, "21-Dec-2026  Call the elders");
  EXPECT_EQ(reading.records[2].listText, "Visit the hospital");

  const RowSet rows = OpenRecords(
      "select act_ranking, act_notes, act_start, act_date, act_text, act_status_id from Actions order by act_id");
  ASSERT_EQ(rows.Count(), 5);
  // STATUS gives act_status_id: NEEDS-ACTION 1, IN-PROCESS 2, COMPLETED 5, CANCELLED 6, and no
  // STATUS 1. DTSTART fills act_start, DUE fills act_date with any time dropped, SUMMARY fills
  // act_notes and DESCRIPTION act_text, and act_ranking is 0 for each.
  const QList<QStringList> expected = {
      {"0", "Call the elders", "2026-12-01", "2026-12-21", "About the\nnew roster", "1"},
      {"0", "Order hymn books", "<null>", "2026-12-22", "<null>", "2"},
      {"0", "Visit the hospital", "<null>", "<null>", "<null>", "5"},
      {"0", "Write the annual report for the church council and", "<null>", "<null>", "<null>", "6"},
      {"0", "No state", "<null>", "<null>", "<null>", "1"},
  };
  for (int r = 0; r < rows.Count(); ++r) EXPECT_EQ(Row(rows, r), expected[r]) << r;
}

// Only the marked records are written, all in one go: a cancel or a refusal of the engine
// half-way leaves nothing, and what cannot be written is found while reading.
TEST_F(CardImport, AllOrNothing) {
  // Three events, the second a daily series of three, so marking the first two makes four Agenda
  // rows.
  const QString agenda = File(
      "agenda.ics", CalendarText(Component("VEVENT", "One", "DTSTART:20261201T100000\r\n") +
                             Component("VEVENT", "Two", "DTSTART:20261202T100000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n") +
                             Component("VEVENT", "Three", "DTSTART:20261203T100000\r\n")));
  ImportReading reading = Read(ImportKind::AgendaICalendar, agenda);
  ASSERT_EQ(reading.records.size(), 3);
  // The third record stays unmarked, so it is never written and is not part of the callback's
  // total.
  reading.records[0].marked = true;
  reading.records[1].marked = true;
  QList<int> seen;
  // The callback gets the number of records done and the total of marked records, and returning
  // false cancels the run.
  ImportOutcome outcome =
      RunImport(CurrentDatabase(), {ImportKind::AgendaICalendar, agenda}, reading, 2, [&](int done, int total) {
        seen << done << total;
        // Trace: (1, 2) returns true and (2, 2) returns false, which cancels after the second
        // record and gives seen = 1, 2, 2, 2.
        return done < 2;
      });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.committed);
  EXPECT_TRUE(outcome.counts.isEmpty());
  EXPECT_EQ(seen, (QList<int>{1, 2, 2, 2}));
  // Nothing remains, not even the first record, which had already been reported done before the
  // cancel.
  EXPECT_EQ(QueryValue("select count(*) from Agenda")->toInt(), 0);

  // The series' third row is refused, as by a full disk.
  FailInsertsAfter(CurrentDatabase(), "Agenda", 3);
  outcome = RunImport(CurrentDatabase(), {ImportKind::AgendaICalendar, agenda}, reading, 2);
  EXPECT_FALSE(outcome.committed);
  EXPECT_EQ(outcome.error, "database or disk is full");
  EXPECT_EQ(QueryValue("select count(*) from Agenda")->toInt(), 0);
  // The fault is removed before the next run, because that run uses the same reading and must now
  // commit.
  RemoveInjectedFaults(CurrentDatabase());

  // With the same reading and the same marks, this run writes One and the three rows of Two, in
  // date order.
  outcome = RunImport(CurrentDatabase(), {ImportKind::AgendaICalendar, agenda}, reading, 2);
  EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
  EXPECT_EQ(outcome.counts.mid(1, 2), (QStringList{"Nr selected: 2", "Nr of records added: 2"}));
  EXPECT_EQ(QueryList("select ag_subject from Agenda order by ag_date"), "One;Two;Two;Two");

  // A state the list of action states has lost is found before anything is written.
  RunSql("delete from ActionTypes where type_id = 6");
  const QString tasks = File("tasks.ics", CalendarText(Component("VTODO", "Done", "STATUS:COMPLETED\r\n") +
                                                   Component("VTODO", "Dropped", "STATUS:CANCELLED\r\n")));
  const ImportReading bad = ReadImportFile(CurrentDatabase(), {ImportKind::ActionsICalendar, tasks});
  // Only the second task, the cancelled one, is reported. The first task's state is still in the
  // list, and the error appears in the reading before any writing.
  EXPECT_EQ(bad.errors, QStringList{"Task 2, Status: the state 6 is not in the list Action status."});
  // RunImport is given the reading with its error anyway and commits nothing.
  EXPECT_FALSE(RunImport(CurrentDatabase(), {ImportKind::ActionsICalendar, tasks}, bad, 1).committed);
  EXPECT_EQ(QueryValue("select count(*) from Actions")->toInt(), 0);
}

TEST_F(CardImport, FilesOfAnotherKindAreRefused) {
  // A null byte array means no file is written, so the read fails on a missing file. An empty
  // error means only the start of the message is checked.
  struct Case {
    ImportKind kind;
    const char* file;
    QByteArray bytes;
    QString error;
  };
  const Case cases[] = {
      {ImportKind::ContactsVCard, "list.csv", "Name;Town\r\nBakker;Zwolle\r\n",
       "The file is not a vCard file: it holds no address cards."},
      {ImportKind::AgendaICalendar, "people.vcf", "BEGIN:VCARD\r\nN:Bakker;;;;\r\nEND:VCARD\r\n",
       "The file is not an iCalendar file."},
      {ImportKind::ActionsICalendar, "missing.ics", {}, {}},
  };
  for (const Case& c : cases) {
    // A default-built QByteArray is null, which is how the third case skips writing its file.
    const QString path = c.bytes.isNull() ? dir.filePath(c.file) : File(c.file, c.bytes);
    const ImportReading reading = ReadImportFile(CurrentDatabase(), {c.kind, path});
    ASSERT_EQ(reading.errors.size(), 1) << c.file;
    if (c.error.isEmpty())
      EXPECT_TRUE(reading.errors[0].startsWith("The file cannot be read: ")) << c.file;
    else
      EXPECT_EQ(reading.errors[0], c.error);
    EXPECT_TRUE(reading.records.isEmpty());
  }
}

// Address books of older programs are written in the Windows code page.
TEST_F(CardImport, AccentsInEitherEncoding) {
  const QString name = QString::fromUtf8("Ødegård");
  const QString town = QString::fromUtf8("Sainte-Hélène");
  const QString card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + name + ";" + QString::fromUtf8("Zoë") + ";;;\r\nADR:;;;" +
                       town + ";;;\r\nEND:VCARD\r\n";
  QByteArray latin;
  for (const QChar c : card) latin += static_cast<char>(c.unicode());  // these letters are the same in 1252
  // The UTF-8 file starts with a byte order mark. The second file has neither a mark nor valid
  // UTF-8 sequences, and both must give the same names.
  ImportAll(ImportKind::ContactsVCard, File("utf8.vcf", "\xEF\xBB\xBF" + card.toUtf8()), 2);
  ImportAll(ImportKind::ContactsVCard, File("ansi.vcf", latin), 2);
  // A single row is expected, so the second import must find the contact added by the first. That
  // happens only if both files decode to the same three values.
  EXPECT_EQ(QueryList("select con_fullname || ',' || con_firstname || ',' || con_city from Contacts"),
            name + "," + QString::fromUtf8("Zoë") + "," + town);
}

}  // namespace
