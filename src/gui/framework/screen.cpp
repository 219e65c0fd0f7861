#include "gui/framework/screen.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

#include "gui/framework/help_window.h"

namespace vilmara {

Screen::Screen(const QString& name, const QString& helpSubject, QWidget* parent)
    : QWidget(parent, Qt::Window), helpSubject_(helpSubject) {
  setObjectName(name);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &Screen::Help);
}

void Screen::keyPressEvent(QKeyEvent* event) {
  // Escape is Back only when it reaches the window: an open drop-down list, an editor in a
  // grid or a completer takes the key first and keeps it. A shortcut would fire before them.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    EscapePressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString Screen::OpeningPart(int index) const {
  return (openingText_ + QStringLiteral(";;")).split(QLatin1Char(';')).value(index);
}

void Screen::Back() {
  if (StaysLoaded()) hide();
  else close();
}

void Screen::Help() { ShowHelp(helpSubject_); }

}  // namespace vilmara
