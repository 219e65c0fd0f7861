/*
 * Adds to a SQLite connection the SQL functions of the old engine's dialect: text functions, nz
 * and val, date arithmetic and parts, format and a case-insensitive like. Each SQL wrapper unpacks
 * its arguments (FromSqlite, ArgText, ArgNumber), answers NULL for NULL input, and passes the
 * result back through Result or ResultText. The real work sits in DateDiff, DateAdd, DatePart,
 * FormatValue and LikeMatch, which C++ callers can also use directly. Dates come in as Qt date
 * types, as serial day numbers or as text read by ParseDateTime, and go out as ISO text.
 * RegisterDialect has to run on a connection before statements that use these names are prepared
 * there.
 */
#include "core/db/dialect.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>
#include <sqlite3.h>

#include "core/base/clock.h"
#include "core/base/dates.h"

namespace vilmara {
namespace {

const QDate kSerialEpoch(1899, 12, 30);  // day 0 of the old engine's numeric dates

QDateTime ToDateTime(const QVariant& value) {
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QDateTime:
      return value.toDateTime();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
      const double serial = value.toDouble();
      const double days = std::floor(serial);
      const qint64 ms = std::llround((serial - days) * 86400000.0);
      return QDateTime(kSerialEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
    }
    default:
      return ParseDateTime(value.toString());
  }
}

// Decides whether a date result keeps its time. Only a QDateTime or a text with a time part
// counts, so a serial such as 1.5 is treated as a plain date even though it has a fraction.
bool CarriesTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return true;
  if (value.typeId() == QMetaType::QString) return HasTimePart(value.toString());
  return false;
}

QString DateResult(const QDateTime& moment, bool withTime) {
  return withTime ? IsoDateTime(moment) : IsoDate(moment.date());
}

// Dates of the years 100 to 9999, as the old engine kept them; further out a date text would
// not read back as a date.
bool InDateRange(const QDate& date) { return date.isValid() && date.year() >= 100 && date.year() <= 9999; }

// A number of days, months or seconds as a whole number; nothing for a number that is not
// finite or lies beyond any date (typed SQL may pass anything).
std::optional<qint64> WholeCount(double number) {
  // The 1e12 bound keeps the later casts and multiplications in qint64 range.
  if (!std::isfinite(number) || std::fabs(number) > 1e12) return std::nullopt;
  // Rounds half away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<qint64>(number < 0 ? std::ceil(number - 0.5) : std::floor(number + 0.5));
}

// ---- sqlite glue ---------------------------------------------------------------------

QVariant FromSqlite(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                        sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return {};
  }
}

void ResultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_result_text64(ctx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

// A bool goes out as 1 or 0, an integer or double keeps its type, and anything else (the QString
// dates of DateAdd included) goes out as UTF-8 text.
void Result(sqlite3_context* ctx, const QVariant& value) {
  if (value.isNull()) {
    sqlite3_result_null(ctx);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
      sqlite3_result_int64(ctx, value.toLongLong());
      break;
    case QMetaType::Double:
      sqlite3_result_double(ctx, value.toDouble());
      break;
    default:
      ResultText(ctx, value.toString());
  }
}

// Checks only the first `upto` arguments, and never more than argc.
bool AnyNull(int argc, sqlite3_value** argv, int upto) {
  for (int i = 0; i < std::min(argc, upto); ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

QString ArgText(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Text is read with a comma taken as the decimal point, so "3,5" gives 3.5, and text that is not a
// number gives 0. Every other type is left to the engine's own numeric conversion.
double ArgNumber(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    bool ok = false;
    const double d = ArgText(v).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? d : 0.0;
  }
  return sqlite3_value_double(v);
}

// Rounds toward minus infinity, so int(-2.5) is -3. An integer passes through unchanged, and a
// result beyond about 9e18 stays a double so the int64 cast cannot overflow.
void FnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
  const double d = std::floor(ArgNumber(argv[0]));
  if (std::fabs(d) < 9.0e18) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
  else sqlite3_result_double(ctx, d);
}

// Truncates toward zero, so fix(-2.5) is -2, unlike int.
void FnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(ArgNumber(argv[0]))));
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv, 2)) return sqlite3_result_null(ctx);
  // A negative count is clamped to 0 and gives the empty text.
  ResultText(ctx, ArgText(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void FnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv, 2)) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

// The start is 1-based and clamped up to 1. With two arguments the length is -1, which makes
// QString::mid take the rest: mid("abcdef", 2, 3) reads text.mid(1, 3) and gives "bcd".
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, argc)) return sqlite3_result_null(ctx);
  const QString text = ArgText(argv[0]);
  const int start = std::max(1, sqlite3_value_int(argv[1]));
  const int length = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
  ResultText(ctx, text.mid(start - 1, length));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Counts QString (UTF-16) units of the argument read as text, so len(123) is 3.
  sqlite3_result_int64(ctx, ArgText(argv[0]).size());
}

void FnUcase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toUpper());
}

void FnLcase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toLower());
}

// instr(start, text, find): the 3-argument form of the old engine (the 2-argument form is SQLite's).
void FnInstr3(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(3, argv, 3)) return sqlite3_result_null(ctx);
  const int start = std::max(1, sqlite3_value_int(argv[0]));
  // The search ignores case, and a miss gives indexOf -1, which becomes 0. For example, instr(1,
  // "Hello", "L") finds index 2 and answers 3.
  const int at = ArgText(argv[1]).indexOf(ArgText(argv[2]), start - 1, Qt::CaseInsensitive);
  sqlite3_result_int64(ctx, at + 1);
}

// nz(x) gives 0 for a NULL x, nz(x, y) gives y, and a non-NULL x is returned as it is.
void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
  if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
  sqlite3_result_int64(ctx, 0);
}

// val(text): the number at the start of the text, 0 when there is none.
void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // A number or blob is returned untouched; only text is scanned.
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  const QString text = ArgText(argv[0]).trimmed();
  int end = 0;
  if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+'))) ++end;
  bool dot = false;
  while (end < text.size() && (text[end].isDigit() || (!dot && text[end] == QLatin1Char('.')))) {
    if (text[end] == QLatin1Char('.')) dot = true;
    ++end;
  }
  const double d = text.left(end).toDouble();
  // Gives an integer unless a dot was seen, so val("42abc") is the integer 42 and val("3.") is a
  // double.
  if (!dot && std::fabs(d) < 9.0e18) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
  else sqlite3_result_double(ctx, d);
}

// Registered as non-deterministic, so each call reads the clock afresh.
void FnNow(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, IsoDateTime(Now())); }
void FnToday(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, IsoDate(Today())); }

// Part picks the field at compile time: 0 year, 1 month, 2 day. A NULL argument becomes a null
// QVariant and then an invalid moment, so it answers NULL without a separate check.
template <int Part>
void FnDatePiece(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QDateTime moment = ToDateTime(FromSqlite(argv[0]));
  if (!moment.isValid()) return sqlite3_result_null(ctx);
  const QDate d = moment.date();
  sqlite3_result_int64(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void FnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const QDateTime moment = ToDateTime(FromSqlite(argv[0]));
  if (!moment.isValid()) return sqlite3_result_null(ctx);
  const int firstDay = argc > 1 ? std::clamp(sqlite3_value_int(argv[1]), 1, 7) : 1;  // 1 = Sunday
  // Qt numbers Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 to Saturday 7.
  const int sundayBased = moment.date().dayOfWeek() % 7 + 1;                        // 1 Sun .. 7 Sat
  // Counts from firstDay, so with firstDay 2 (Monday) a Monday gives (2 - 2 + 7) % 7 + 1 = 1.
  sqlite3_result_int64(ctx, (sundayBased - firstDay + 7) % 7 + 1);
}

void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(3, argv, 3)) return sqlite3_result_null(ctx);
  Result(ctx, DateDiff(ArgText(argv[0]), FromSqlite(argv[1]), FromSqlite(argv[2])));
}

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(3, argv, 3)) return sqlite3_result_null(ctx);
  Result(ctx, DateAdd(ArgText(argv[0]), ArgNumber(argv[1]), FromSqlite(argv[2])));
}

void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(2, argv, 2)) return sqlite3_result_null(ctx);
  Result(ctx, DatePart(ArgText(argv[0]), FromSqlite(argv[1])));
}

void FnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (AnyNull(3, argv, 3)) return sqlite3_result_null(ctx);
  // Parts beyond any date give no date, not an overflow.
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Each part is floored and bounded before the int cast, so an absurd part gives NULL instead
    // of wrapping around.
    const double part = std::floor(ArgNumber(argv[i]));
    if (!std::isfinite(part) || std::fabs(part) > 10000000) return sqlite3_result_null(ctx);
    parts[i] = static_cast<int>(part);
  }
  const QDate date = DateSerial(parts[0], parts[1], parts[2]);
  // A date outside years 100 to 9999 gives NULL, because its text would not read back as a date.
  if (!InDateRange(date)) return sqlite3_result_null(ctx);
  ResultText(ctx, IsoDate(date));
}

void FnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // A NULL or missing pattern becomes the empty pattern, and FormatValue then returns the value's
  // plain text.
  const QString pattern = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? ArgText(argv[1]) : QString();
  ResultText(ctx, FormatValue(FromSqlite(argv[0]), pattern));
}

// like(pattern, text [, escape]) implements "text LIKE pattern".
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv, argc)) return sqlite3_result_null(ctx);
  QChar escape;
  if (argc > 2) {
    const QString e = ArgText(argv[2]);
    // The escape text must be exactly one character; an error result stops the statement.
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = e.at(0);
  }
  // The folded pattern is kept between rows of the same statement.
  auto* folded = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
  if (!folded) {
    folded = new QString(ArgText(argv[0]).toCaseFolded());
    sqlite3_set_auxdata(ctx, 0, folded, [](void* p) { delete static_cast<QString*>(p); });
    // Read back because the engine may free the auxdata at once instead of keeping it. In that
    // case this row folds the pattern again through LikeMatch.
    folded = static_cast<QString*>(sqlite3_get_auxdata(ctx, 0));
    if (!folded) {
      sqlite3_result_int(ctx, LikeMatch(ArgText(argv[1]), ArgText(argv[0]), escape) ? 1 : 0);
      return;
    }
  }
  // LikeMatch folds the cached pattern a second time; folding an already folded text leaves it
  // unchanged.
  sqlite3_result_int(ctx, LikeMatch(ArgText(argv[1]), *folded, escape) ? 1 : 0);
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// The deterministic flag lets the engine reuse a result for equal arguments. now and date pass
// false because their answer changes with the clock. The result of sqlite3_create_function_v2 is
// not checked here.
void Register(sqlite3* db, const char* name, int args, Fn fn, bool deterministic = true) {
  const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
  sqlite3_create_function_v2(db, name, args, flags, nullptr, fn, nullptr, nullptr, nullptr);
}

// ---- date formatting -------------------------------------------------------------------

QString Two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Any date or time letter (d m y w h n s q, either case) anywhere in the pattern sends the value
// to date formatting instead of number formatting.
bool IsDatePattern(const QString& pattern) {
  for (QChar c : pattern) {
    const char l = c.toLower().toLatin1();
    if (l == 'd' || l == 'm' || l == 'y' || l == 'w' || l == 'h' || l == 'n' || l == 's' || l == 'q')
      return true;
  }
  return false;
}

// Walks the pattern one run of equal letters at a time, and lastWasHour carries the context that
// makes "m" mean minutes. For example, "hh:mm" writes the hour, the ':' keeps lastWasHour, and
// "mm" then gives the minute, while in "dd/mm" the "mm" gives the month.
QString FormatDate(const QDateTime& moment, const QString& pattern) {
  const QDate d = moment.date();
  const QTime t = moment.time();
  QString out;
  bool lastWasHour = false;
  int i = 0;
  auto run = [&](QChar c) {
    int n = 0;
    while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    const QChar l = c.toLower();
    // A backslash copies the next character literally. A trailing backslash falls through and is
    // copied as itself.
    if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (c == QLatin1Char('"')) {
      const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
      // An unclosed quote runs to the end of the pattern; i then passes the end and the loop
      // stops.
      const int stop = end < 0 ? pattern.size() : end;
      out += pattern.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
      i += 5;
      continue;
    }
    // Only a letter forms a run. Any other character is copied alone by the default branch.
    const int n = l.isLetter() ? run(l) : 1;
    bool hour = false;
    switch (l.toLatin1()) {
      case 'd':
        if (n == 1) out += QString::number(d.day());
        else if (n == 2) out += Two(d.day());
        else if (n == 3) out += EnglishDayShort(d.dayOfWeek());
        else out += EnglishDayLong(d.dayOfWeek());
        break;
      case 'm':
        if (lastWasHour && n <= 2) out += n == 1 ? QString::number(t.minute()) : Two(t.minute());
        else if (n == 1) out += QString::number(d.month());
        else if (n == 2) out += Two(d.month());
        else if (n == 3) out += EnglishMonthShort(d.month());
        else out += EnglishMonthLong(d.month());
        break;
      case 'y':
        if (n >= 3) out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        else if (n == 2) out += Two(d.year() % 100);
        else out += QString::number(d.dayOfYear());
        break;
      case 'w':
        out += n >= 2 ? QString::number(SundayWeekNumber(d)) : QString::number(d.dayOfWeek() % 7 + 1);
        break;
      case 'q':
        out += QString::number((d.month() - 1) / 3 + 1);
        break;
      case 'h':
        out += n >= 2 ? Two(t.hour()) : QString::number(t.hour());
        hour = true;
        break;
      case 'n':
        out += n >= 2 ? Two(t.minute()) : QString::number(t.minute());
        break;
      case 's':
        out += n >= 2 ? Two(t.second()) : QString::number(t.second());
        break;
      default:
        out += pattern.mid(i, n);
        if (c == QLatin1Char(':')) hour = lastWasHour;  // "hh:mm" keeps the minutes meaning
        break;
    }
    lastWasHour = hour;
    i += n;
  }
  return out;
}

// The first ';' section formats the value, and a negative value with a second section uses that
// section on its magnitude. Within a section, the span from the first to the last of 0 # . , is
// the number, and the text around it is copied as prefix and suffix. For example, "#,##0.00" with
// 1234.5 gives "1,234.50", and "0;(0)" with -5 gives "(5)".
QString FormatNumber(double value, const QString& pattern) {
  QString section = pattern.section(QLatin1Char(';'), 0, 0);
  if (value < 0 && pattern.count(QLatin1Char(';')) >= 1) {
    section = pattern.section(QLatin1Char(';'), 1, 1);
    value = -value;
  }
  const int first = [&] {
    for (int i = 0; i < section.size(); ++i)
      if (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#') ||
          section[i] == QLatin1Char('.') || section[i] == QLatin1Char(','))
        return i;
    return -1;
  }();
  // A section with no digit placeholder is returned as literal text.
  if (first < 0) return section;
  int last = first;
  for (int i = first; i < section.size(); ++i)
    if (section[i] == QLatin1Char('0') || section[i] == QLatin1Char('#') || section[i] == QLatin1Char('.') ||
        section[i] == QLatin1Char(','))
      last = i;
  const QString prefix = section.left(first);
  const QString suffix = section.mid(last + 1);
  const QString body = section.mid(first, last - first + 1);
  // A percent sign in the suffix scales the value, so 0.125 with "0%" becomes 12.5 and rounds to
  // "13%".
  if (suffix.contains(QLatin1Char('%'))) value *= 100;

  const int dot = body.indexOf(QLatin1Char('.'));
  const QString intPart = dot < 0 ? body : body.left(dot);
  const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
  const bool thousands = intPart.contains(QLatin1Char(','));
  // Zeros set the minimum number of digits shown; a '#' in the fraction allows one more digit that
  // is dropped when zero.
  const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
  const int maxFrac = static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
  const int minFrac = static_cast<int>(fracPart.count(QLatin1Char('0')));

  // Round half away from zero at the last decimal shown.
  const double scale = std::pow(10.0, maxFrac);
  const double magnitude = std::fabs(value);
  // The 1e-9 nudges values such as 2.675, whose binary form lies just under the half, so that they
  // round up.
  const double rounded = std::floor(magnitude * scale + 0.5 + 1e-9) / scale;
  // A value that rounds to zero loses its sign, so -0.001 with "0" gives "0" and not "-0".
  const bool negative = value < 0 && rounded != 0.0;
  QString digits = QString::number(rounded, 'f', maxFrac);
  QString whole = digits.section(QLatin1Char('.'), 0, 0);
  QString frac = maxFrac > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
  while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  // A pattern with no integer zero, such as "#.##", shows 0.5 as ".5".
  if (whole == QLatin1String("0") && minInt == 0) whole.clear();
  if (whole.size() < minInt) whole = whole.rightJustified(minInt, QLatin1Char('0'));
  if (thousands) {
    // Inserts a comma every three digits counting from the right, so "1234567" becomes
    // "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  }
  QString out = whole;
  if (dot >= 0 && (!frac.isEmpty() || fracPart.isEmpty())) out += QLatin1Char('.') + frac;
  if (out.endsWith(QLatin1Char('.')) && minFrac == 0) out.chop(1);
  return (negative ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// Matches recursively from the given positions. The escape character makes the next pattern
// character literal, % matches any run (a run of % counts as one), _ matches one character, and
// everything else must be equal. An escape as the last pattern character is taken as an ordinary
// character.
bool LikeAt(const QString& text, int ti, const QString& pattern, int pi, QChar escape) {
  while (pi < pattern.size()) {
    const QChar p = pattern[pi];
    if (!escape.isNull() && p == escape && pi + 1 < pattern.size()) {
      if (ti >= text.size() || text[ti] != pattern[pi + 1]) return false;
      ++ti;
      pi += 2;
      continue;
    }
    if (p == QLatin1Char('%')) {
      while (pi < pattern.size() && pattern[pi] == QLatin1Char('%')) ++pi;
      if (pi == pattern.size()) return true;
      // Tries every split of the remaining text, the empty rest included, so "a%" matches "a".
      for (int k = ti; k <= text.size(); ++k)
        if (LikeAt(text, k, pattern, pi, escape)) return true;
      return false;
    }
    if (ti >= text.size()) return false;
    if (p != QLatin1Char('_') && p != text[ti]) return false;
    ++ti;
    ++pi;
  }
  return ti == text.size();
}

}  // namespace

// Interval letters are those of the old engine. "d" and "y" both count days, "w" counts whole
// weeks, and "m", "q" and "yyyy" count calendar boundaries from the dates alone. For example,
// 2024-01-31 to 2024-02-01 is 1 month. An unknown interval or an unreadable date gives a null
// QVariant, which the SQL wrapper returns as NULL.
QVariant DateDiff(const QString& intervalIn, const QVariant& fromValue, const QVariant& toValue) {
  const QDateTime from = ToDateTime(fromValue);
  const QDateTime to = ToDateTime(toValue);
  if (!from.isValid() || !to.isValid()) return {};
  const QString interval = intervalIn.trimmed().toLower();
  const QDate a = from.date();
  const QDate b = to.date();
  if (interval == QLatin1String("d") || interval == QLatin1String("y")) return a.daysTo(b);
  if (interval == QLatin1String("w")) return a.daysTo(b) / 7;
  if (interval == QLatin1String("ww")) return SundayWeekBoundaries(a, b);
  if (interval == QLatin1String("m")) return qint64(b.year() - a.year()) * 12 + (b.month() - a.month());
  if (interval == QLatin1String("q"))
    return qint64(b.year() - a.year()) * 4 + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
  if (interval == QLatin1String("yyyy") || interval == QLatin1String("yy")) return qint64(b.year() - a.year());
  // Hours, minutes and seconds count boundaries, as the old engine did.
  const qint64 fromSecs = from.toSecsSinceEpoch();
  const qint64 toSecs = to.toSecsSinceEpoch();
  auto boundaries = [](qint64 x, qint64 y, qint64 unit) {
    // Division that floors also for moments before the epoch, so crossing a boundary always counts
    // one. For example, 10:59 to 11:01 is 1 hour, while "s" is the plain difference in seconds.
    auto floorDiv = [](qint64 v, qint64 u) { return v >= 0 ? v / u : -((-v + u - 1) / u); };
    return floorDiv(y, unit) - floorDiv(x, unit);
  };
  if (interval == QLatin1String("h")) return boundaries(fromSecs, toSecs, 3600);
  if (interval == QLatin1String("n")) return boundaries(fromSecs, toSecs, 60);
  if (interval == QLatin1String("s")) return toSecs - fromSecs;
  return {};
}

// The result keeps a time only when the input carried one or the interval is h, n or s. Each path
// checks its count before multiplying, so no product can overflow. The result must also fall
// inside years 100 to 9999, or the answer is null.
QVariant DateAdd(const QString& intervalIn, double number, const QVariant& dateValue) {
  const QDateTime moment = ToDateTime(dateValue);
  if (!moment.isValid()) return {};
  const QString interval = intervalIn.trimmed().toLower();
  const bool withTime = CarriesTime(dateValue);
  // An absurd number gives no date: never an overflow, nor a date of the year 300000.
  const std::optional<qint64> counted = WholeCount(number);
  if (!counted) return {};
  const qint64 n = *counted;
  auto addMonths = [&moment](qint64 months) {
    if (months > 200000 || months < -200000) return QDateTime();
    return QDateTime(AddMonthsClamped(moment.date(), static_cast<int>(months)), moment.time(), Qt::UTC);
  };
  constexpr qint64 kMaxDays = 5000000;  // more than the whole range of dates
  // kMaxDays exceeds the whole span of valid dates, so a larger count could only give an invalid
  // date.
  auto addDays = [&moment](qint64 days) { return days > kMaxDays || days < -kMaxDays ? QDateTime() : moment.addDays(days); };
  auto addSecs = [&moment](qint64 count, qint64 unit) {
    // Dividing the limit by the unit bounds count * unit by kMaxDays * 86400 seconds.
    const qint64 limit = kMaxDays * 86400 / unit;
    return count > limit || count < -limit ? QDateTime() : moment.addSecs(count * unit);
  };
  QDateTime result;
  bool timed = withTime;
  if (interval == QLatin1String("d") || interval == QLatin1String("y") || interval == QLatin1String("w")) {
    result = addDays(n);
  } else if (interval == QLatin1String("ww")) {
    result = n > kMaxDays || n < -kMaxDays ? QDateTime() : addDays(n * 7);
  } else if (interval == QLatin1String("m")) {
    result = addMonths(n);
  } else if (interval == QLatin1String("q")) {
    result = n > 200000 || n < -200000 ? QDateTime() : addMonths(n * 3);
  } else if (interval == QLatin1String("yyyy") || interval == QLatin1String("yy")) {
    result = n > 200000 || n < -200000 ? QDateTime() : addMonths(n * 12);
  } else if (interval == QLatin1String("h")) {
    result = addSecs(n, 3600);
    timed = true;
  } else if (interval == QLatin1String("n")) {
    result = addSecs(n, 60);
    timed = true;
  } else if (interval == QLatin1String("s")) {
    result = addSecs(n, 1);
    timed = true;
  } else {
    return {};
  }
  if (!result.isValid() || !InDateRange(result.date())) return {};
  return DateResult(result, timed);
}

// Uses the same interval letters as DateDiff. Here "y" is the day of the year and "w" is the
// weekday with Sunday as 1.
QVariant DatePart(const QString& intervalIn, const QVariant& dateValue) {
  const QDateTime moment = ToDateTime(dateValue);
  if (!moment.isValid()) return {};
  const QString interval = intervalIn.trimmed().toLower();
  const QDate d = moment.date();
  if (interval == QLatin1String("yyyy")) return d.year();
  if (interval == QLatin1String("q")) return (d.month() - 1) / 3 + 1;
  if (interval == QLatin1String("m")) return d.month();
  if (interval == QLatin1String("y")) return d.dayOfYear();
  if (interval == QLatin1String("d")) return d.day();
  if (interval == QLatin1String("w")) return d.dayOfWeek() % 7 + 1;
  if (interval == QLatin1String("ww")) return SundayWeekNumber(d);
  if (interval == QLatin1String("h")) return moment.time().hour();
  if (interval == QLatin1String("n")) return moment.time().minute();
  if (interval == QLatin1String("s")) return moment.time().second();
  return {};
}

// Text that does not read as a date or a number, and a pattern of neither kind, leaves the value's
// own text. A numeric text such as "3,5" is accepted for number patterns.
QString FormatValue(const QVariant& value, const QString& pattern) {
  if (value.isNull()) return {};
  const bool numeric = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
                       value.typeId() == QMetaType::Double;
  if (pattern.isEmpty()) return value.toString();
  if (IsDatePattern(pattern)) {
    const QDateTime moment = ToDateTime(value);
    if (!moment.isValid()) return value.toString();
    return FormatDate(moment, pattern);
  }
  bool ok = numeric;
  double number = value.toDouble();
  if (!numeric) number = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) return value.toString();
  return FormatNumber(number, pattern);
}

// Both sides are case-folded, so the match ignores case.
bool LikeMatch(const QString& text, const QString& pattern, QChar escape) {
  return LikeAt(text.toCaseFolded(), 0, pattern.toCaseFolded(), 0, escape);
}

// The two-argument instr is left to SQLite. The same name is registered once for each argument
// count it accepts (mid, nz, weekday, format, like). Registering like replaces the engine's LIKE
// operator on this connection.
void RegisterDialect(sqlite3* db) {
  Register(db, "int", 1, FnInt);
  Register(db, "fix", 1, FnFix);
  Register(db, "left", 2, FnLeft);
  Register(db, "right", 2, FnRight);
  Register(db, "mid", 2, FnMid);
  Register(db, "mid", 3, FnMid);
  Register(db, "len", 1, FnLen);
  Register(db, "ucase", 1, FnUcase);
  Register(db, "lcase", 1, FnLcase);
  Register(db, "instr", 3, FnInstr3);
  Register(db, "nz", 1, FnNz);
  Register(db, "nz", 2, FnNz);
  Register(db, "val", 1, FnVal);
  Register(db, "now", 0, FnNow, false);
  Register(db, "date", 0, FnToday, false);  // the local date; SQLite's own date() is UTC
  Register(db, "year", 1, FnDatePiece<0>);
  Register(db, "month", 1, FnDatePiece<1>);
  Register(db, "day", 1, FnDatePiece<2>);
  Register(db, "weekday", 1, FnWeekday);
  Register(db, "weekday", 2, FnWeekday);
  Register(db, "datediff", 3, FnDateDiff);
  Register(db, "dateadd", 3, FnDateAdd);
  Register(db, "datepart", 2, FnDatePart);
  Register(db, "dateserial", 3, FnDateSerial);
  Register(db, "format", 1, FnFormat);
  Register(db, "format", 2, FnFormat);
  Register(db, "like", 2, FnLike);
  Register(db, "like", 3, FnLike);
}

}  // namespace vilmara
