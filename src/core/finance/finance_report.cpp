#include "core/finance/finance_report.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "core/base/dates.h"
#include "core/db/database.h"

namespace vilmara {
namespace {

// The transactions with their class, and with their account where the report shows it. The
// account and the parish are references that always name a row (1 is the empty one), so
// leaving out a join the report does not need loses no transaction.
const char* const kTaxJoins = " from Tax join TaxTypes on TaxTypes.type_id=Tax.tax_type_id";
const char* const kBankJoin = " join BankTypes on BankTypes.type_id=Tax.tax_bank_type_id";
const char* const kParishCondition =
    "Tax.tax_place_type_id in (select type_id from PlaceTypes where type_val=?)";

// The taxable part of one stored amount, in ten-thousandths rounded half away from zero.
const char* const kTaxBase = "cast(round(Tax.tax_amount*TaxTypes.type_tax/100.0) as integer)";

// "Income" for an amount of 0 or more, "Expenses" for a negative one.
const char* const kSignLabel = "iif(Tax.tax_amount>=0,'Income','Expenses')";

// Both ends of the period count; a date with a time of day still belongs to its day. The "+"
// keeps the engine from walking the date index: a report reads a good part of the rows, and a
// scan in table order reads them several times faster than a hop to the table for each entry.
// `parishCondition` holds one "?" for the parish's name.
SqlCondition PeriodWhere(const ReportChoice& choice, const char* dateColumn, const char* parishCondition) {
  SqlCondition c;
  c.where = QStringLiteral("+%1>=? and +%1<?").arg(QLatin1String(dateColumn));
  c.params << IsoDate(choice.from) << IsoDate(choice.until.addDays(1));
  if (!choice.parish.isEmpty()) {
    c.where += QStringLiteral(" and ") + QLatin1String(parishCondition);
    c.params << choice.parish;
  }
  return c;
}

// The shown form of each stored date, worked out once per date: a report over many years
// has tens of thousands of lines on a few thousand days.
class DateTexts {
 public:
  const QString& Of(const QString& iso) {
    auto found = texts_.find(iso);
    if (found == texts_.end()) found = texts_.insert(iso, DisplayDate(ParseDate(iso)));
    return *found;
  }

 private:
  QHash<QString, QString> texts_;
};

// "13-Dec-2026 Travel, Mileage, Service on ..." : the date, the class where the report shows
// it, the description and the reference when there is one.
QString DetailText(const QString& date, const QString& klass, const QString& desc, const QString& ref) {
  QString text;
  text.reserve(date.size() + klass.size() + desc.size() + ref.size() + 8);
  text += date;
  if (!klass.isEmpty()) text += QLatin1Char(' ') + klass + QStringLiteral(",");
  if (!desc.isEmpty() || !klass.isEmpty()) text += QLatin1Char(' ') + desc;
  if (!ref.trimmed().isEmpty()) text += QStringLiteral(", ") + ref;
  return text;
}


// Texts compare as the engine's NOCASE does: only A to Z fold.
QString Folded(const QString& text) {
  const auto upper = [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; };
  if (std::none_of(text.cbegin(), text.cend(), upper)) return text;  // shared, not copied
  QString folded = text;
  for (QChar& c : folded)
    if (upper(c)) c = QChar(c.unicode() + 32);
  return folded;
}

// A list of values in its own order (type_srt, then the name), as ranks: rows with the same
// place and name share a rank, as they share a group in SQL.
struct ListEntry {
  int group = 0;
  int srt = 0;
  QString name;
  int tax = 0;
  int rank = 0;
};

QHash<qint64, ListEntry> RankedList(Database& db, const QString& sql) {
  const RowSet rows = db.OpenRecords(sql);
  std::vector<std::pair<qint64, ListEntry>> entries;
  for (int r = 0; r < rows.Count(); ++r)
    entries.push_back({rows.At(r, 0).toLongLong(),
                       {rows.At(r, 1).toInt(), rows.At(r, 2).toInt(), rows.At(r, 3).toString(), rows.At(r, 4).toInt(), 0}});
  auto key = [](const ListEntry& e) { return std::make_tuple(e.group, e.srt, Folded(e.name)); };
  std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return key(a.second) < key(b.second); });
  QHash<qint64, ListEntry> ranked;
  int rank = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && key(entries[i].second) != key(entries[i - 1].second)) ++rank;
    entries[i].second.rank = rank;
    ranked.insert(entries[i].first, entries[i].second);
  }
  return ranked;
}

// The itemised income and expenses and the cash/bank report: equal lines (the same
// class or account, date, description and reference) summed into one, ordered by class or
// account in list order, then date (and class, on the cash/bank report).
std::vector<ReportRow> ItemisedRows(Database& db, const ReportChoice& choice, const RowSet& set) {
  const QHash<qint64, ListEntry> classes =
      RankedList(db, QStringLiteral("select type_id, type_group, type_srt, type_val, type_tax from TaxTypes"));
  const bool cashBank = choice.kind == ReportKind::CashBank;
  // The cash/bank report orders the classes of one day by their names alone.
  const QHash<qint64, ListEntry> byName =
      cashBank ? RankedList(db, QStringLiteral("select type_id, 0, 0, type_val, 0 from TaxTypes"))
               : QHash<qint64, ListEntry>();
  const QHash<qint64, ListEntry> banks =
      cashBank ? RankedList(db, QStringLiteral("select type_id, 0, type_srt, type_val, 0 from BankTypes"))
               : QHash<qint64, ListEntry>();
  // Equal lines summed, in the order of their keys.
  using Key = std::tuple<int, QString, int, QString, QString>;
  struct Sums {
    QString group, klass, desc, ref, date;
    Money first, second;
  };
  static const ListEntry kNone;
  std::map<Key, Sums> lines;
  for (int r = 0; r < set.Count(); ++r) {
    const qint64 classId = set.ValueAt(r, 0).toLongLong();
    const auto found = classes.constFind(classId);
    const ListEntry& klass = found == classes.cend() ? kNone : found.value();
    const QString date = set.ValueAt(r, 2).toString();
    const QString desc = set.ValueAt(r, 3).toString();
    const QString ref = set.ValueAt(r, 4).toString();
    const qint64 amount = set.ValueAt(r, 5).toLongLong();
    Key key;
    QString group;
    if (cashBank) {
      const ListEntry bank = banks.value(set.ValueAt(r, 1).toLongLong());
      key = {bank.rank, date, byName.value(classId).rank, Folded(desc), Folded(ref)};
      group = bank.name;
    } else {
      key = {klass.rank, date, 0, Folded(desc), Folded(ref)};
      group = klass.name;
    }
    auto [it, added] = lines.try_emplace(std::move(key));
    Sums& sums = it->second;
    if (added) sums = {group, klass.name, desc, ref, date, Money(), Money()};
    sums.first += Money::FromUnits(amount);
    // The taxable part of each transaction, rounded half away from zero, as the statement has it.
    sums.second += Money::FromUnits(std::llround(static_cast<double>(amount) * klass.tax / 100.0));
  }
  std::vector<ReportRow> rows;
  rows.reserve(lines.size());
  DateTexts dates;
  for (const auto& [key, sums] : lines) {
    if (cashBank)
      rows.push_back({sums.group, DetailText(dates.Of(sums.date), sums.klass, sums.desc, sums.ref), sums.first, Money()});
    else
      rows.push_back({sums.group, DetailText(dates.Of(sums.date), QString(), sums.desc, sums.ref), sums.first, sums.second});
  }
  return rows;
}

}  // namespace

QStringList ReportCaptions() {
  return {QStringLiteral("Financial Statement"), QStringLiteral("Itemised income"),
          QStringLiteral("Itemised expenses"), QStringLiteral("Cash/bank report"),
          QStringLiteral("Fiscal statement"), QStringLiteral("Time registration")};
}

ReportChoice DefaultReportChoice(ReportKind kind, const QDate& today) {
  ReportChoice choice;
  choice.kind = kind;
  choice.from = today;
  choice.until = today.addDays(365);
  return choice;
}

ReportQuery ReportQueryFor(const ReportChoice& choice) {
  if (choice.kind == ReportKind::Hours) {
    const SqlCondition w = PeriodWhere(choice, "ag_date", "place=?");
    return {QStringLiteral("select PerM, type, sum(Hours) from view_stats_agenda where ") + w.where +
                QStringLiteral(" group by PerY, PerM, type order by PerY, PerM, type"),
            w.params};
  }
  const SqlCondition w = PeriodWhere(choice, "Tax.tax_date", kParishCondition);
  const QString joins = QLatin1String(kTaxJoins);
  const QString label = QLatin1String(kSignLabel);
  const QString base = QLatin1String(kTaxBase);
  QString sql;
  switch (choice.kind) {
    case ReportKind::Statement:
    case ReportKind::Fiscal:
      sql = QStringLiteral("select %1 as grp, TaxTypes.type_val, sum(Tax.tax_amount), sum(%2)")
                .arg(label, base) +
            joins + QStringLiteral(" where ") + w.where +
            QStringLiteral(" group by TaxTypes.type_group, TaxTypes.type_srt, grp, TaxTypes.type_val"
                           " order by TaxTypes.type_group, grp, TaxTypes.type_srt, TaxTypes.type_val");
      break;
    case ReportKind::Income:
    case ReportKind::Expenses:
    case ReportKind::CashBank:
      // The lines are grouped and ordered in memory (ItemisedRows): the engine's sort of
      // tens of thousands of lines on their texts took longer than all the rest.
      sql = QStringLiteral("select Tax.tax_type_id, Tax.tax_bank_type_id, Tax.tax_date, Tax.tax_desc, Tax.tax_ref, "
                           "Tax.tax_amount from Tax where ") +
            w.where;
      if (choice.kind == ReportKind::Income) sql += QStringLiteral(" and Tax.tax_amount>=0");
      if (choice.kind == ReportKind::Expenses) sql += QStringLiteral(" and Tax.tax_amount<0");
      break;
    case ReportKind::Hours:
      break;
  }
  return {sql, w.params};
}

std::vector<ReportRow> ReadReportRows(Database& db, const ReportChoice& choice) {
  std::vector<ReportRow> rows;
  if (!choice.from.isValid() || !choice.until.isValid() || choice.from > choice.until) return rows;
  const ReportQuery q = ReportQueryFor(choice);
  const RowSet set = db.OpenRecords(q.sql, q.params);
  rows.reserve(static_cast<size_t>(set.Count()));
  if (choice.kind == ReportKind::Hours) {
    for (int r = 0; r < set.Count(); ++r) {
      const double hours = set.At(r, 2).toDouble();
      rows.push_back({set.At(r, 0).toString(), set.At(r, 1).toString(),
                      Money::FromUnits(std::llround(hours * Money::kScale)), Money()});
    }
    return rows;
  }
  if (choice.kind == ReportKind::Income || choice.kind == ReportKind::Expenses || choice.kind == ReportKind::CashBank)
    return ItemisedRows(db, choice, set);
  // One pass over each cell: nothing of the set needs to be kept for later.
  auto money = [&set](int r, int c) { return Money::FromUnits(set.ValueAt(r, c).toLongLong()); };
  auto text = [&set](int r, int c) { return set.ValueAt(r, c).toString(); };
  DateTexts dates;
  for (int r = 0; r < set.Count(); ++r) {
    ReportRow row;
    switch (choice.kind) {
      case ReportKind::Statement:
        row = {text(r, 0), text(r, 1), money(r, 2), money(r, 3)};
        break;
      case ReportKind::Fiscal:
        row = {text(r, 0), text(r, 1), money(r, 3), Money()};
        break;
      case ReportKind::Income:
      case ReportKind::Expenses:
      case ReportKind::CashBank:
      case ReportKind::Hours:
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

QList<ReportLine> GroupReportRows(const std::vector<ReportRow>& rows, Money* totalFirst, Money* totalSecond) {
  QList<ReportLine> lines;
  Money grandFirst, grandSecond;
  if (!rows.empty()) {
    lines.reserve(static_cast<qsizetype>(rows.size()) + 16);
    auto closeGroup = [&lines](const QString& label, Money first, Money second) {
      lines.append({ReportLine::Kind::Separator, {}, {}, {}, {}});
      lines.append({ReportLine::Kind::Subtotal, {}, label, first, second});
      lines.append({ReportLine::Kind::Blank, {}, {}, {}, {}});
    };
    QString group = rows.front().group;
    Money groupFirst, groupSecond;
    bool firstOfGroup = true;
    for (const ReportRow& row : rows) {
      if (row.group != group) {
        closeGroup(group, groupFirst, groupSecond);
        group = row.group;
        groupFirst = groupSecond = Money();
        firstOfGroup = true;
      }
      lines.append({ReportLine::Kind::Detail, firstOfGroup ? row.group : QString(), row.detail, row.first, row.second});
      firstOfGroup = false;
      groupFirst += row.first;
      groupSecond += row.second;
      grandFirst += row.first;
      grandSecond += row.second;
    }
    closeGroup(group, groupFirst, groupSecond);
    lines.append({ReportLine::Kind::Separator, {}, {}, {}, {}});
    lines.append({ReportLine::Kind::Total, {}, QStringLiteral("Total"), grandFirst, grandSecond});
  }
  if (totalFirst) *totalFirst = grandFirst;
  if (totalSecond) *totalSecond = grandSecond;
  return lines;
}

FinanceReport BuildFinanceReport(Database& db, const ReportChoice& choice) {
  FinanceReport report;
  switch (choice.kind) {
    case ReportKind::Statement:
      report.headers = {QStringLiteral("Type"), QStringLiteral("Class"), QStringLiteral("Total amount"),
                        QStringLiteral("Taxable amount")};
      break;
    case ReportKind::Income:
    case ReportKind::Expenses:
      report.headers = {QStringLiteral("Class"), QStringLiteral("Description"), QStringLiteral("Total Amount"),
                        QStringLiteral("Taxable amount")};
      break;
    case ReportKind::CashBank:
      report.headers = {QStringLiteral("Cash/bank"), QStringLiteral("Description"), QStringLiteral("Amount")};
      break;
    case ReportKind::Fiscal:
      report.headers = {QStringLiteral("Type"), QStringLiteral("Class"), QStringLiteral("Taxable amount")};
      break;
    case ReportKind::Hours:
      report.headers = {QStringLiteral("Month"), QStringLiteral("Kind of activity"), QStringLiteral("Total hours")};
      break;
  }
  report.twoAmounts = report.headers.size() == 4;
  report.lines = GroupReportRows(ReadReportRows(db, choice), &report.totalFirst, &report.totalSecond);
  return report;
}

QString ReportSeparator() { return QString(10, QChar(0x2014)); }

QString FormatAmount(Money amount, const QLocale& locale) {
  const QString plain = amount.ToString(2);
  const bool negative = plain.startsWith(QLatin1Char('-'));
  const QString digits = negative ? plain.mid(1) : plain;
  const int point = static_cast<int>(digits.indexOf(QLatin1Char('.')));
  const QString whole = digits.left(point);
  QString grouped;
  const QString group = locale.numberOptions() & QLocale::OmitGroupSeparator ? QString() : locale.groupSeparator();
  for (int i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += group;
    grouped += whole.at(i);
  }
  return (negative ? locale.negativeSign() : QString()) + grouped + locale.decimalPoint() + digits.mid(point + 1);
}

}  // namespace vilmara
