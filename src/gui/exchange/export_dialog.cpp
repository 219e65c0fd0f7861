/*
 * Builds one of two dialogs from the opening text. For a list export it offers CSV or .xlsx with a
 * file field. For printing it offers a printer list ending in a PDF entry, the orientation, and
 * either label counts for "prt_mail" or a "don't ask" box. Next routes to NextExport or NextPrint,
 * which check the choice, store user settings and accept; otherwise the result stays Back. Ask
 * runs the dialog modally, or calls Next at once when the stored "don't ask" setting lets it
 * confirm itself, while the printer itself is kept in CurrentPrinterChoice.
 */
#include "gui/exchange/export_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/exchange/printer_choice.h"
#include "core/mailing/label_layout.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "gui/framework/framework.h"

namespace vilmara {
namespace {

// User setting keys: kExpState is "1" when a spreadsheet was last chosen, kFile holds the last CSV
// file, and kPrtState is "1" when printing should not ask.
const QString kExpState = QStringLiteral("export.exp_state");
const QString kFile = QStringLiteral("export.file");
const QString kPrtState = QStringLiteral("export.prt_state");
// kPdfRole marks the PDF entry with true, so NextPrint tells it from a real printer even if a
// printer has the same name.
const QString kPdfItem = QStringLiteral("PDF file");
constexpr int kPdfRole = Qt::UserRole + 1;

QString Read(const QString& key) { return UserSetting(UserSettingOp::Read, key); }
void Store(const QString& key, const QString& value) { UserSetting(UserSettingOp::Store, key, value); }

}  // namespace

ExportDialog::ExportDialog(const QString& openingText, QWidget* parent) : QDialog(parent), opening_(openingText) {
  setObjectName(QStringLiteral("export"));
  setModal(true);
  // Printing() reads only opening_, which the initializer has already set, so it can choose the
  // title and the box here.
  setWindowTitle(Printing() ? QStringLiteral("Print") : QStringLiteral("Export of list"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(12);
  // Only one of the two boxes is built; the other box's widgets stay null, which UpdateEnabled,
  // ConfirmsItself and NextPrint check.
  if (Printing()) {
    printerBox_ = new QGroupBox(QStringLiteral("Printer setup"), this);
    printerBox_->setObjectName(QStringLiteral("frame_printer"));
    BuildPrinter(printerBox_);
    layout->addWidget(printerBox_);
  } else {
    exportBox_ = new QGroupBox(QStringLiteral("Export to file"), this);
    exportBox_->setObjectName(QStringLiteral("frame_export"));
    BuildExport(exportBox_);
    layout->addWidget(exportBox_);
  }
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout();
  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("back"));
  back_->setAutoDefault(false);
  next_ = new QPushButton(QStringLiteral("&Next >>"), this);
  next_->setObjectName(QStringLiteral("next"));
  next_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  layout->addLayout(buttons);
  // Back (and Escape, which rejects) leave the result at Back.
  connect(back_, &QPushButton::clicked, this, &QDialog::reject);
  connect(next_, &QPushButton::clicked, this, &ExportDialog::Next);

  // Run once so the placeholder matches the loaded choice, since the toggled signal is connected
  // only after the initial check; when printing it returns at once.
  UpdateEnabled();
  setMinimumWidth(420);
}

void ExportDialog::BuildExport(QWidget* box) {
  csv_ = new QRadioButton(QStringLiteral("&CSV file"), box);
  csv_->setObjectName(QStringLiteral("opt_csv"));
  spreadsheet_ = new QRadioButton(QStringLiteral("To a &spreadsheet (.xlsx)"), box);
  spreadsheet_->setObjectName(QStringLiteral("opt_xls"));
  file_ = new QLineEdit(box);
  file_->setObjectName(QStringLiteral("file"));
  file_->setMinimumWidth(280);
  browse_ = new QToolButton(box);
  browse_->setObjectName(QStringLiteral("browse"));
  browse_->setText(QStringLiteral("..."));
  browse_->setToolTip(QStringLiteral("Please specify a name for this export."));
  file_->setToolTip(browse_->toolTip());

  auto* grid = new QGridLayout(box);
  grid->setColumnMinimumWidth(0, 22);  // the file field sits under its choice
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(8);
  grid->addWidget(csv_, 0, 0, 1, 3);
  grid->addWidget(file_, 1, 1);
  grid->addWidget(browse_, 1, 2);
  grid->addWidget(spreadsheet_, 2, 0, 1, 3);

  // Load: the last choice, and with CSV the last file.
  const bool toSpreadsheet = Read(kExpState) == QLatin1String("1");
  (toSpreadsheet ? spreadsheet_ : csv_)->setChecked(true);
  // A spreadsheet starts with an empty field, so a name from kFile, which holds only CSV names, is
  // offered just with CSV.
  if (!toSpreadsheet) {
    file_->setText(Read(kFile));
    file_->setFocus();
  }
  // Each switch of kind turns csv_ on or off, so this one connection covers both buttons.
  connect(csv_, &QRadioButton::toggled, this, &ExportDialog::UpdateEnabled);
  connect(browse_, &QToolButton::clicked, this, &ExportDialog::Browse);
}

void ExportDialog::BuildPrinter(QWidget* box) {
  printer_ = new QComboBox(box);
  printer_->setObjectName(QStringLiteral("printer"));
  printer_->setMinimumWidth(240);
  // Each printer carries its name as item data, which findData below and NextPrint use; the PDF
  // entry carries none.
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printer_->addItem(name, name);
  printer_->addItem(kPdfItem);
  printer_->setItemData(printer_->count() - 1, true, kPdfRole);

  portrait_ = new QRadioButton(QStringLiteral("&Portrait"), box);
  portrait_->setObjectName(QStringLiteral("opt_portrait"));
  landscape_ = new QRadioButton(QStringLiteral("&Landscape"), box);
  landscape_->setObjectName(QStringLiteral("opt_landscape"));
  auto* orientation = new QHBoxLayout();
  orientation->setSpacing(16);
  orientation->addWidget(portrait_);
  orientation->addWidget(landscape_);
  orientation->addStretch(1);

  auto* form = new QFormLayout(box);
  form->setVerticalSpacing(10);
  form->addRow(QStringLiteral("Printer:"), printer_);
  form->addRow(QStringLiteral("Orientation:"), orientation);

  // The current printer: the one chosen before in this session, else the system's default;
  // without any installed printer, the PDF file.
  const PrinterChoice& choice = CurrentPrinterChoice();
  // Starts on the last entry, the PDF one. If the saved or default name is not listed, it falls
  // back to the first printer when one exists: e.g. with three printers and an unknown name the
  // index becomes 0. With no printers it stays on the PDF entry.
  int current = printer_->count() - 1;
  const QString name = choice.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : choice.printerName;
  if (!choice.toPdf) {
    const int found = printer_->findData(name);
    if (found >= 0) current = found;
    else if (printer_->count() > 1) current = 0;
  }
  printer_->setCurrentIndex(current);
  (choice.landscape ? landscape_ : portrait_)->setChecked(true);

  // Only the mailing print offers labels; other printing gets the don't-ask box instead, so
  // exactly one of labels_ and dontAsk_ is created when printing.
  if (opening_ == QLatin1String("prt_mail")) {
    labels_ = new QCheckBox(QStringLiteral("Print on labels"), box);
    labels_->setObjectName(QStringLiteral("labels"));
    labelCounts_ = new QWidget(box);
    auto* counts = new QFormLayout(labelCounts_);
    counts->setContentsMargins(22, 0, 0, 0);
    counts->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    across_ = new QSpinBox(labelCounts_);
    across_->setObjectName(QStringLiteral("labels_across"));
    // The defaults of 2 across and 8 down make a sheet of 16, matching first_'s starting maximum.
    across_->setRange(1, 10);
    across_->setValue(2);
    down_ = new QSpinBox(labelCounts_);
    down_->setObjectName(QStringLiteral("labels_down"));
    down_->setRange(1, 40);
    down_->setValue(8);
    first_ = new QSpinBox(labelCounts_);
    first_->setObjectName(QStringLiteral("labels_first"));
    first_->setRange(1, 16);
    first_->setValue(1);
    // The common sheets fill in their counts, and the mailing prints on their measures.
    sheet_ = new QComboBox(labelCounts_);
    sheet_->setObjectName(QStringLiteral("labels_sheet"));
    sheet_->addItem(QStringLiteral("Other: share the page out"));
    for (const LabelPreset& preset : LabelPresets()) sheet_->addItem(preset.name);
    // The stored sheet is looked up now but applied only at the end, after the preset handler is
    // connected, so it also fills the counts.
    const int stored = sheet_->findText(Read(QString::fromLatin1(kLabelSheetSetting)));
    counts->addRow(QStringLiteral("Sheet of labels"), sheet_);
    counts->addRow(QStringLiteral("Nr of labels horizontally"), across_);
    counts->addRow(QStringLiteral("Nr of labels vertically"), down_);
    counts->addRow(QStringLiteral("Start at label number"), first_);
    form->addRow(labels_);
    form->addRow(labelCounts_);
    // Hidden until Print on labels is ticked; the toggled signal shows or hides it.
    labelCounts_->setVisible(false);
    connect(labels_, &QCheckBox::toggled, labelCounts_, &QWidget::setVisible);
    // The first label lies on the sheet.
    auto limit = [this] { first_->setMaximum(across_->value() * down_->value()); };
    // E.g. 3 across and 7 down allow a start up to label 21, and QSpinBox pulls a higher start
    // down to the new maximum.
    connect(across_, &QSpinBox::valueChanged, this, limit);
    connect(down_, &QSpinBox::valueChanged, this, limit);
    connect(sheet_, &QComboBox::currentIndexChanged, this, [this] {
      // A name that is not a preset, such as the Other entry, leaves the counts as they were, so
      // switching to Other keeps the last preset's counts.
      if (const auto preset = LabelPresetNamed(sheet_->currentText())) {
        across_->setValue(preset->across);
        down_->setValue(preset->down);
      }
    });
    // Index 0 is the Other entry and -1 means the stored text is not listed; neither is applied,
    // so the defaults stay.
    if (stored > 0) sheet_->setCurrentIndex(stored);
  } else {
    dontAsk_ = new QCheckBox(QStringLiteral("Don't ask me next time"), box);
    dontAsk_->setObjectName(QStringLiteral("prt_state"));
    dontAsk_->setToolTip(QStringLiteral("You can always change this again via Menu - File - Printer setup."));
    // Ticked when the last confirmed print chose not to be asked again.
    dontAsk_->setChecked(Read(kPrtState) == QLatin1String("1"));
    form->addRow(dontAsk_);
  }
}

void ExportDialog::UpdateEnabled() {
  // Only the export box has the file controls.
  if (!csv_) return;
  // Both take a file name; a spreadsheet without one is written to a temporary file and opened.
  // The name of the other kind of file is not carried over.
  const QString file = file_->text().trimmed();
  // E.g. a typed "list.csv" is cleared when switching to spreadsheet, and "list.xlsx" is replaced
  // by the stored CSV file when switching back to CSV.
  if (spreadsheet_->isChecked() && file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) file_->clear();
  if (csv_->isChecked() && file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) file_->setText(Read(kFile));
  file_->setPlaceholderText(spreadsheet_->isChecked() ? QStringLiteral("(empty: open it without saving)") : QString());
}

void ExportDialog::Browse() {
  // The folder of the typed name is passed on only when a name is typed; with an empty field
  // ChooseFile gets no folder.
  const QString folder = QFileInfo(file_->text().trimmed()).absolutePath();
  const QString filter = csv_->isChecked() ? QStringLiteral("CSV files (*.csv);;All files (*)")
                                           : QStringLiteral("Spreadsheets (*.xlsx);;All files (*)");
  const QString file = ChooseFile(1, filter, file_->text().trimmed().isEmpty() ? QString() : folder);
  if (!file.isEmpty()) file_->setText(file);
}

bool ExportDialog::ConfirmsItself() const {
  // Only plain printing can skip the dialog; the mailing print never does, since it has no
  // dontAsk_ box.
  return opening_ == QLatin1String("prt") && dontAsk_ && dontAsk_->isChecked();
}

void ExportDialog::Next() {
  if (Printing()) NextPrint();
  else NextExport();
}

void ExportDialog::NextExport() {
  const QString file = file_->text().trimmed();
  // Only CSV needs a name; an empty spreadsheet name goes through and stays empty in the result.
  if (csv_->isChecked() && file.isEmpty()) {
    ShowMessage(kNote, QStringLiteral("For a CSV file you need to specify a file name."));
    file_->setFocus();
    return;
  }
  if (csv_->isChecked()) {
    result_ = ExportChoice::Csv(file);
    Store(kFile, file);  // the last CSV file is offered again
  } else {
    QString workbook = file;
    // E.g. "report.xls" becomes "report.xlsx" with a note, "report" becomes "report.xlsx"
    // silently, and "report.xlsx" is kept.
    if (workbook.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
      // The old spreadsheet format is not written: the workbook takes the name the user meant,
      // and is told so before anything is written.
      workbook.chop(4);
      workbook += QStringLiteral(".xlsx");
      ShowMessage(kNote,
                  QStringLiteral("Vilmara writes spreadsheets in the .xlsx format. The list is saved as:\r\n\r\n%f"),
                  QDir::toNativeSeparators(workbook));
    } else if (!workbook.isEmpty() && !workbook.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
      workbook += QStringLiteral(".xlsx");
    }
    result_ = ExportChoice::Workbook(workbook);
  }
  // Stored on both branches so the next opening starts with this kind; a spreadsheet leaves kFile
  // unchanged.
  Store(kExpState, csv_->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
  accept();
}

void ExportDialog::NextPrint() {
  PrinterChoice choice;
  // True only on the PDF entry; real printers have no kPdfRole data, which converts to false.
  choice.toPdf = printer_->currentData(kPdfRole).toBool();
  choice.landscape = landscape_->isChecked();
  if (choice.toPdf) {
    const PrinterChoice& before = CurrentPrinterChoice();
    // The folder of the last PDF is offered; before any PDF, ChooseFile gets no folder.
    const QString folder = before.pdfFile.isEmpty() ? QString() : QFileInfo(before.pdfFile).absolutePath();
    choice.pdfFile = ChooseFile(1, QStringLiteral("PDF files (*.pdf)"), folder);
    if (choice.pdfFile.isEmpty()) return;  // no file, no print: the choice stays open
  } else {
    choice.printerName = printer_->currentData().toString();
  }
  // Saved only once a PDF file is chosen, so cancelling the file choice keeps the earlier printer
  // choice; the next opening preselects from this one.
  CurrentPrinterChoice() = choice;

  std::optional<ExportChoice::Labels> labels;
  if (labels_ && labels_->isChecked()) {
    labels = ExportChoice::Labels{across_->value(), down_->value(), first_->value()};
    // Index 0, the Other entry, is stored as an empty text rather than its label.
    Store(QString::fromLatin1(kLabelSheetSetting), sheet_->currentIndex() > 0 ? sheet_->currentText() : QString());
  }
  result_ = ExportChoice::Print(labels);
  // Saved on each confirmed plain print; ConfirmsItself reads it through kPrtState at the next
  // opening.
  if (dontAsk_) Store(kPrtState, dontAsk_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  accept();
}

ExportChoice ExportDialog::Ask(const QString& openingText, QWidget* parent) {
  ExportDialog dialog(openingText, parent);
  // Next runs without showing anything; with PDF saved it still asks for a file, and refusing it
  // leaves the result at Back.
  if (dialog.ConfirmsItself()) {
    dialog.Next();
    return dialog.Result();
  }
  dialog.adjustSize();
  // exec returns once Next accepts or Back or Escape rejects; Next has set the result before
  // accepting.
  dialog.exec();
  return dialog.Result();
}

}  // namespace vilmara
