#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/records/grid_logic.h"

namespace vilmara {

// The two contact lists load their rows once and narrow them in memory: the choices become
// filter conditions on the loaded columns, never text pasted into SQL.
struct ListFilter {
  QList<FilterCondition> conditions;
  QString caption;
};

// The phone list: one row per contact from view_contacts_list.
QString PhoneListQuery();
QString PhoneListColumns();
struct PhoneListSelection {
  QString letter;  // "" or "A" ... "Z"
  QString type;
  QString area;
  QString name;
};
// `columns` are the names of the loaded columns.
ListFilter PhoneListFilter(const PhoneListSelection& selection, const QStringList& columns);

// The age list: every person of every household (head, partner, family members who are not
// contacts themselves), with the age in whole years on the base date (bound as ?1). A
// birthday on 29 February counts on 1 March in other years.
QString AgeListQuery();
QString AgeListColumns();
struct AgeListSelection {
  QString type;
  QString member;
  QString sex;
  QString area;
  QString ageFrom = QStringLiteral("0");
  QString ageTo = QStringLiteral("120");
};
ListFilter AgeListFilter(const AgeListSelection& selection, const QStringList& columns);

// The number at the start of a text, 0 when it has none ("12 years" is 12, "abc" is 0).
qint64 NumberAtStart(const QString& text);

}  // namespace vilmara
