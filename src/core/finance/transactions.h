#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "core/planning/recurrence.h"
#include "core/records/money.h"

// Financial transactions (rows of Tax): the sign of an amount, units times a rate, the link
// to another record, and transactions repeated as a series or copied to another date. Every
// path that writes a transaction from another one goes through here, so each keeps the rule
// that a payment is stored negative.
namespace vilmara {

class Database;

// Which way the money went: "Received" (an income class) or "Paid" (an expense class).
enum class Direction { Received, Paid };

// A paid amount above 0 becomes its negative; a negative amount stays as it is either way,
// so a refund can be entered as a negative income.
Money SignedAmount(Money amount, Direction direction);

// The direction of a class of TaxTypes: group 0 is income, any other group is expenses.
// Nothing for an unknown class or the empty row 1.
std::optional<Direction> ClassDirection(Database& db, qint64 classId);

// The rate per unit of a class; 0 when it has none (or is unknown).
Money ClassRate(Database& db, qint64 classId);

// A count of units typed by the user ("4", "2,5", "1.25"): nothing when empty or not a number.
std::optional<Money> ParseUnits(const QString& text);

// Units times a rate, exact, rounded half away from zero to the cent.
Money UnitsTimesRate(Money units, Money rate);

// The names of the required fields when one of them is missing, else "".
QString MissingTransactionFields(const QDate& date, qint64 classId, Money amount, const QString& description);

// The record a transaction relates to, as a record's transaction button hands it over:
// "A;12;Appointment on 13-Dec-2026 (Visit)". Missing parts are empty; the description is
// kept to the 100 characters of tax_ref.
struct TransactionLink {
  QString letter;  // record type letter: L, C, N, A, M, R, G; empty for none
  qint64 id = 0;
  QString description;

  static TransactionLink Parse(const QString& text);
  bool IsEmpty() const { return letter.isEmpty() && id == 0; }
};

// The screen and opening text that show the record a transaction relates to; nothing when
// the link names no record that can be shown.
struct DetailTarget {
  QString screen;
  QString opening;
};
std::optional<DetailTarget> DetailFor(const QString& letter, qint64 id);

// The marker a transaction is stored with, as for appointments: `shown` is the marker the
// screen showed (with the date it showed), `interval`/`lastDate` the series the user asks for
// (nothing when it does not recur). Unchanged settings keep the marker as written.
QString TransactionMarker(const QString& shown, const QDate& shownDate, std::optional<RepeatInterval> interval,
                          const QDate& lastDate);

// Deletes the repetitions of a series head, with the clipboard notes pinned to them.
// Answers how many transactions went.
int DeleteTaxRepetitions(Database& db, qint64 headId);

// Writes one transaction per repetition of the stored head, from its date up to the last
// date of its marker, each a copy of every column but the date and the marker, and signed by
// its class. Answers the number written (0 when the row is no series head).
int WriteTaxRepetitions(Database& db, qint64 headId);

// After the transaction was stored, in the same transaction: when its series differs from
// the marker it was shown with, the old repetitions go and the new ones are written. Nothing
// when the series is as it was, else the number the user is told: the repetitions plus the
// transaction itself, or 0 when it no longer recurs.
std::optional<int> UpdateTaxSeries(Database& db, qint64 id, const QString& shownMarker);

// A copy of the stored transaction with a new id and no repeat marker, signed by its class.
// Answers the new id; 0 when the transaction is gone.
qint64 CopyTransaction(Database& db, qint64 id);

// Brings a stored transaction's amount in line with its class: a positive amount in an
// expense class becomes negative. For rows that did not come through the screen (imports).
void ApplySignRule(Database& db, qint64 id);

}  // namespace vilmara
