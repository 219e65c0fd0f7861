/*
 * Builds the SQL and bound values of the two transaction lists over view_tax, and the header list
 * of their grid.
 */
#include "core/finance/tax_lists.h"

#include "core/base/dates.h"

namespace vilmara {

QStringList TaxPeriodItems() {
  return {QStringLiteral("Last month"), QStringLiteral("Last quarter"), QStringLiteral("Last year")};
}

// Index 1 is 90 days and 2 is 365; 0 and any other index give 30.
int TaxPeriodDays(int periodIndex) {
  switch (periodIndex) {
    case 1: return 90;
    case 2: return 365;
    default: return 30;
  }
}

TaxListQuery GeneralTaxListQuery(const TaxListChoice& choice) {
  TaxListQuery q;
  // A date with a time of day still belongs to the base date.
  q.sql = QStringLiteral("select * from view_tax where tax_date>=? and tax_date<?");
  // Period 0 reads from 30 days before the base date up to, but not including, the day after it.
  q.params << IsoDate(choice.baseDate.addDays(-TaxPeriodDays(choice.period))) << IsoDate(choice.baseDate.addDays(1));
  // Each non-empty choice appends its condition and its value together, so the placeholders and
  // the values stay in the same order.
  auto add = [&q](const QString& value, const char* condition) {
    if (value.isEmpty()) return;
    q.sql += QLatin1String(condition);
    q.params << value;
  };
  add(choice.klass, " and type_name=?");
  add(choice.bank, " and bank=?");
  add(choice.parish, " and place=?");
  q.sql += QStringLiteral(" order by tax_date desc");
  return q;
}

TaxListQuery LinkedTaxListQuery(const QString& letter, qint64 id) {
  return {QStringLiteral("select * from view_tax where tax_type=? and tax_ref_id=? order by tax_date desc"),
          {letter, id}};
}

// A blank label falls back to its default name.
QString TaxListColumns(const QString& field1Label, const QString& field2Label) {
  auto label = [](const QString& text, const char* fallback) {
    QString t = text.trimmed();
    if (t.isEmpty()) return QString::fromLatin1(fallback);
    // A ";" would split the header list.
    return t.replace(QLatin1Char(';'), QLatin1Char(','));
  };
  // The three empty leading entries head the hidden id and type columns.
  return QStringLiteral(";;;Date;Type;Amount;Class;Cash/bank;Description;Relates to;Parish;") +
         label(field1Label, "Field 1") + QLatin1Char(';') + label(field2Label, "Field 2") + QLatin1Char(';');
}

}  // namespace vilmara
