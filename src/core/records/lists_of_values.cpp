/*
 * Defines the lists of values the setup screen may edit, and reads, checks, stores and deletes
 * their rows. Each table name is checked against EditableLists before it goes into SQL. Income and
 * expense types are two choices over the one TaxTypes table. Those rows carry a group, a tax flag
 * and a rate. Every other list stores only a value and a sort number. Each store or delete is
 * announced under the table actually written.
 */
#include "core/records/lists_of_values.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/money.h"
#include "core/db/schema.h"

namespace vilmara {
namespace {

// Two choice names that both write to TaxTypes; WrittenTable maps them.
const QString kIncome = QStringLiteral("TaxTypesInc");
const QString kExpense = QStringLiteral("TaxTypesExp");

// Only the tables of the choice are ever put into a statement.
void CheckEditable(const QString& table) {
  // Separators have an empty table and are skipped, so an empty or unknown name throws.
  for (const ValueList& list : EditableLists())
    if (!list.IsSeparator() && list.table == table) return;
  throw std::invalid_argument("not a list of values: " + table.toStdString());
}

}  // namespace

const QList<ValueList>& EditableLists() {
  // The "-" entries with no table are separator lines. The order is the order of the choice.
  static const QList<ValueList> lists = {
      {QStringLiteral("Library types"), QStringLiteral("LibraryTypes")},
      {QStringLiteral("Bible books"), QStringLiteral("BibleTypes")},
      {QStringLiteral("-"), QString()},
      {QStringLiteral("Contact types"), QStringLiteral("ContactTypes")},
      {QStringLiteral("Marital state"), QStringLiteral("MaritalTypes")},
      {QStringLiteral("Memberships"), QStringLiteral("MemberTypes")},
      {QStringLiteral("Sections"), QStringLiteral("AreaTypes")},
      {QStringLiteral("Family relationships"), QStringLiteral("FamilyTypes")},
      {QStringLiteral("-"), QString()},
      {QStringLiteral("Communication types"), QStringLiteral("CommTypes")},
      {QStringLiteral("-"), QString()},
      {QStringLiteral("Types of service"), QStringLiteral("SermonTypes")},
      {QStringLiteral("Liturgical years"), QStringLiteral("YearTypes")},
      {QStringLiteral("Parishes"), QStringLiteral("PlaceTypes")},
      {QStringLiteral("Churches"), QStringLiteral("ChurchTypes")},
      {QStringLiteral("-"), QString()},
      {QStringLiteral("Notepad types"), QStringLiteral("NoteTypes")},
      {QStringLiteral("-"), QString()},
      {QStringLiteral("Types of income"), kIncome},
      {QStringLiteral("Types of expense"), kExpense},
      {QStringLiteral("Cash/bank"), QStringLiteral("BankTypes")},
  };
  return lists;
}

QString EditableListChoices() {
  QStringList captions;
  // The "-" separators are included, so positions match EditableLists.
  for (const ValueList& list : EditableLists()) captions << list.caption;
  return captions.join(QLatin1Char(';'));
}

bool IsTaxList(const QString& table) { return table == kIncome || table == kExpense; }

QString WrittenTable(const QString& table) { return IsTaxList(table) ? QStringLiteral("TaxTypes") : table; }

int NewRowGroup(const QString& table) { return table == kExpense ? 1 : 0; }

QString EditableRowsSql(const QString& table) {
  CheckEditable(table);
  // Row 1, the empty choice, is not shown.
  return QStringLiteral("select * from %1 where type_id>1 order by type_srt,type_val").arg(table);
}

QString ListRowProblem(const QString& table, const ListRow& row) {
  // The length check applies only when the limit is positive.
  const int limit = ColumnLimit(WrittenTable(table), QStringLiteral("type_val"));
  if (limit > 0 && row.description.size() > limit)
    return QStringLiteral("The description can be at most %1 characters long.").arg(limit);
  // An empty rate passes, and is stored as zero units.
  if (IsTaxList(table) && !row.rate.trimmed().isEmpty() && !Money::Parse(row.rate))
    return QStringLiteral("The rate [%1] is not an amount.").arg(row.rate.trimmed());
  return {};
}

void StoreListRow(Database& db, const QString& table, ListRow& row) {
  CheckEditable(table);
  if (const QString problem = ListRowProblem(table, row); !problem.isEmpty())
    throw std::invalid_argument(problem.toStdString());
  // The sort text is read up to its first non-numeric character and rounded: "12.6abc" gives 13.
  const qint64 sort = std::llround(LeadingValue(row.sort));
  const QString written = WrittenTable(table);
  if (IsTaxList(table)) {
    const qint64 taxed = std::llround(LeadingValue(row.taxed));
    // An unparsable rate was refused above, so value_or applies only to an empty rate.
    const qint64 rate = Money::Parse(row.rate).value_or(Money()).Units();
    // An id of 0 or less means a new row. Its id is written back into row.
    if (row.id > 0) {
      db.RunSql(QStringLiteral("update TaxTypes set type_val=?, type_srt=?, type_group=?, type_tax=?, type_rate=? "
                               "where type_id=?"),
                {row.description, sort, row.group, taxed, rate, row.id});
    } else {
      db.RunSql(QStringLiteral("insert into TaxTypes (type_val, type_srt, type_group, type_tax, type_rate) "
                               "values (?, ?, ?, ?, ?)"),
                {row.description, sort, row.group, taxed, rate});
      row.id = db.LastInsertId();
    }
    DataEvents::Instance().Announce(written, row.id);
    return;
  }
  if (row.id > 0) {
    db.RunSql(QStringLiteral("update %1 set type_val=?, type_srt=? where type_id=?").arg(written),
              {row.description, sort, row.id});
  } else {
    db.RunSql(QStringLiteral("insert into %1 (type_val, type_srt) values (?, ?)").arg(written), {row.description, sort});
    row.id = db.LastInsertId();
  }
  // The choices that offer this list show the line at once, in every open screen.
  DataEvents::Instance().Announce(written, row.id);
}

void DeleteListRow(Database& db, const QString& table, qint64 id) {
  CheckEditable(table);
  // Row 1 is the empty choice every reference defaults to; it is never deleted.
  if (id <= 1) return;
  db.RunSql(QStringLiteral("delete from %1 where type_id=?").arg(WrittenTable(table)), {id});
  DataEvents::Instance().Announce(WrittenTable(table), id);
}

QString SetupOpening::Text() const {
  // Example: tab 1 with BibleTypes gives "1;BibleTypes"; with no list it gives "1".
  return list.isEmpty() ? QString::number(tab) : QStringLiteral("%1;%2").arg(tab).arg(list);
}

std::optional<SetupOpening> SetupOpening::Parse(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char(';'));
  SetupOpening opening;
  // More than one ';' is refused.
  if (parts.size() > 2) return std::nullopt;
  // An empty first part keeps the default tab.
  if (!parts[0].isEmpty()) {
    bool ok = false;
    opening.tab = parts[0].toInt(&ok);
    // The tab must lie in 0..2.
    if (!ok || opening.tab < 0 || opening.tab > 2) return std::nullopt;
  }
  if (parts.size() == 2) {
    for (const ValueList& list : EditableLists())
      if (!list.IsSeparator() && list.table == parts[1]) opening.list = list.table;
    if (opening.list.isEmpty()) return std::nullopt;
  }
  return opening;
}

QString RateText(qint64 units) {
  QString text = Money::FromUnits(units).ToString(4);
  while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3) text.chop(1);
  return text;
}

double LeadingValue(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  // One leading sign, then digits with at most one point. Reading stops at the first other
  // character.
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
  bool digits = false;
  bool point = false;
  for (; end < t.size(); ++end) {
    const QChar c = t[end];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Text with no digit, such as "abc" or "-.", reads as 0.
  if (!digits) return 0;
  QString number = t.left(end).remove(QLatin1Char('+'));
  // A trailing point is dropped, so "12." reads as 12.
  if (number.endsWith(QLatin1Char('.'))) number.chop(1);
  // The C locale makes "." the decimal point whatever the user's locale.
  return QLocale::c().toDouble(number);
}

QString SettingNumber(const QString& text) {
  const double value = LeadingValue(text);
  // Shortest form, so "2.50 months" gives "2.5". A negative zero is also written as "0".
  return value == 0 ? QStringLiteral("0") : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace vilmara
