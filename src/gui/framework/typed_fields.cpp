/*
 * Three input widgets that hold typed values. NumberField limits typing to digits and an optional
 * minus sign, and checks the range only when Number is asked. AmountField reads its text through
 * Money and rewrites it with two decimals when editing ends. RichTextField converts its document
 * to and from RTF with WriteRtf and ReadRtf. Each IsValid accepts empty text, so a caller checks
 * IsValid first and then reads the optional value.
 */
#include "gui/framework/typed_fields.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextDocument>

#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"
#include "core/records/money.h"

namespace vilmara {

NumberField::NumberField(qint64 minimum, qint64 maximum, QWidget* parent)
    : QLineEdit(parent), minimum_(minimum), maximum_(maximum) {
  // A validator on the characters only: a number out of range is said at save, not swallowed
  // while typing.
  const QString sign = minimum < 0 ? QStringLiteral("-?") : QString();
  // The width comes from the larger absolute bound. For -500..99 it is 3, so the pattern is
  // "-?[0-9]{0,3}" and the maximum length is 4. Typing 999 is still allowed, and Number refuses
  // it.
  const int digits = static_cast<int>(QString::number(std::max(std::abs(minimum), std::abs(maximum))).size());
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("%1[0-9]{0,%2}").arg(sign).arg(digits)), this));
  // The extra character is for the minus sign.
  setMaxLength(digits + (minimum < 0 ? 1 : 0));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<qint64> NumberField::Number() const {
  bool ok = false;
  // toLongLong fails on empty text, so an empty field also gives nothing here.
  const qint64 value = text().trimmed().toLongLong(&ok);
  if (!ok || value < minimum_ || value > maximum_) return std::nullopt;
  return value;
}

void NumberField::SetNumber(std::optional<qint64> number) { setText(number ? QString::number(*number) : QString()); }

bool NumberField::IsValid() const { return text().trimmed().isEmpty() || Number().has_value(); }

AmountField::AmountField(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Only readable text is rewritten. Text that cannot be read stays as typed, so IsValid can still
  // report it.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    // Shown the way it is stored, so that the user sees what the program understood.
    if (const auto units = Units()) SetUnits(units);
  });
}

std::optional<qint64> AmountField::Units() const {
  if (text().trimmed().isEmpty()) return std::nullopt;
  const auto money = Money::Parse(text().trimmed());
  if (!money) return std::nullopt;
  return money->Units();
}

void AmountField::SetUnits(std::optional<qint64> units) {
  setText(units ? Money::FromUnits(*units).ToString(2) : QString());
}

bool AmountField::IsValid() const { return text().trimmed().isEmpty() || Units().has_value(); }

RichTextField::RichTextField(QWidget* parent) : QTextEdit(parent) { setTabChangesFocus(true); }

QString RichTextField::Rtf() const {
  // An emptied field stores "" and not the RTF of an empty document.
  if (document()->isEmpty()) return {};
  return QString::fromLatin1(WriteRtf(*document()));
}

void RichTextField::SetRtf(const QString& rtf) {
  if (rtf.isEmpty()) {
    clear();
    return;
  }
  // This is the same Latin-1 conversion that Rtf uses in the other direction.
  const QByteArray bytes = rtf.toLatin1();
  ReadRtf(bytes, *document());
}

}  // namespace vilmara
