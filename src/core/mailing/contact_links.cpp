#include "core/mailing/contact_links.h"

#include <QRegularExpression>

namespace vilmara {

std::optional<QUrl> MailtoUrl(const QString& address) {
  const QString a = address.trimmed();
  // Letters of any script may stand in an address; what is refused are the characters that
  // separate or start something else in a mailto link or a mail header.
  static const QRegularExpression plain(
      QStringLiteral(R"(^[^\s@,;:?&#%<>()\[\]\\"'/=]+@[^\s@,;:?&#%<>()\[\]\\"'/=]+\.[^\s@,;:?&#%<>()\[\]\\"'/=.]+$)"));
  if (a.size() > 254 || !plain.match(a).hasMatch()) return std::nullopt;
  for (const QChar c : a)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(a, QUrl::DecodedMode);
  if (!url.isValid()) return std::nullopt;
  return url;
}

std::optional<QUrl> TelUrl(const QString& number) {
  const QString n = number.trimmed();
  QString dial;
  for (qsizetype i = 0; i < n.size(); ++i) {
    const QChar c = n[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      dial += c;
    } else if (c == QLatin1Char('+') && i == 0) {
      dial += c;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/') ||
               c == QLatin1Char('(') || c == QLatin1Char(')')) {
      continue;  // a separator for the eye
    } else {
      return std::nullopt;
    }
  }
  const qsizetype digits = dial.startsWith(QLatin1Char('+')) ? dial.size() - 1 : dial.size();
  if (digits < 2 || digits > 20) return std::nullopt;
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  url.setPath(dial);
  return url;
}

}  // namespace vilmara
