/*
 * GUI tests for the mailing screens, run against a demo parish. Before each test, the fixture adds
 * one mailing template note, "Parish letter". It also records every link handed to the desktop and
 * saves the global printer choice, which TearDown restores. Tests press buttons by object name
 * through Click. They queue answers on `dialogs` before the click that opens a dialog, then read
 * back the messages it was shown. Printed output goes to a PDF file, and PdfPages reads it back as
 * text with pdftotext.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/exchange/printer_choice.h"
#include "core/mailing/label_layout.h"
#include "core/mailing/mail_merge.h"
#include "core/notes/rtf_plain_text.h"
#include "core/records/settings.h"
#include "core/sample/sample_parish.h"
#include "core/search/found_records.h"
#include "gui/contacts/contacts.h"
#include "gui/exchange/export_dialog.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/framework.h"
#include "gui/framework/help_window.h"
#include "gui/framework/screen_registry.h"
#include "gui/framework/typed_fields.h"
#include "gui/mailing/envelop.h"
#include "gui/mailing/mailing.h"
#include "gui/mailing/mailing_menu.h"
#include "fault_injection.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "screen_driving.h"
#include "test_database.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {

// Model letter in RTF, where each bracketed name is a field the merge fills in per household. The
// tests search the merged text for "Dear <name>, your member number is <ref>." and "Written on
// <date>.", so changing this wording breaks their expectations.
const char kLetter[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 [Attn of]\\par [Address line 1]\\par [Zip code] [Place]\\par\\par "
    "Dear [Name], your member number is [MemberNr].\\par Written on [Date].\\par}";

// Each test gets a fresh TestDatabase, a fresh set of scripted dialog answers and an empty
// temporary directory for the files it writes.
class MailingScreens : public ::testing::Test {
 protected:
  // Screens are registered before anything can open them. The parish is filled before its settings
  // are loaded. The template note is inserted under the note type returned by MailingTypeId, which
  // is the type every mailing lookup in these tests expects.
  void SetUp() override {
    RegisterAllScreens();
    FillSampleParish(t.db(), {SampleSize::Demo, QDate(2026, 12, 12), 20240229, QString()});
    LoadSettings(t.db());
    templateType = MailingTypeId(t.db());
    t->RunSql("insert into Notes (note_type_id, note_subject, note_rtext) values (?, 'Parish letter', ?)",
              {templateType, QString::fromLatin1(kLetter)});
    // PrintTo overwrites the global printer choice, so it is saved here and put back in TearDown
    // to keep it from leaking into later tests.
    savedChoice = CurrentPrinterChoice();
    urls.clear();
    // Every URL is recorded in `urls`. The opener's answer is desktopTakesLinks, so a test can set
    // that to false to simulate a desktop that refuses the link.
    SetUrlOpenerForTesting([this](const QUrl& url) {
      urls << url;
      return desktopTakesLinks;
    });
  }
  // Undoes SetUp in reverse: hooks cleared, printer choice restored, screens deleted and mailing
  // and envelope windows closed. The final processEvents lets events left by those windows run
  // before the next test starts.
  void TearDown() override {
    Mailing::SetProgressHookForTesting({});
    SetUrlOpenerForTesting({});
    CurrentPrinterChoice() = savedChoice;
    for (const char* name : {screen::kContacts, screen::kMailingMenu, screen::kNotes}) delete LoadedScreen(name);
    for (const char* name : {screen::kMailing, screen::kEnvelop}) DeleteWindows(name);
    QApplication::processEvents();
  }

  // Contact search that starts a "Parish letter" mailing. The value 1 for "con_id >= ?" keeps
  // every id, and RefusedRunsSayWhy swaps it for a value that matches nothing. Rows are ordered by
  // name and then id, the same order the first test reads its expectations in, so letter n matches
  // row n-1.
  FoundRecords Households() const {
    FoundRecords f;
    f.kind = SearchKind::kContacts;
    f.statement = "select con_id, type, con_fullname from search_contacts where con_fullname is not null and "
                  "con_id >= ? order by con_fullname, con_id";
    f.values = {1};
    f.columns = {"con_id", "type", "con_fullname"};
    f.action = FoundAction::kMailing;
    f.mailingName = "Parish letter";
    return f;
  }
  // Points the global printer choice at a file, so a print run writes its pages there as a PDF.
  void PrintTo(const QString& file) {
    CurrentPrinterChoice() = PrinterChoice{true, QString(), file, false};
  }
  // pdftotext separates pages with form feeds. SkipEmptyParts drops the empty piece after the last
  // form feed, so the list size equals the page count. The tool is given up to a minute to finish.
  static QStringList PdfPages(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
  }
  // Tests that read PDFs skip when this returns false instead of failing.
  static bool HavePdfTools() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }
  // The ASSERT only returns from this helper when the button is missing, but the test is still
  // marked failed. processEvents lets work queued by the click run before the caller checks
  // anything.
  static void Click(QWidget* s, const char* name) {
    auto* b = s->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }

  TestDatabase t;
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  // Note type id of mailing templates, used both to insert templates and to find the ones the menu
  // creates.
  qint64 templateType = 0;
  PrinterChoice savedChoice;
  QList<QUrl> urls;
  // Answer the recorded URL opener gives, true meaning the desktop accepted the link.
  bool desktopTakesLinks = true;
};

// The demo parish's households, found by a search, merged and printed as one PDF: a page per
// household, each with its own name; a change to a contact while the run is open does not
// shift the letters.
TEST_F(MailingScreens, HouseholdsFromASearchPrintedToOnePdf) {
  if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
  // Same rows and order as Households, without the id filter. Column 0 is the id, 1 the full name
  // and 2 the member reference.
  const RowSet expected = t->OpenRecords(
      "select con_id, con_fullname, con_member_ref from search_contacts where con_fullname is not null order by "
      "con_fullname, con_id");
  const int households = expected.Count();
  // More than 50 households makes the printed run span many pages, not just a few.
  ASSERT_GT(households, 50);

  ASSERT_TRUE(RunFoundAction(Households()));
  QPointer<Mailing> mailing = Mailing::Current();
  ASSERT_NE(mailing, nullptr);
  EXPECT_TRUE(mailing->isVisible());
  auto* page = Field<QLabel>(mailing, "page");
  // The label has a leading space. With 60 households it would read " Letter 1 from 60".
  EXPECT_EQ(page->text(), QString(" Letter 1 from %1").arg(households));
  const QString first = expected.At(0, 1).toString();
  // The address block prints the surname in display form, so page 1 is checked for that form as
  // well as for the name in the salutation.
  const QString firstShown = SurnameDisplayForm(first);
  EXPECT_TRUE(mailing->Editor()->toPlainText().contains("Dear " + first + ", your member number is " +
                                                        expected.At(0, 2).toString() + "."))
      << mailing->Editor()->toPlainText().toStdString();
  EXPECT_TRUE(mailing->Editor()->toPlainText().contains("Written on " + DisplayDate(Today()) + "."));
  // The down button is disabled on letter 1, since there is no letter before it.
  EXPECT_FALSE(Field<QToolButton>(mailing, "updown_down")->isEnabled());
  Click(mailing, "updown_up");
  EXPECT_EQ(page->text(), QString(" Letter 2 from %1").arg(households));
  EXPECT_TRUE(mailing->Editor()->toPlainText().contains("Dear " + expected.At(1, 1).toString() + ","));
  Click(mailing, "updown_down");
  EXPECT_EQ(mailing->LetterNumber(), 1);

  // The letter shown, copied as rich text and saved as an RTF file.
  Click(mailing, "copyit");
  EXPECT_EQ(dialogs.LastText(), "This letter has been copied to the clipboard.\nYou can now paste the text in any "
                                "other program.");
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->data("text/rtf").startsWith("{\\rtf1"));
  EXPECT_TRUE(copied->text().contains("Dear " + first + ","));
  const QString saved = dir.filePath("letter.rtf");
  // Queues the path the save-file dialog will return on the next "saveit".
  dialogs.FileNext(saved);
  Click(mailing, "saveit");
  QFile rtf(saved);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(RtfToPlainText(rtf.readAll()).contains("Dear " + first + ","));
  dialogs.Clear();

  // The first household moves away while the letters are open: the run keeps what it found.
  t->RunSql("update Contacts set con_fullname = 'Moved' where con_id = ?", {expected.At(0, 0)});

  const QString file = dir.filePath("parish letter.pdf");
  PrintTo(file);
  // The print dialog opened by "printall" is answered with a plain print choice.
  dialogs.ExportNext(ExportChoice::Print());
  int progressSteps = 0;
  // The hook fires once per letter with the progress window showing, so the step count must equal
  // the number of households.
  Mailing::SetProgressHookForTesting([&](QWidget* progress, int) {
    EXPECT_TRUE(progress->isVisible());
    ++progressSteps;
  });
  Click(mailing, "printall");
  EXPECT_EQ(progressSteps, households);
  // The progress window is gone once printing ends.
  EXPECT_FALSE(ShownWindow("mailing_progress"));
  const QStringList pages = PdfPages(file);
  ASSERT_EQ(pages.size(), households);
  EXPECT_TRUE(pages[0].contains("Dear " + first + ", your member number is")) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(firstShown));
  EXPECT_FALSE(pages[0].contains("Moved"));
  EXPECT_TRUE(pages.last().contains("Dear " + expected.At(households - 1, 1).toString() + ","));
  // Printing ends on the last letter.
  EXPECT_EQ(page->text(), QString(" Letter %1 from %1").arg(households));
  // Only the print dialog was raised; a message after success would add a second entry.
  EXPECT_EQ(dialogs.Texts(), QStringList({"prt_mail"}));  // the print dialog, and no message
}

TEST_F(MailingScreens, CancelLeavesNoHalfDocument) {
  ASSERT_TRUE(RunFoundAction(Households()));
  QPointer<Mailing> mailing = Mailing::Current();
  ASSERT_NE(mailing, nullptr);
  const QString file = dir.filePath("stopped.pdf");
  PrintTo(file);
  dialogs.ExportNext(ExportChoice::Print());
  int last = 0;
  Mailing::SetProgressHookForTesting([&](QWidget* progress, int done) {
    last = done;
    // Pressing cancel on the third step stops the run. PrintAll then returns false, no PDF exists,
    // and the view is back on letter 1.
    if (done == 3) Click(progress, "cancel");
  });
  EXPECT_FALSE(mailing->PrintAll());
  EXPECT_EQ(last, 3);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(mailing->LetterNumber(), 1);

  // Back in the print dialog: nothing printed at all.
  dialogs.ExportNext();
  EXPECT_FALSE(mailing->PrintAll());
  EXPECT_FALSE(QFile::exists(file));
}

// The mailing's document is written aside: a run that is stopped or meets a full disk leaves
// the earlier file of that name as it was.
TEST_F(MailingScreens, AStoppedOrFailedWriteKeepsTheEarlierDocument) {
  ASSERT_TRUE(RunFoundAction(Households()));
  QPointer<Mailing> mailing = Mailing::Current();
  ASSERT_NE(mailing, nullptr);
  const QString pdf = dir.filePath("parish.pdf");
  const QString rtf = dir.filePath("letter.rtf");
  // Files from an earlier run must survive both a cancelled print and a failed write, byte for
  // byte.
  vilmara::testing::WriteFile(pdf, "%PDF-1.4 the letters of last year");
  vilmara::testing::WriteFile(rtf, "{\\rtf1 last year's letter}");
  PrintTo(pdf);

  dialogs.ExportNext(ExportChoice::Print());
  Mailing::SetProgressHookForTesting([&](QWidget* progress, int done) {
    if (done == 2) Click(progress, "cancel");
  });
  EXPECT_FALSE(mailing->PrintAll());
  Mailing::SetProgressHookForTesting({});
  EXPECT_EQ(vilmara::testing::ReadFile(pdf), "%PDF-1.4 the letters of last year");

  dialogs.Clear();
  dialogs.ExportNext(ExportChoice::Print());
  {
    // The disk counts as full only inside this block. The failed write must report a "Problem"
    // that names the target path.
    vilmara::testing::FullDisk disk(0);
    EXPECT_FALSE(mailing->PrintAll());
  }
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_TRUE(dialogs.LastText().contains(pdf)) << dialogs.LastText().toStdString();
  EXPECT_EQ(vilmara::testing::ReadFile(pdf), "%PDF-1.4 the letters of last year");
  // Only the two earlier files remain, so the write aside left no temporary file behind.
  QStringList left = QDir(dir.path()).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{"letter.rtf", "parish.pdf"}));
}

TEST_F(MailingScreens, LabelsOnSheetsFromTheStartLabel) {
  if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
  FoundRecords f = Households();
  ASSERT_TRUE(RunFoundAction(f));
  QPointer<Mailing> mailing = Mailing::Current();
  ASSERT_NE(mailing, nullptr);
  const int count = mailing->LetterCount();
  const QString file = dir.filePath("labels.pdf");
  PrintTo(file);
  // Two labels across, eight down, and printing starts at label 4 of the first sheet.
  dialogs.ExportNext(ExportChoice::Print(ExportChoice::Labels{2, 8, 4}));
  EXPECT_TRUE(mailing->PrintAll());
  // Each sheet holds 16 labels and the first 3 stay blank. For 60 letters that is (60 + 3 + 15) /
  // 16, which rounds 63 labels up to 4 sheets.
  EXPECT_EQ(PdfPages(file).size(), (count + 3 + 15) / 16);
}

TEST_F(MailingScreens, RefusedRunsSayWhy) {
  FoundRecords none = Households();
  // No contact has an id this high, so the search finds nothing and the run is refused with a
  // message.
  none.values = {1000000};
  EXPECT_FALSE(RunFoundAction(none));
  EXPECT_EQ(dialogs.LastText(), "There are no contact details to run a mailing with.");

  FoundRecords missing = Households();
  missing.mailingName = "Easter";
  EXPECT_FALSE(RunFoundAction(missing));
  EXPECT_EQ(dialogs.LastText(), "You first have to create a model letter in Notepad with subject [Easter] and type "
                                "[Mailing].");
  t->RunSql("insert into Notes (note_type_id, note_subject, note_rtext) values (?, 'Easter', '{\\rtf1 \\par }')",
            {templateType});
  // A template whose RTF holds only an empty paragraph is refused like a missing one, and no
  // mailing window opens.
  EXPECT_FALSE(RunFoundAction(missing));  // a template without text is no template
  EXPECT_EQ(Mailing::Current(), nullptr);
}

// The menu: a new template is a note of the type "Mailing" opened in the notepad; a run goes
// to the contact search with the template's name.
TEST_F(MailingScreens, MenuMakesTemplatesAndStartsTheSearch) {
  auto* menu = qobject_cast<MailingMenu*>(OpenScreen(screen::kMailingMenu));
  ASSERT_NE(menu, nullptr);
  auto* runList = Field<QComboBox>(menu, "list_run");
  EXPECT_GE(runList->findText("Parish letter"), 0);
  EXPECT_GE(runList->findText("Christmas letter"), 0);
  // Nothing is preselected in the run list, and option 2 is the default.
  EXPECT_EQ(runList->currentIndex(), -1);
  EXPECT_TRUE(Field<QRadioButton>(menu, "opt_2")->isChecked());

  Click(menu, "ok");
  EXPECT_EQ(dialogs.LastText(), "Please specify a name for the template!");
  Click(menu, "help");
  EXPECT_EQ(ShownHelpPage(), ":/help/letters.html");

  QTest::keyClicks(Field<QLineEdit>(menu, "list_new"), "Funeral thanks");
  // Typing a name for a new template switches the choice to option 0.
  EXPECT_TRUE(Field<QRadioButton>(menu, "opt_0")->isChecked());
  Click(menu, "ok");
  EXPECT_EQ(dialogs.LastText(),
            "You can now edit the new mailing template. Using the button 'Insert' you can add fields.");
  const auto note = t->QueryValue("select note_id from Notes where note_subject = 'Funeral thanks' and note_type_id = ?",
                                  {templateType});
  ASSERT_TRUE(note.has_value());
  Screen* notes = LoadedScreen(screen::kNotes);
  ASSERT_NE(notes, nullptr);
  // The notepad opens on the new note, addressed as "*" followed by its id.
  EXPECT_EQ(notes->OpeningText(), "*" + note->toString());
  // The menu offers the new template at once, without choosing anything for the user.
  EXPECT_GE(runList->findText("Funeral thanks"), 0);
  EXPECT_GE(Field<QComboBox>(menu, "list_edit")->findText("Funeral thanks"), 0);
  EXPECT_EQ(runList->currentIndex(), -1);
  EXPECT_TRUE(Field<QRadioButton>(menu, "opt_0")->isChecked());

  // The same name again opens that template rather than adding a second one nobody reaches.
  Click(menu, "ok");
  // Pressing ok again with the same name must not add a second note of that subject.
  EXPECT_EQ(t->QueryValue("select count(*) from Notes where note_subject = 'Funeral thanks'")->toInt(), 1);

  QList<FoundRecords> requests;
  // Search requests are captured here instead of opening the search screen. RegisterAllScreens
  // afterwards restores the program's own starter.
  RegisterSearchStarter([&](const FoundRecords& r) { requests << r; });
  menu->Open();
  runList->setCurrentIndex(runList->findText("Parish letter"));
  Field<QRadioButton>(menu, "opt_2")->setChecked(true);
  Click(menu, "ok");
  RegisterSearchStarter({});
  RegisterAllScreens();  // the program's own search again, where there is one
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].kind, SearchKind::kContacts);
  EXPECT_EQ(requests[0].action, FoundAction::kMailing);
  EXPECT_EQ(requests[0].mailingName, "Parish letter");
}

// The envelope follows the contact card: the address in the chosen style on the clipboard,
// e-mail and telephone links handed to the desktop, a letter from the "Letter" template.
TEST_F(MailingScreens, EnvelopeAddressesMailsAndDials) {
  // A contact with a partner, a home and a mobile number, and two e-mail addresses separated only
  // by a space.
  t->RunSql(
      "insert into Contacts (con_type_id, con_fullname, con_initials, con_firstname, con_sex_type_id, "
      "con_part_fullname, con_part_initials, con_part_firstname, con_part_sex_type_id, con_adres1, con_postcode, "
      "con_city, con_telhome, con_telgsm, con_email) values ((select min(type_id) from ContactTypes where type_id > 1), "
      "'Vries, de', 'J.', 'John', (select type_id from SexTypes where type_val = 'Male'), 'Jansen', 'A.', 'Mary', "
      "(select type_id from SexTypes where type_val = 'Female'), 'Kerkstraat 1', '1234 AB', 'Dorp', '010-1234567', "
      "'06 12345678', 'john@example.org mary@example.org')");
  const qint64 id = t->LastInsertId();
  auto* card = qobject_cast<Contacts*>(OpenScreen(screen::kContacts, "*" + QString::number(id)));
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->ShownContactId(), id);
  Click(card, "goto_envelop");
  auto* envelop = ShownWindow<Envelop>("envelop");
  ASSERT_NE(envelop, nullptr);
  QPointer<Envelop> held = envelop;

  // The default style addresses only the main person, and the text ends with a salutation after a
  // blank line.
  EXPECT_EQ(envelop->AddressText(), "Mr. J. de Vries\nKerkstraat 1\n1234 AB Dorp\n\nDear Mr. de Vries");
  EXPECT_EQ(QApplication::clipboard()->text(), envelop->AddressText());
  auto* styles = Field<QListWidget>(envelop, "env_type");
  // Style row 1 adds the partner. Each change of style or of the salutation box copies the new
  // text to the clipboard.
  styles->setCurrentRow(1);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "Mr. J. de Vries and mrs. A. Jansen\nKerkstraat 1\n1234 AB Dorp\n\nDear Mr. de Vries and mrs. Jansen");
  Field<QCheckBox>(envelop, "letter_adr")->setChecked(false);
  // Without the salutation, the blank lines still end the address.
  EXPECT_EQ(QApplication::clipboard()->text(), "Mr. J. de Vries and mrs. A. Jansen\nKerkstraat 1\n1234 AB Dorp\n\n");

  // Two addresses in the e-mail field: both offered, and kept apart by ";" on the card.
  auto* emails = Field<QListWidget>(envelop, "env_email");
  ASSERT_EQ(emails->count(), 2);
  // Opening the envelope rewrote the card's e-mail field with ";" between the two addresses.
  EXPECT_EQ(Field<QLineEdit>(card, "con_email")->text(), "john@example.org;mary@example.org");
  emails->setCurrentRow(1);
  Click(envelop, "send_email");
  ASSERT_EQ(urls.size(), 1);
  EXPECT_EQ(urls[0].toString(QUrl::FullyEncoded), "mailto:mary@example.org");

  auto* phones = Field<QListWidget>(envelop, "env_tel");
  ASSERT_EQ(phones->count(), 2);
  EXPECT_EQ(phones->currentItem()->text(), "010-1234567");
  Click(envelop, "dial");
  ASSERT_EQ(urls.size(), 2);
  // Dashes are dropped from the number in the tel link: "010-1234567" becomes "tel:0101234567".
  EXPECT_EQ(urls[1].toString(QUrl::FullyEncoded), "tel:0101234567");
  EXPECT_TRUE(dialogs.Messages().isEmpty());

  // No program for telephone links: said plainly.
  desktopTakesLinks = false;
  Click(envelop, "dial");
  EXPECT_EQ(dialogs.LastTitle(), "Problem");
  EXPECT_TRUE(dialogs.LastText().startsWith("The dialing has failed.")) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.LastText().contains("telephone program")) << dialogs.LastText().toStdString();
  // A number that is not one never reaches the desktop.
  phones->item(0)->setText("010 1234;phone-context=evil");
  phones->setCurrentRow(0);
  desktopTakesLinks = true;
  const int before = static_cast<int>(urls.size());
  Click(envelop, "dial");
  EXPECT_EQ(urls.size(), before);
  EXPECT_TRUE(dialogs.LastText().contains("The telephone number is not correct.")) << dialogs.LastText().toStdString();

  // A letter: a one-household mailing with the template "Letter".
  Click(envelop, "send_letter");
  EXPECT_EQ(dialogs.LastText(),
            "You first have to create a model letter in Notepad with subject [Letter] and type [Mailing].");
  t->RunSql("insert into Notes (note_type_id, note_subject, note_rtext) values (?, 'Letter', ?)",
            {templateType, QString::fromLatin1(kLetter)});
  Click(envelop, "send_letter");
  Mailing* letter = Mailing::Current();
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->LetterCount(), 1);
  // The letter starts with the filled-in address block from the template's first fields.
  EXPECT_TRUE(letter->Editor()->toPlainText().startsWith("mr de Vries\nKerkstraat 1\n1234 AB Dorp"))
      << letter->Editor()->toPlainText().toStdString();
  Click(envelop, "back");
  // The envelope window may be deleted or merely hidden after "back"; both count.
  EXPECT_TRUE(held.isNull() || !held->isVisible());
}

// Without a stored contact on the card there is nobody to address.
TEST_F(MailingScreens, EnvelopeNeedsAStoredContact) {
  // With no contact to show, the envelope screen does not open and leaves no window.
  EXPECT_EQ(OpenScreen(screen::kEnvelop), nullptr);
  EXPECT_EQ(VisibleWindows("envelop"), 0);
}

}  // namespace

namespace {

// The print dialog's common sheets fill in the counts, and the mailing then prints on their
// measures; another count than the sheet's shares the page out again.
TEST_F(MailingScreens, PrintDialogOffersLabelSheets) {
  ExportDialog dialog("prt_mail");
  Field<QCheckBox>(&dialog, "labels")->setChecked(true);
  auto* sheet = Field<QComboBox>(&dialog, "labels_sheet");
  // Choosing this sheet fills the spin boxes with 3 across and 8 down.
  const int index = sheet->findText("A4, 3 x 8 labels of 70 x 37 mm");
  ASSERT_GT(index, 0);
  sheet->setCurrentIndex(index);
  EXPECT_EQ(Field<QSpinBox>(&dialog, "labels_across")->value(), 3);
  EXPECT_EQ(Field<QSpinBox>(&dialog, "labels_down")->value(), 8);
  Field<QSpinBox>(&dialog, "labels_first")->setValue(24);
  auto* printer = Field<QComboBox>(&dialog, "printer");
  printer->setCurrentIndex(printer->findText("PDF file"));
  dialogs.FileNext(dir.filePath("sheet.pdf"));
  // Next confirms the dialog. The labels result is across, down and start label, in that order.
  dialog.Next();
  ASSERT_TRUE(dialog.Result().labels.has_value());
  EXPECT_EQ(*dialog.Result().labels, (ExportChoice::Labels{3, 8, 24}));
  const auto preset = ChosenLabelPreset(3, 8);
  ASSERT_TRUE(preset.has_value());
  EXPECT_EQ(preset->name, "A4, 3 x 8 labels of 70 x 37 mm");
  // A 2 by 8 grid matches no known sheet, so no preset is found.
  EXPECT_FALSE(ChosenLabelPreset(2, 8).has_value());

  ExportDialog again("prt_mail");
  // A new dialog of the same name comes back with the sheet chosen earlier.
  EXPECT_EQ(Field<QComboBox>(&again, "labels_sheet")->currentIndex(), index);  // remembered
}

}  // namespace
