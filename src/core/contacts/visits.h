#pragma once
#include <QDate>
#include <QString>

#include "core/contacts/communication.h"

namespace vilmara {

// The visits schedule: the appointments with contacts from a date over the planning horizon,
// narrowed by part of day, type of contact, type of visit and section. The period and every
// choice are bound values of one statement.
enum class VisitPart { EntireDay = 0, Morning = 1, Afternoon = 2, Evening = 3 };
QString VisitPartItems();  // "Entire day;Morning;Afternoon;Evening"

struct VisitSelection {
  QDate from;
  int months = 6;
  VisitPart part = VisitPart::EntireDay;
  QString contactType;  // the texts chosen in the lists; "" for no choice
  QString visitType;
  QString area;
  QDate Until() const { return from.addMonths(months); }
};
ContactQuery VisitListQuery(const VisitSelection& selection);
QString VisitColumns();
// "My visits schedule for 01-Mar-2026 until 01-Sep-2026"; the list adds the count.
QString VisitCaption(const VisitSelection& selection);

// The households not visited since a number of months before `today`, or never: a visit is
// any appointment with the contact up to today, or only those of one type of visit. Oldest
// first, the never visited before all others, each with the date and the type of its last
// visit. Households in which nobody is alive any more are left out.
struct NotVisitedSelection {
  QDate today;
  int months = 12;
  qint64 visitTypeId = 0;  // 0: every type of appointment counts
  QString contactType;     // texts chosen in the lists; "" for no choice
  QString area;
  QDate Since() const { return today.addMonths(-months); }
};
ContactQuery NotVisitedQuery(const NotVisitedSelection& selection);
QString NotVisitedColumns();
// "Not visited since 13-Dec-2025"; the list adds the count.
QString NotVisitedCaption(const NotVisitedSelection& selection);

}  // namespace vilmara
