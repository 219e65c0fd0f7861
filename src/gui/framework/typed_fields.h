#pragma once
#include <QLineEdit>
#include <QTextEdit>
#include <optional>

namespace vilmara {

// A whole number in a range; it may be empty. Only digits (and a minus sign where the range
// allows one) can be typed, and a number outside the range is refused before anything is stored.
class NumberField : public QLineEdit {
  Q_OBJECT
 public:
  NumberField(qint64 minimum, qint64 maximum, QWidget* parent = nullptr);
  qint64 Minimum() const { return minimum_; }
  qint64 Maximum() const { return maximum_; }
  // Nothing when the field is empty or not a number in the range.
  std::optional<qint64> Number() const;
  void SetNumber(std::optional<qint64> number);
  // Empty, or a number in the range.
  bool IsValid() const;

 private:
  qint64 minimum_;
  qint64 maximum_;
};

// An amount of money, typed with a decimal comma or point and shown with two decimals. Stored
// exactly, in ten-thousandths, like every amount of the program.
class AmountField : public QLineEdit {
  Q_OBJECT
 public:
  explicit AmountField(QWidget* parent = nullptr);
  // The amount in ten-thousandths; nothing when empty or not an amount.
  std::optional<qint64> Units() const;
  void SetUnits(std::optional<qint64> units);
  bool IsValid() const;
};

// Formatted text, stored as RTF through the program's own reader and writer, so that bold,
// italics and lists survive a save.
class RichTextField : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextField(QWidget* parent = nullptr);
  // "" when the field holds no text.
  QString Rtf() const;
  void SetRtf(const QString& rtf);
};

}  // namespace vilmara
