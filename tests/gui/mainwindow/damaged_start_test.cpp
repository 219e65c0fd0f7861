#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

#include "core/db/database.h"
#include "core/sample/sample_parish.h"
#include "gui/mainwindow/program.h"
#include "screen_driving.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace vilmara;
using namespace vilmara::testing;

namespace {


// The ways a file gets damaged on a disk or in a copy: a page overwritten, a few bytes of a
// page changed, the cells of an index page lost, the end cut off.
QByteArray Damaged(const QByteArray& sound, int pageSize, int variant, std::mt19937& random) {
  QByteArray bytes = sound;
  const int pages = static_cast<int>(bytes.size() / pageSize);
  const auto somePage = [&] { return 1 + static_cast<int>(random() % static_cast<unsigned>(pages - 1)); };
  switch (variant % 4) {
    case 0:
      bytes.replace(qsizetype(somePage()) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
      break;
    case 1: {
      const qsizetype page = qsizetype(somePage()) * pageSize;
      for (int i = 0; i < 8; ++i) bytes[page + 8 + static_cast<qsizetype>(random() % (pageSize - 8))] = char(random());
      break;
    }
    case 2: {
      std::vector<qsizetype> leaves;
      for (qsizetype page = pageSize; page + pageSize <= bytes.size(); page += pageSize)
        if (static_cast<unsigned char>(bytes[page]) == 0x0a && static_cast<unsigned char>(bytes[page + 4]) > 20)
          leaves.push_back(page);
      if (leaves.empty()) break;
      bytes.replace(leaves[random() % leaves.size()] + pageSize / 2, 200, QByteArray(200, '\0'));
      break;
    }
    default:
      bytes.truncate(qsizetype(pageSize) * (pages / 2 + static_cast<int>(random() % static_cast<unsigned>(pages / 2))));
      break;
  }
  return bytes;
}

}  // namespace

// Damaged files that --check rejects, started as a user starts them: each must be caught
// before start-up writes anything into it, either when it is opened or by the check of
// start-up, and the user hears of it. Files in WAL mode, as the program leaves them, and in
// rollback mode, as a backup, a restored file or a copy from a network folder are: opening
// one of those for writing would switch its mode, and write its header.
TEST(DamagedStart, EveryDamageThatCheckFindsIsCaughtBeforeAnyWrite) {
  QTemporaryDir source;
  const QString soundPath = source.path() + "/vilmara.dat";
  SampleOptions options;
  options.baseDate = QDate(2026, 5, 1);
  CreateSampleDatabase(soundPath, options);
  const QByteArray rollback = ReadFile(soundPath);  // a new file keeps the rollback journal
  int pageSize = 0;
  {
    auto db = Database::Open(soundPath);  // as after its first start: in WAL mode
    pageSize = db->QueryValue("pragma page_size")->toInt();
  }
  const QByteArray wal = ReadFile(soundPath);
  ASSERT_EQ(rollback[18], 1);
  ASSERT_EQ(wal[18], 2);
  std::mt19937 random(2026);
  int started = 0;
  int caught = 0;
  int byTheCheck = 0;  // opened, showed the main window, and were caught by the start-up check
  for (int variant = 0; variant < 36; ++variant) {
    const bool inWal = variant < 24;
    QTemporaryDir app;
    const QString path = app.path() + "/vilmara.dat";
    const QByteArray bytes = Damaged(inWal ? wal : rollback, pageSize, variant, random);
    WriteFile(path, bytes);
    if (RunTool({"--check", "--database", path}).status == 0) continue;  // not damage that --check finds
    ++started;
    FlowDialogs dialogs;
    QObject guard;  // ends the watch with this round, also when the program never ran its loop
    bool mainShown = false;
    std::function<void(int)> watch = [&](int left) {
      QTimer::singleShot(20, &guard, [&, left] {
        bool told = false;
        for (const auto& shown : dialogs.Messages())
          if (!shown.text.startsWith("The last time you made a backup")) told = true;
        mainShown = mainShown || ShownWindow("mainmenu") != nullptr;
        if (!told && left > 0) return watch(left - 1);
        if (QWidget* main = ShownWindow("mainmenu")) main->close();
      });
    };
    watch(1000);
    RunProgram(*qApp, app.path());
    bool told = false;  // a message of its own, not the backup reminder or the exit question
    for (const auto& shown : dialogs.Messages())
      if (!shown.text.startsWith("The last time you made a backup") && !shown.text.startsWith("Are you sure")) told = true;
    const bool untouched = ReadFile(path) == bytes;
    if (told && untouched) ++caught;
    if (told && untouched && mainShown) ++byTheCheck;
    EXPECT_TRUE(told) << "variant " << variant << ": " << dialogs.LastText().toStdString();
    EXPECT_TRUE(untouched) << "variant " << variant << (inWal ? " (WAL)" : " (rollback)") << " was written to";
  }
  std::printf("[damaged starts] %d damaged files started, %d caught before any write (%d of them opened normally "
              "and were caught by the start-up check)\n",
              started, caught, byTheCheck);
  EXPECT_GT(started, 15);
}
