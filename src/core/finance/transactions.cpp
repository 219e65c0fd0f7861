/*
 * Keeps transaction amounts signed by their class and writes series repetitions and copies. Money
 * works in ten-thousandths; UnitsTimesRate multiplies in 128 bits and rounds to the cent.
 * UpdateTaxSeries compares the stored marker with the one that was shown. When they differ, it
 * calls DeleteTaxRepetitions and WriteTaxRepetitions, which find a series by RepetitionMarker of
 * its head. WriteTaxRepetitions and CopyTransaction insert kCopiedColumns with tax_amount replaced
 * by kSignedAmount, and ApplySignRule uses that same expression on a row in place.
 */
#include "core/finance/transactions.h"

#include <QStringList>

#include "core/base/dates.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"

namespace vilmara {
namespace {

// Every column a repetition or a copy takes over from its original, in one order.
const char* const kCopiedColumns =
    "tax_type, tax_ref_id, tax_type_id, tax_qty, tax_amount, tax_bank_type_id, tax_desc, tax_ref, "
    "tax_place_type_id, tax_spec1, tax_spec2, tax_notes";

// The amount of an expense class turned negative where it was entered positive; the same
// expression on every path that writes a row from another.
const char* const kSignedAmount =
    "case when tax_amount>0 and tax_type_id in (select type_id from TaxTypes where type_id>1 and type_group<>0) "
    "then -tax_amount else tax_amount end";

// Wide enough for a count times a rate, both in ten-thousandths.
__extension__ typedef __int128 Wide;

// Rounds the magnitude, then restores the sign: -2500000 with step 1000000 becomes
// (2500000+500000)/1000000 = 3, so the result is -3.
qint64 RoundHalfAway(Wide value, qint64 step) {
  const Wide magnitude = value < 0 ? -value : value;
  const Wide rounded = (magnitude + step / 2) / step;
  return static_cast<qint64>(value < 0 ? -rounded : rounded);
}

}  // namespace

Money SignedAmount(Money amount, Direction direction) {
  // Only a positive paid amount is negated; zero and negative amounts pass through unchanged.
  return direction == Direction::Paid && amount > Money() ? -amount : amount;
}

std::optional<Direction> ClassDirection(Database& db, qint64 classId) {
  // An id of 1 or less is the empty row or no class at all, so no query is run.
  if (classId <= 1) return std::nullopt;
  const auto group = db.QueryValue(QStringLiteral("select type_group from TaxTypes where type_id=?"), {classId});
  if (!group) return std::nullopt;
  return group->toInt() == 0 ? Direction::Received : Direction::Paid;
}

Money ClassRate(Database& db, qint64 classId) {
  if (classId <= 1) return {};
  // ifnull turns a class without a rate into 0; the stored rate is read as ten-thousandths.
  const auto rate = db.QueryValue(QStringLiteral("select ifnull(type_rate,0) from TaxTypes where type_id=?"), {classId});
  return rate ? Money::FromUnits(rate->toLongLong()) : Money();
}

std::optional<Money> ParseUnits(const QString& text) { return Money::Parse(text); }

Money UnitsTimesRate(Money units, Money rate) {
  // Both in ten-thousandths: the product has eight decimals; a cent is 10^6 of them.
  const Wide product = static_cast<Wide>(units.Units()) * rate.Units();
  // The product is rounded to cents (10^6) and then multiplied by 100 to get ten-thousandths
  // again: 2.5 units (25000) times 12.345 (123450) is 3086250000, which gives 3086 cents, or
  // 30.86.
  return Money::FromUnits(RoundHalfAway(product, 1000000) * 100);
}

QString MissingTransactionFields(const QDate& date, qint64 classId, Money amount, const QString& description) {
  // A zero amount counts as missing, and the whole list of names is returned whenever any one
  // field is missing.
  const bool missing = !date.isValid() || classId <= 1 || amount == Money() || description.trimmed().isEmpty();
  return missing ? QStringLiteral("Date, Class, Amount, Description") : QString();
}

TransactionLink TransactionLink::Parse(const QString& text) {
  TransactionLink link;
  const int first = text.indexOf(QLatin1Char(';'));
  // Without a ";" the whole text is only a letter: " a" gives "A" with id 0.
  if (first < 0) {
    link.letter = text.trimmed().toUpper().left(1);
    return link;
  }
  link.letter = text.left(first).trimmed().toUpper().left(1);
  const int second = text.indexOf(QLatin1Char(';'), first + 1);
  const QString id = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
  // A text that is not a number gives 0, and a negative id is raised to 0.
  link.id = std::max<qint64>(0, id.trimmed().toLongLong());
  // The description is the rest: a ";" inside it belongs to it.
  if (second >= 0) link.description = text.mid(second + 1).trimmed().left(100);
  return link;
}

std::optional<DetailTarget> DetailFor(const QString& letter, qint64 id) {
  if (id <= 0) return std::nullopt;
  // Library, contacts and notes open with "*id"; the edit screens open with "U;0;id".
  const QString star = QStringLiteral("*") + QString::number(id);
  const QString edit = QStringLiteral("U;0;") + QString::number(id);
  const QString l = letter.trimmed().toUpper();
  if (l == QLatin1String("L")) return DetailTarget{QString::fromLatin1(screen::kLibrary), star};
  if (l == QLatin1String("C")) return DetailTarget{QString::fromLatin1(screen::kContacts), star};
  if (l == QLatin1String("N")) return DetailTarget{QString::fromLatin1(screen::kNotes), star};
  if (l == QLatin1String("A")) return DetailTarget{QString::fromLatin1(screen::kAgendaEdit), edit};
  if (l == QLatin1String("M")) return DetailTarget{QString::fromLatin1(screen::kCommEdit), edit};
  if (l == QLatin1String("R")) return DetailTarget{QString::fromLatin1(screen::kRosterEdit), edit};
  if (l == QLatin1String("G")) return DetailTarget{QString::fromLatin1(screen::kLendEdit), edit};
  return std::nullopt;
}

QString TransactionMarker(const QString& shown, const QDate& shownDate, std::optional<RepeatInterval> interval,
                          const QDate& lastDate) {
  const RepeatMarker before = ParseRepeatMarker(shown, shownDate);
  // When the user asks for no series, a repetition keeps its marker and a head's marker is
  // dropped.
  if (!interval || !lastDate.isValid()) return before.IsRepetition() ? shown : QString();
  RepeatMarker now;
  now.kind = RepeatMarker::Kind::Head;
  now.interval = interval;
  now.lastDate = lastDate;
  // Settings that match keep the marker exactly as shown, so an unchanged series is not rewritten.
  if (SameSeriesSettings(before, now)) return shown;
  return HeadMarker(*interval, lastDate);
}

int DeleteTaxRepetitions(Database& db, qint64 headId) {
  if (headId <= 0) return 0;
  const QString marker = RepetitionMarker(headId);
  Transaction transaction(db);
  // The clipboard notes are deleted first, because their subselect needs the Tax rows that the
  // next statement removes.
  db.RunSql(QStringLiteral("delete from Postit where post_type='T' and post_ref_id in "
                           "(select tax_id from Tax where tax_repeat=?)"),
            {marker});
  db.RunSql(QStringLiteral("delete from Tax where tax_repeat=?"), {marker});
  // Changes reports the last statement only, so the count is the deleted Tax rows.
  const int deleted = db.Changes();
  transaction.Commit();
  return deleted;
}

int WriteTaxRepetitions(Database& db, qint64 headId) {
  const RowSet head = db.OpenRecords(QStringLiteral("select tax_date, tax_repeat from Tax where tax_id=?"), {headId});
  if (head.Count() == 0) return 0;
  const QDate date = ParseDate(head.Text(QStringLiteral("tax_date")));
  const RepeatMarker marker = ParseRepeatMarker(head.Text(QStringLiteral("tax_repeat")), date);
  // The row must be a head with an interval and a valid date; otherwise nothing is written.
  if (!marker.IsHead() || !marker.interval || !date.isValid()) return 0;
  const QList<QDate> dates = RepetitionDates(date, *marker.interval, marker.lastDate);
  if (dates.isEmpty()) return 0;

  // Each repetition is read from the stored head, so what was stored is what is repeated.
  const QString copied = QString::fromLatin1(kCopiedColumns);
  QString selected = copied;
  // Only the select list gets the signed expression; the insert list keeps the plain column, so
  // the signed value lands in tax_amount.
  selected.replace(QStringLiteral("tax_amount"), QString::fromLatin1(kSignedAmount));
  PreparedStatement insert(db, QStringLiteral("insert into Tax (%1, tax_date, tax_repeat) select %2, ?, ? "
                                              "from Tax where tax_id=?")
                                   .arg(copied, selected));
  const QString repetition = RepetitionMarker(headId);
  Transaction transaction(db);
  // Each date inserts one row bound to its date, the repetition marker and the head's id, all
  // inside one transaction.
  for (const QDate& d : dates) insert.Run({IsoDate(d), repetition, headId});
  transaction.Commit();
  return static_cast<int>(dates.size());
}

std::optional<int> UpdateTaxSeries(Database& db, qint64 id, const QString& shownMarker) {
  const auto stored = db.QueryValue(QStringLiteral("select ifnull(tax_repeat,'') from Tax where tax_id=?"), {id});
  if (!stored) return std::nullopt;
  // Only a marker that begins with "R" counts; any other marker compares as none.
  auto headPart = [](const QString& marker) { return marker.startsWith(QLatin1Char('R')) ? marker : QString(); };
  const QString before = headPart(shownMarker);
  const QString now = headPart(stored->toString());
  if (before == now) return std::nullopt;
  Transaction transaction(db);
  if (!before.isEmpty()) DeleteTaxRepetitions(db, id);
  // The count includes the transaction itself: a head with 4 repetitions answers 5.
  const int added = now.isEmpty() ? 0 : WriteTaxRepetitions(db, id) + 1;
  transaction.Commit();
  return added;
}

qint64 CopyTransaction(Database& db, qint64 id) {
  // tax_date is copied as well, and tax_repeat is not listed, so the copy has no marker.
  const QString copied = QStringLiteral("%1, tax_date").arg(QLatin1String(kCopiedColumns));
  QString selected = copied;
  selected.replace(QStringLiteral("tax_amount"), QString::fromLatin1(kSignedAmount));
  db.RunSql(QStringLiteral("insert into Tax (%1) select %2 from Tax where tax_id=?").arg(copied, selected), {id});
  // When no row matched the id, Changes is 0 and the answer is 0.
  return db.Changes() > 0 ? db.LastInsertId() : 0;
}

void ApplySignRule(Database& db, qint64 id) {
  // kSignedAmount skips class 1 and income classes, and leaves negative amounts as they are.
  db.RunSql(QStringLiteral("update Tax set tax_amount=%1 where tax_id=?").arg(QLatin1String(kSignedAmount)), {id});
}

}  // namespace vilmara
