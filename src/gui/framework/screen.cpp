#include "gui/framework/screen.h"

#include <QKeySequence>
#include <QShortcut>

#include "gui/framework/help_window.h"

namespace vilmara {

Screen::Screen(const QString& name, const QString& helpSubject, QWidget* parent)
    : QWidget(parent, Qt::Window), helpSubject_(helpSubject) {
  setObjectName(name);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &Screen::Help);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &Screen::Back);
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
