/*
 * Runs the whole program on a folder holding an old-format file and checks the conversion from
 * outside. A zero-interval timer runs inside RunProgram's event loop: it records each new value of
 * the start window's progress bar and closes the main menu as soon as it appears, which lets
 * RunProgram return. FlowDialogs answers the conversion offer and the exit question. Afterwards
 * the converted file is opened read-only to check its contacts and version, and the log is checked
 * for per-table row counts.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/base/version.h"
#include "gui/mainwindow/program.h"
#include "../../core/exchange/old_vilmara_files.h"
#include "scripted_dialogs.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {
// Only visible top-level windows match; a hidden window with the same name is ignored.
QWidget* FindWindow(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}
}  // namespace

// Vilmara started on a folder that holds an old parish: it offers the conversion, shows its
// progress in the start window, and opens the converted data.
TEST(OldDatabaseProgram, StartingOnAnOldDatabaseConvertsItWithAProgressBar) {
  QTemporaryDir dir;
  WriteJetFile(dir.filePath("vilmara.dat"), OldFormatTables());
  FlowDialogs dialogs;  // Yes to the conversion, and to the exit at the end
  std::vector<int> shown;
  QTimer watch;
  // Fires on each pass of the event loop. A value is appended only when it differs from the last
  // one, so the list holds the distinct steps in order.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* start = FindWindow("starting"))
      if (auto* bar = start->findChild<QProgressBar*>("progress"); bar && bar->isVisible())
        if (shown.empty() || shown.back() != bar->value()) shown.push_back(bar->value());
    if (QWidget* main = FindWindow("mainmenu")) main->close();
  });
  watch.start(0);
  const int status = RunProgram(*qApp, dir.path());
  watch.stop();
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(dialogs.Messages().isEmpty());
  EXPECT_TRUE(dialogs.Messages()[0].text.contains("was made by an earlier version of Vilmara"));
  EXPECT_TRUE(dialogs.Texts().join("\n").contains("The old database was converted."))
      << dialogs.Texts().join("\n").toStdString();
  // Two or more distinct values show that the bar moved during the conversion.
  EXPECT_GE(shown.size(), 2u);
  // The old file is kept beside the new one under this name.
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("vilmara-old.mdb")));
  auto db = Database::Open(dir.filePath("vilmara.dat"), Database::Mode::ReadOnly, "Settings");
  EXPECT_EQ(db->QueryList("select con_id from Contacts order by con_id"), "10;11;12");
  EXPECT_EQ(db->QueryValue("select type_val from Settings where type_id = 14")->toString(), VersionCaption());
  db->Close();
  QFile log(dir.filePath("vilmara.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // Each table's rows are compared in the log; the absence of "First installation" shows that the
  // data was converted, not created anew.
  EXPECT_TRUE(text.contains("Contacts: 3 rows in the old file, 3 in the new one")) << text.toStdString();
  EXPECT_FALSE(text.contains("First installation"));
}
