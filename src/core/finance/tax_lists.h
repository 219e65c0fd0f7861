#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/db/database.h"

// The queries of the transaction lists: all transactions of a period ending on a base date,
// and the transactions that relate to one record. Both read view_tax, and ask the period
// and the selections of the engine rather than loading every transaction.
namespace vilmara {

// "Last month;Last quarter;Last year": 30, 90 and 365 days back from the base date.
QStringList TaxPeriodItems();
int TaxPeriodDays(int periodIndex);

struct TaxListChoice {
  QDate baseDate;
  int period = 0;  // index in TaxPeriodItems
  // Names chosen in the lists; empty for no condition.
  QString klass;
  QString bank;
  QString parish;
};

struct TaxListQuery {
  QString sql;
  SqlParams params;
};

// From the base date minus the period up to the base date, both included.
TaxListQuery GeneralTaxListQuery(const TaxListChoice& choice);
TaxListQuery LinkedTaxListQuery(const QString& letter, qint64 id);

// The list's header list: hidden ids and type, then the visible columns, the free fields
// headed by the user's labels.
QString TaxListColumns(const QString& field1Label, const QString& field2Label);

}  // namespace vilmara
