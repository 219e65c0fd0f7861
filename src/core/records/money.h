#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace vilmara {

// An exact amount of money in ten-thousandths, the scale the old currency type used.
// Stored as such in INTEGER columns (tax_amount, type_rate); never summed as doubles.
// One rounding rule everywhere: half away from zero.
class Money {
 public:
  static constexpr qint64 kScale = 10000;

  constexpr Money() = default;
  static constexpr Money FromUnits(qint64 units) { return Money(units); }
  static Money FromDouble(double value);
  // Reads "12.50", "12,50", "-3", "1.234,56" and "1,234.56". Empty or not a number: nullopt.
  static std::optional<Money> Parse(const QString& text);

  constexpr qint64 Units() const { return units_; }
  double ToDouble() const { return static_cast<double>(units_) / kScale; }
  // The amount with a "." and the given number of decimals, rounded half away from zero.
  QString ToString(int decimals = 2) const;
  Money Rounded(int decimals) const;

  Money operator+(Money other) const { return Money(units_ + other.units_); }
  Money operator-(Money other) const { return Money(units_ - other.units_); }
  Money operator-() const { return Money(-units_); }
  Money& operator+=(Money other) { units_ += other.units_; return *this; }
  Money& operator-=(Money other) { units_ -= other.units_; return *this; }
  // Amount times a count or a percentage, rounded half away from zero to the unit.
  Money MultipliedBy(double factor) const;
  auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(qint64 units) : units_(units) {}
  qint64 units_ = 0;
};

}  // namespace vilmara
