#include "gui/exchange/export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "core/exchange/printer_choice.h"
#include "core/records/settings.h"
#include "gui/framework/widget_dialogs.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "snapshot.h"

using namespace vilmara;
using vilmara::testing::Field;
using vilmara::testing::SaveSnapshot;
using vilmara::testing::ScriptedDialogs;

namespace {

QString Key(const char* suffix) { return UserSetting(UserSettingOp::Read, QStringLiteral("export.") + suffix); }
void SetKey(const char* suffix, const QString& value) {
  UserSetting(UserSettingOp::Store, QStringLiteral("export.") + suffix, value);
}

class ExportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* key : {"exp_state", "file", "prt_state"})
      UserSetting(UserSettingOp::Delete, QStringLiteral("export.") + key);
    CurrentPrinterChoice() = PrinterChoice{};
  }

  // Clicks near the left end: a check box or choice takes clicks on its box and text only.
  static void Click(QWidget* dialog, const char* name) {
    QAbstractButton* button = Field<QAbstractButton>(dialog, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  static void ChoosePdf(QWidget* dialog) {
    auto* printer = Field<QComboBox>(dialog, "printer");
    printer->setCurrentIndex(printer->findText("PDF file"));
    ASSERT_EQ(printer->currentText(), "PDF file");
  }
  // Runs the real dialog through the dialog interface; `act` works on it once it is shown.
  // Answers the choice and whether a dialog was shown at all.
  static ExportChoice Run(const QString& openingText, std::function<void(QWidget*)> act, bool* shown = nullptr) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      seen = true;
      act(dialog);
      if (dialog->isVisible()) dialog->close();  // never leave a test blocked
    });
    WidgetDialogs real;
    const ExportChoice result = real.ChooseExport(openingText);
    QApplication::processEvents();
    if (shown) *shown = seen;
    return result;
  }

  ScriptedDialogs dialogs;
  QTemporaryDir dir;
};

TEST_F(ExportDialogTest, PrintingConfirmsItselfWhenNotToBeAsked) {
  SetKey("prt_state", "1");
  // The PDF file is asked for every time, or a second print would overwrite the first unasked.
  CurrentPrinterChoice() = PrinterChoice{true, {}, dir.filePath("old.pdf"), true};
  dialogs.FileNext(dir.filePath("new.pdf"));
  bool shown = true;
  EXPECT_EQ(Run("prt", [](QWidget*) {}, &shown), ExportChoice::Print());
  EXPECT_FALSE(shown);
  EXPECT_EQ(CurrentPrinterChoice().pdfFile, dir.filePath("new.pdf"));
  EXPECT_TRUE(CurrentPrinterChoice().landscape);
  EXPECT_EQ(Run("prt", [](QWidget*) {}, &shown), ExportChoice());  // no file name: back

  // A mailing shows its labels instead, and always asks.
  ExportDialog mail("prt_mail");
  EXPECT_FALSE(mail.ConfirmsItself());
  EXPECT_EQ(mail.findChild<QCheckBox*>("prt_state"), nullptr);
}

TEST_F(ExportDialogTest, ListExportStoresItsChoiceOnly) {
  SetKey("file", dir.filePath("last.csv"));
  {
    ExportDialog export_("");
    export_.show();
    EXPECT_EQ(export_.windowTitle(), "Export of list");
    EXPECT_TRUE(Field<QRadioButton>(&export_, "opt_csv")->isChecked());
    EXPECT_EQ(Field<QLineEdit>(&export_, "file")->text(), dir.filePath("last.csv"));
    EXPECT_EQ(Field<QRadioButton>(&export_, "opt_xls")->text(), "To a &spreadsheet (.xlsx)");
    SaveSnapshot(&export_, "export_csv");

    // The spreadsheet takes a file name of its own; the CSV file's is not carried over, and
    // without one the workbook is only opened.
    Click(&export_, "opt_xls");
    EXPECT_TRUE(Field<QLineEdit>(&export_, "file")->isEnabled());
    EXPECT_TRUE(Field<QToolButton>(&export_, "browse")->isEnabled());
    EXPECT_EQ(Field<QLineEdit>(&export_, "file")->text(), "");
    Click(&export_, "next");
    EXPECT_EQ(export_.Result(), ExportChoice::Workbook());
    EXPECT_FALSE(export_.isVisible());
  }
  {
    ExportDialog named("");
    named.show();
    dialogs.FileNext(dir.filePath("actions"));
    Click(&named, "browse");
    Click(&named, "next");
    EXPECT_EQ(named.Result(), ExportChoice::Workbook(dir.filePath("actions.xlsx")));
  }
  EXPECT_EQ(Key("exp_state"), "1");
  EXPECT_EQ(Key("file"), dir.filePath("last.csv"));
  EXPECT_EQ(Key("prt_state"), "");
  EXPECT_EQ(dialogs.Texts(), QStringList{""});  // the save dialog only

  // Next time the spreadsheet is chosen and the file field stays empty.
  ExportDialog again("");
  EXPECT_TRUE(Field<QRadioButton>(&again, "opt_xls")->isChecked());
  EXPECT_TRUE(Field<QLineEdit>(&again, "file")->text().isEmpty());
}

TEST_F(ExportDialogTest, CsvNeedsAFileName) {
  SetKey("exp_state", "0");
  ExportDialog export_("");
  export_.show();
  auto* file = Field<QLineEdit>(&export_, "file");
  file->setText("   ");
  Click(&export_, "next");
  EXPECT_EQ(dialogs.LastTitle(), "Note");
  EXPECT_EQ(dialogs.LastText(), "For a CSV file you need to specify a file name.");
  EXPECT_TRUE(export_.isVisible());
  EXPECT_FALSE(export_.Result().Chosen());
  EXPECT_EQ(Key("file"), "");

  // The browse button fills the field through the save dialog.
  dialogs.FileNext(dir.filePath("actions.csv"));
  Click(&export_, "browse");
  EXPECT_EQ(file->text(), dir.filePath("actions.csv"));
  Click(&export_, "next");
  EXPECT_EQ(export_.Result(), ExportChoice::Csv(dir.filePath("actions.csv")));
  EXPECT_EQ(Key("exp_state"), "0");
  EXPECT_EQ(Key("file"), dir.filePath("actions.csv"));
  EXPECT_EQ(Key("prt_state"), "");
}

TEST_F(ExportDialogTest, PrintingStoresOnlyItsOwnKey) {
  ExportDialog print("prt");
  print.show();
  EXPECT_EQ(print.windowTitle(), "Print");
  EXPECT_TRUE(Field<QRadioButton>(&print, "opt_portrait")->isChecked());
  EXPECT_EQ(Field<QCheckBox>(&print, "prt_state")->toolTip(),
            "You can always change this again via Menu - File - Printer setup.");
  SaveSnapshot(&print, "export_print");

  ChoosePdf(&print);
  Click(&print, "opt_landscape");
  Click(&print, "prt_state");
  Click(&print, "next");  // the file dialog is given up: nothing chosen, the dialog stays
  EXPECT_TRUE(print.isVisible());
  EXPECT_FALSE(print.Result().Chosen());
  EXPECT_FALSE(CurrentPrinterChoice().toPdf);
  EXPECT_EQ(Key("prt_state"), "");

  dialogs.FileNext(dir.filePath("list.pdf"));
  Click(&print, "next");
  EXPECT_EQ(print.Result(), ExportChoice::Print());
  EXPECT_FALSE(print.isVisible());
  EXPECT_TRUE(CurrentPrinterChoice().toPdf);
  EXPECT_EQ(CurrentPrinterChoice().pdfFile, dir.filePath("list.pdf"));
  EXPECT_TRUE(CurrentPrinterChoice().landscape);
  EXPECT_EQ(Key("prt_state"), "1");
  EXPECT_EQ(Key("exp_state"), "");
  EXPECT_EQ(Key("file"), "");

  // The next print dialog starts from this choice.
  ExportDialog next("prt_mail");
  EXPECT_EQ(Field<QComboBox>(&next, "printer")->currentText(), "PDF file");
  EXPECT_TRUE(Field<QRadioButton>(&next, "opt_landscape")->isChecked());
}

TEST_F(ExportDialogTest, MailingAsksForLabels) {
  using Labels = ExportChoice::Labels;
  const struct {
    bool labels;
    int across, down, first;
    std::optional<Labels> result;
  } cases[] = {
      {false, 3, 7, 5, std::nullopt},
      {true, 2, 8, 1, Labels{2, 8, 1}},  // the defaults
      {true, 3, 7, 5, Labels{3, 7, 5}},
      {true, 2, 2, 9, Labels{2, 2, 4}},  // the first label lies on the sheet
  };
  for (const auto& c : cases) {
    ExportDialog mail("prt_mail");
    mail.show();
    auto* labels = Field<QCheckBox>(&mail, "labels");
    auto* across = Field<QSpinBox>(&mail, "labels_across");
    EXPECT_FALSE(across->isVisible());
    if (c.labels) {
      Click(&mail, "labels");
      EXPECT_TRUE(across->isVisible());
      if (c.result != Labels{2, 8, 1}) {
        across->setValue(c.across);
        Field<QSpinBox>(&mail, "labels_down")->setValue(c.down);
        Field<QSpinBox>(&mail, "labels_first")->setValue(c.first);
      }
      if (c.first == 5) SaveSnapshot(&mail, "export_labels");
    }
    EXPECT_EQ(labels->isChecked(), c.labels);
    ChoosePdf(&mail);
    dialogs.FileNext(dir.filePath("letters.pdf"));
    Click(&mail, "next");
    EXPECT_EQ(mail.Result(), ExportChoice::Print(c.result));
  }
  EXPECT_EQ(Key("prt_state"), "");
}

TEST_F(ExportDialogTest, BackChoosesNothing) {
  bool shown = false;
  EXPECT_EQ(Run("", [](QWidget* d) { Click(d, "back"); }, &shown), ExportChoice());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Run("prt", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, &shown), ExportChoice());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Run("prt_mail", [](QWidget* d) { Click(d, "back"); }), ExportChoice());
  for (const char* key : {"exp_state", "file", "prt_state"}) EXPECT_EQ(Key(key), "") << key;

  // Confirmed through the same interface.
  EXPECT_EQ(Run("", [](QWidget* d) { Click(d, "opt_xls"); Click(d, "next"); }), ExportChoice::Workbook());
}

// A name in the old spreadsheet format becomes the .xlsx workbook of the same name, and the
// user is told which file it is; any other name only gains the suffix.
TEST_F(ExportDialogTest, AnXlsNameBecomesItsXlsxAndSaysSo) {
  const struct {
    QString typed;
    QString written;
    bool said;
  } cases[] = {
      {dir.filePath("members.xls"), dir.filePath("members.xlsx"), true},
      {dir.filePath("members.XLS"), dir.filePath("members.xlsx"), true},
      {dir.filePath("members.xlsx"), dir.filePath("members.xlsx"), false},
      {dir.filePath("members"), dir.filePath("members.xlsx"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    dialogs.Clear();
    const ExportChoice choice = Run("", [&](QWidget* d) {
      Click(d, "opt_xls");
      Field<QLineEdit>(d, "file")->setText(c.typed);
      Click(d, "next");
    });
    EXPECT_EQ(choice, ExportChoice::Workbook(c.written));
    if (c.said) {
      EXPECT_EQ(dialogs.LastText(), "Vilmara writes spreadsheets in the .xlsx format. The list is saved as:\r\n\r\n" +
                                        QDir::toNativeSeparators(c.written));
    } else {
      EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.LastText().toStdString();
    }
  }
}

TEST_F(ExportDialogTest, AFileNameKeepsItsSeparators) {
  // Whatever a file name holds arrives whole: before, the parts of the answer were joined by ";".
  for (const QString& name : {QStringLiteral("ok;xls;notes.csv"), QStringLiteral("a;b;c"), QStringLiteral(";")}) {
    const QString file = dir.filePath(name);
    for (const char* kind : {"opt_csv", "opt_xls"}) {
      const ExportChoice choice = Run("", [&](QWidget* d) {
        Click(d, kind);
        Field<QLineEdit>(d, "file")->setText(file);
        Click(d, "next");
      });
      const bool csv = QLatin1String(kind) == QLatin1String("opt_csv");
      EXPECT_EQ(choice, csv ? ExportChoice::Csv(file) : ExportChoice::Workbook(file + ".xlsx")) << kind;
    }
  }
}

}  // namespace
