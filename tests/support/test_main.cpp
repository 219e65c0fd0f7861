// The main of every test program: a QApplication on the offscreen platform, and a private
// folder for everything a test could otherwise write into the user's own settings.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "gui/framework/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
  qunsetenv("VILMARA_HOME");
  vilmara::Application app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vilmara"));
  QApplication::setApplicationName(QStringLiteral("Vilmara"));
  vilmara::SetUserSettingsFile(home.path() + QStringLiteral("/user-settings.ini"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
