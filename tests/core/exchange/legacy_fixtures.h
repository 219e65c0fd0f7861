#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Old files written by other programs, and damaged copies of them. They are not part of the
// repository: the tests find them in the folder named by VILMARA_LEGACY_FILES.
namespace vilmara::testing {

inline QString LegacyFixture(const char* name) {
  return QDir(qEnvironmentVariable("VILMARA_LEGACY_FILES")).filePath(QString::fromLatin1(name));
}

inline bool HasLegacyFixtures() {
  return qEnvironmentVariableIsSet("VILMARA_LEGACY_FILES") && QFile::exists(LegacyFixture("nwind.mdb")) &&
         QFile::exists(LegacyFixture("ASampleDatabase.accdb"));
}

// A copy of the fixture in `dir`, cut to `fraction` of its length.
inline QString TruncatedCopy(const QTemporaryDir& dir, const char* name, double fraction) {
  const QString copy = dir.filePath(QString::fromLatin1(name));
  QFile::copy(LegacyFixture(name), copy);
  QFile file(copy);
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.resize(static_cast<qint64>(file.size() * fraction));
  return copy;
}

}  // namespace vilmara::testing

// For a test that reads the old files: skipped, saying why, when they are not at hand.
#define SKIP_WITHOUT_LEGACY_FILES()                                                           \
  do {                                                                                        \
    if (!::vilmara::testing::HasLegacyFixtures()) {                                           \
      GTEST_SKIP() << "the old Access files are not at hand (set VILMARA_LEGACY_FILES to their " \
                      "folder)";                                                              \
    }                                                                                         \
  } while (false)
