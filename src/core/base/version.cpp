/*
 * Turns the build's version macro into a three-part caption and compares dotted version texts
 * numerically, part by part.
 */
#include "core/base/version.h"

#include <QStringList>

namespace vilmara {

QString VersionCaption() {
  const QStringList parts = QStringLiteral(VILMARA_VERSION).split(QLatin1Char('.'));
  QStringList out;
  // This always gives exactly three parts: "2.05" becomes "2.5.0", a fourth part is dropped, and a
  // non-numeric part becomes 0 through toInt.
  for (int i = 0; i < 3; ++i) out << QString::number(i < parts.size() ? parts[i].toInt() : 0);
  return out.join(QLatin1Char('.'));
}

int CompareVersions(const QString& a, const QString& b) {
  const QStringList pa = a.trimmed().split(QLatin1Char('.'));
  const QStringList pb = b.trimmed().split(QLatin1Char('.'));
  const auto n = std::max(pa.size(), pb.size());
  for (qsizetype i = 0; i < n; ++i) {
    const qlonglong x = i < pa.size() ? pa[i].trimmed().toLongLong() : 0;
    const qlonglong y = i < pb.size() ? pb[i].trimmed().toLongLong() : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace vilmara
