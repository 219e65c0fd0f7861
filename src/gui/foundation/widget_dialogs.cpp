/*
 * Implements the program's dialog calls with Qt widgets, each owned by the window that is active
 * at the time. Box maps the program's icon and button choices onto a QMessageBox and turns the
 * result into an Answer. The file choosers and the text prompt wrap the static Qt dialogs.
 */
#include "gui/foundation/widget_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vilmara {
namespace {
// This is nullptr when no window of the program is active, and the dialog then has no parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// The program writes CR LF as the old texts did; a message box wants plain line breaks.
QString Lines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

Dialogs::Answer WidgetDialogs::Box(Icon icon, const QString& title, const QString& text, Buttons buttons) {
  QMessageBox box(Owner());
  box.setWindowTitle(title);
  box.setText(Lines(text));
  switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (buttons == Buttons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Yes is the default for Enter. Escape maps to No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int result = box.exec();
  // A box with only OK always answers Ok, however it was closed.
  if (buttons == Buttons::Ok) return Answer::Ok;
  // Any result other than Yes counts as No.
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
  const QString text = QInputDialog::getText(Owner(), title, label, QLineEdit::Normal, *value, &ok);
  // On cancel the caller's value is left untouched, and false is returned.
  if (ok) *value = text;
  return ok;
}

}  // namespace vilmara
