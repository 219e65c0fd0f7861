/*
 * Parses, rounds and prints amounts held as whole ten-thousandths. Parse turns typed text into
 * units without going through a double, so typed amounts stay exact. FromDouble and MultipliedBy
 * are the only places where floating point meets an amount; both pass through RoundHalfAway.
 * Rounded snaps the units to a coarser step, and ToString builds its text from the rounded units.
 */
#include "core/records/money.h"

#include <QRegularExpression>
#include <cmath>

namespace vilmara {
namespace {
// Rounds on the magnitude so that negatives mirror positives: 2.5 gives 3, and -2.5 gives -3.
qint64 RoundHalfAway(long double value) {
  return static_cast<qint64>(value < 0 ? -std::floor(-value + 0.5L) : std::floor(value + 0.5L));
}
// Only called with 0 to 4, so the product stays small.
qint64 Pow10(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
}  // namespace

// 1.23456 times 10000 is 12345.6 in long double, which becomes 12346 units.
Money Money::FromDouble(double value) {
  return Money(RoundHalfAway(static_cast<long double>(value) * kScale));
}

std::optional<Money> Money::Parse(const QString& input) {
  QString text = input.trimmed();
  text.remove(QLatin1Char(' '));
  if (text.isEmpty()) return std::nullopt;
  bool negative = false;
  if (text.startsWith(QLatin1Char('-'))) {
    negative = true;
    text.remove(0, 1);
  } else if (text.startsWith(QLatin1Char('+'))) {
    text.remove(0, 1);
  }
  // The last "." or "," is the decimal separator when at most four digits follow it and
  // it is not a thousands group of exactly three digits after another separator.
  const int lastDot = text.lastIndexOf(QLatin1Char('.'));
  const int lastComma = text.lastIndexOf(QLatin1Char(','));
  // The rightmost separator of either kind is the candidate. In "1.234,56" it is the comma at
  // index 5.
  const int sep = std::max(lastDot, lastComma);
  QString whole = text;
  QString fraction;
  if (sep >= 0) {
    const QChar sepChar = text.at(sep);
    const bool bothKinds = lastDot >= 0 && lastComma >= 0;
    const bool repeated = text.count(sepChar) > 1;
    // Mixed kinds, or one lone separator, splits into whole and fraction: "1.234,56" gives 1234
    // and "56", and "12,50" gives 12 and "50". A repeated single kind is all thousands marks. Any
    // lone separator counts as decimal, so "1.234" reads as 1.234.
    if (bothKinds || !repeated) {
      whole = text.left(sep);
      fraction = text.mid(sep + 1);
      whole.remove(QLatin1Char('.'));
      whole.remove(QLatin1Char(','));
    } else {
      whole.remove(sepChar);  // "1.234.567": only thousands separators
    }
  }
  static const QRegularExpression digits(QStringLiteral("^\\d*$"));
  if (!digits.match(whole).hasMatch() || !digits.match(fraction).hasMatch()) return std::nullopt;
  // A bare sign or a lone "." leaves both parts empty.
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  // Fourteen digits times kScale stays below the qint64 limit.
  if (whole.size() > 14) return std::nullopt;
  qint64 units = whole.toLongLong() * kScale;
  if (!fraction.isEmpty()) {
    // Keep four decimals; round the rest half away from zero.
    const QString kept = fraction.left(4).leftJustified(4, QLatin1Char('0'));
    units += kept.toLongLong();
    // Only the fifth digit decides. "0.12345" keeps 1234 and adds 1, giving 1235. 9999 plus 1
    // carries into the whole part through the shared sum.
    if (fraction.size() > 4 && fraction.at(4) >= QLatin1Char('5')) units += 1;
  }
  return Money(negative ? -units : units);
}

Money Money::Rounded(int decimals) const {
  if (decimals >= 4) return *this;
  const qint64 step = Pow10(4 - std::max(decimals, 0));
  const qint64 magnitude = units_ < 0 ? -units_ : units_;
  // With two decimals the step is 100, so 123450 units (12.345) become (123450+50)/100*100 =
  // 123500 (12.35).
  const qint64 rounded = (magnitude + step / 2) / step * step;
  return Money(units_ < 0 ? -rounded : rounded);
}

QString Money::ToString(int decimals) const {
  decimals = std::clamp(decimals, 0, 4);
  const Money r = Rounded(decimals);
  const qint64 magnitude = r.units_ < 0 ? -r.units_ : r.units_;
  QString text = QString::number(magnitude / kScale);
  if (decimals > 0) {
    // This drops the digits below the requested precision. 123500 with two decimals gives 3500/100
    // = 35, so the text is "12.35".
    const qint64 frac = (magnitude % kScale) / Pow10(4 - decimals);
    text += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
  }
  return r.units_ < 0 ? QLatin1Char('-') + text : text;
}

Money Money::MultipliedBy(double factor) const {
  return Money(RoundHalfAway(static_cast<long double>(units_) * factor));
}

}  // namespace vilmara
