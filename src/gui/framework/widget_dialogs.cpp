/*
 * Implements the Dialogs interface with modal Qt widgets, each owned by the active window. Message
 * boxes map the Icon and Buttons choices onto QMessageBox. The text, secret, notes and pick
 * dialogs write into the caller's pointer only when the user confirms, and leave it as it was
 * otherwise. The export choice is handed to ExportDialog with the same owner.
 */
#include "gui/framework/widget_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "gui/exchange/export_dialog.h"
#include "gui/framework/icons.h"

namespace vilmara {
namespace {
// When no window is active this is null, and Qt then shows the dialog without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// The program writes CR LF as the old texts did; a message box wants plain line breaks.
QString Lines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

Dialogs::Answer WidgetDialogs::Box(Icon icon, const QString& title, const QString& text, Buttons buttons) {
  // The style takes the box's picture from the icon theme once one is chosen; the wrong
  // password is asked before anything else has chosen it.
  PrepareIconTheme();
  QMessageBox box(Owner());
  box.setWindowTitle(title);
  box.setText(Lines(text));
  switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
  }
  // Any Buttons value other than Ok shows Yes and No, and Escape or closing the box answers No.
  // YesNoDefaultNo puts the default on No; every other Yes/No kind puts it on Yes.
  if (buttons != Buttons::Ok) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(buttons == Buttons::YesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int result = box.exec();
  // With only Ok shown, the result of exec is not looked at, so closing the box also counts as Ok.
  if (buttons == Buttons::Ok) return Answer::Ok;
  return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString WidgetDialogs::OpenFileName(const QString& title, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(Owner(), title, folder, filter);
}

QString WidgetDialogs::SaveFileName(const QString& title, const QString& folder, const QString& filter) {
  // The program asks its own overwrite question.
  return QFileDialog::getSaveFileName(Owner(), title, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

bool WidgetDialogs::InputText(const QString& title, const QString& label, QString* value) {
  bool ok = false;
  // The field starts with *value, so the user edits the current text; Cancel leaves *value
  // untouched.
  const QString text = QInputDialog::getText(Owner(), title, label, QLineEdit::Normal, *value, &ok);
  if (ok) *value = text;
  return ok;
}

bool WidgetDialogs::InputSecret(const QString& title, const QString& label, QString* value) {
  bool ok = false;
  // The box always starts empty, whatever *value holds, and the typed text is masked.
  const QString text = QInputDialog::getText(Owner(), title, label, QLineEdit::Password, QString(), &ok);
  if (ok) *value = text;
  return ok;
}

bool WidgetDialogs::EditNotes(const QString& title, QString* text) {
  QDialog dialog(Owner());
  dialog.setObjectName(QStringLiteral("notes_viewer"));
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* editor = new QPlainTextEdit(&dialog);
  editor->setPlainText(*text);
  layout->addWidget(editor);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 460);
  // Cancel or closing the window leaves *text as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  *text = editor->toPlainText();
  return true;
}

Dialogs::PickAnswer WidgetDialogs::PickValue(const QString& caption, const QString& label, const QStringList& values,
                                             QString* chosen) {
  QDialog dialog(Owner());
  dialog.setObjectName(QStringLiteral("show_list"));
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(label, &dialog);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* list = new QListWidget(&dialog);
  list->addItems(values);
  if (!values.isEmpty()) list->setCurrentRow(0);
  layout->addWidget(list);
  auto* row = new QHBoxLayout();
  auto* add = new QPushButton(QStringLiteral("&Add"), &dialog);
  add->setToolTip(QStringLiteral("Add the selected value to the field."));
  auto* replace = new QPushButton(QStringLiteral("&Replace"), &dialog);
  replace->setToolTip(QStringLiteral("Replace the current contents of the field by the selected value."));
  auto* back = new QPushButton(QStringLiteral("&Back"), &dialog);
  back->setToolTip(QStringLiteral("Back to the previous screen."));
  row->addStretch(1);
  row->addWidget(add);
  row->addWidget(replace);
  row->addWidget(back);
  layout->addLayout(row);
  // The lambdas below capture by reference. This holds only because exec runs, and ends, inside
  // this function.
  PickAnswer answer = PickAnswer::Back;
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] { answer = PickAnswer::Add; dialog.accept(); });
  QObject::connect(replace, &QPushButton::clicked, &dialog, [&] { answer = PickAnswer::Replace; dialog.accept(); });
  QObject::connect(back, &QPushButton::clicked, &dialog, [&] { answer = PickAnswer::Back; dialog.accept(); });
  // itemActivated comes with a double click or with Enter on an item, and both count as Add.
  QObject::connect(list, &QListWidget::itemActivated, &dialog, [&] { answer = PickAnswer::Add; dialog.accept(); });
  add->setDefault(true);
  dialog.resize(360, 420);
  // Escape (or closing the window) gives up: it leaves the field as it was. Enter and a double
  // click add the selected value.
  if (dialog.exec() != QDialog::Accepted) return PickAnswer::Back;
  // With an empty list nothing is selected, so even Add or Replace ends as Back and *chosen is
  // untouched. The Back button does write the selected value into *chosen, but it answers Back.
  if (!list->currentItem()) return PickAnswer::Back;
  *chosen = list->currentItem()->text();
  return answer;
}

ExportChoice WidgetDialogs::ChooseExport(const QString& openingText) {
  return ExportDialog::Ask(openingText, Owner());
}

}  // namespace vilmara
