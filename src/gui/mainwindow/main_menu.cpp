#include "gui/mainwindow/main_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/foundation/app_paths.h"
#include "core/foundation/clock.h"
#include "core/foundation/dates.h"
#include "core/foundation/database.h"
#include "gui/foundation/app_control.h"

namespace vilmara {

MainMenu::MainMenu(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainmenu"));
  SetClosingFlag(0);
  const QDate today = Today();
  setWindowTitle(QStringLiteral("Vilmara - %1 %2 (week %3)")
                     .arg(EnglishDayLong(today.dayOfWeek()), DisplayDate(today))
                     .arg(SundayWeekNumber(today)));

  auto* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(40, 32, 40, 32);
  auto* title = new QLabel(QStringLiteral("Vilmara"), central);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 2.2);
  big.setBold(true);
  title->setFont(big);
  auto* info = new QLabel(QStringLiteral("Welcome. Your database is ready."), central);
  info->setWordWrap(true);
  layout->addWidget(title);
  layout->addWidget(info);
  layout->addStretch();
  setCentralWidget(central);
  if (HasCurrentDatabase())
    statusBar()->showMessage(QDir::toNativeSeparators(CurrentDatabase().Path()));
  resize(720, 480);
}

void MainMenu::closeEvent(QCloseEvent* event) {
  if (ClosingFlag() == 1 || ConfirmExit()) {
    event->accept();
    // Open record screens are closed without being asked to save.
    SetClosingFlag(1);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != this && window->isVisible()) window->close();
    QApplication::quit();
  } else {
    event->ignore();
  }
}

}  // namespace vilmara
