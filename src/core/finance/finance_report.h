#pragma once
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/records/money.h"

// The financial reports: a statement per type and class, income and expenses item by item, the
// cash/bank report, the fiscal statement and the time registration, each over a
// period and optionally for one parish, with a subtotal per group and a grand total. The
// amounts are summed from the stored ten-thousandths, and the subtotals from those sums, so
// every line adds up to the cent.
namespace vilmara {

class Database;

enum class ReportKind { Statement = 0, Income = 1, Expenses = 2, CashBank = 3, Fiscal = 4, Hours = 5 };

// The captions of the report menu, in the order of ReportKind.
QStringList ReportCaptions();

struct ReportChoice {
  ReportKind kind = ReportKind::Statement;
  QDate from;
  QDate until;
  QString parish;  // the parish's name; empty for all
};

// The default period: today until a year ahead.
ReportChoice DefaultReportChoice(ReportKind kind, const QDate& today);

// One row of a report's query: its group (type, class, account or month), its detail and its
// amounts in ten-thousandths (hours in ten-thousandths of an hour for the time registration).
struct ReportRow {
  QString group;
  QString detail;
  Money first;
  Money second;
};

// One line of the report as it is shown and printed.
struct ReportLine {
  enum class Kind { Detail, Separator, Subtotal, Blank, Total };
  Kind kind = Kind::Detail;
  QString group;   // on the first line of a group only
  QString detail;  // the subtotal's group label, "Total"
  Money first;
  Money second;
};

struct FinanceReport {
  QStringList headers;  // group, detail, first amount[, second amount]
  bool twoAmounts = true;
  QList<ReportLine> lines;
  Money totalFirst;
  Money totalSecond;
};

// The report's query, its values bound.
struct ReportQuery {
  QString sql;
  QList<QVariant> params;
};
ReportQuery ReportQueryFor(const ReportChoice& choice);

// The rows of the report's query, in its order.
std::vector<ReportRow> ReadReportRows(Database& db, const ReportChoice& choice);

// Lays out rows in groups: a new group starts where the group text changes. After each group a
// separator, a subtotal with the group's label and an empty line; at the end a separator and
// "Total". The group text stands on a group's first line only. No rows, no lines.
QList<ReportLine> GroupReportRows(const std::vector<ReportRow>& rows, Money* totalFirst = nullptr,
                                  Money* totalSecond = nullptr);

FinanceReport BuildFinanceReport(Database& db, const ReportChoice& choice);

// The separator drawn in the amount columns.
QString ReportSeparator();

// An amount with two decimals and the locale's group and decimal marks, exact to the cent:
// 1234567.895 gives "1,234,567.90" in English.
QString FormatAmount(Money amount, const QLocale& locale = QLocale());

}  // namespace vilmara
