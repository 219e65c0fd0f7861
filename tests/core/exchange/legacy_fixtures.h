#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The real old files of tests/fixtures/legacy, and damaged copies of them.
namespace vilmara::testing {

inline QString LegacyFixture(const char* name) {
  return QStringLiteral(VILMARA_FIXTURES "/legacy/") + QString::fromLatin1(name);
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
