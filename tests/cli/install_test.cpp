// An installed Vilmara must read old files without its build folder: the reader child program
// is installed beside it, and the program finds it there.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "legacy_fixtures.h"
#include "test_paths.h"

namespace vilmara {
namespace {

// Installs the build into a temporary prefix with cmake --install. It then runs the installed
// vilmara --legacy-info on an old file and expects the file's 850 household rows. The waits allow
// 120 and 60 seconds; a timeout makes waitForFinished return false, and the test stops there.
TEST(Install, InstalledProgramReadsAnOldFile) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  QProcess install;
  install.start(test::CMakeCommand(), {"--install", test::BuildDir(), "--prefix", prefix.path()});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

  const QString bin = QDir(prefix.path()).filePath(QStringLiteral("bin"));
  EXPECT_TRUE(QFileInfo(QDir(prefix.path()).filePath(QStringLiteral("lib/vilmara/vilmara-mdb-reader"))).isExecutable());

  QTemporaryDir data;
  const QString file = testing::LegacyParishFile(data);
  QProcess vilmara;
  // Copying the system environment keeps the rest of it; only VILMARA_HOME is added, pointing at
  // the data folder.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VILMARA_HOME"), data.path());
  vilmara.setProcessEnvironment(env);
  // The child runs in the data folder, so no path relative to the build folder is at hand.
  vilmara.setWorkingDirectory(data.path());
  vilmara.start(QDir(bin).filePath(QStringLiteral("vilmara")), {"--legacy-info", file});
  ASSERT_TRUE(vilmara.waitForFinished(60000));
  const QString out = QString::fromUtf8(vilmara.readAllStandardOutput());
  EXPECT_EQ(vilmara.exitCode(), 0) << vilmara.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Households: 850 rows"))) << out.toStdString();
}

}  // namespace
}  // namespace vilmara
