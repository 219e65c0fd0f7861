#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vilmara {

class Database;

// The on-the-road workbook: contacts, coming appointments and services, the special days of
// the coming month and the open actions, one sheet each, to copy to a phone or tablet.

struct OnTheRoadChoices {
  bool contacts = true;
  bool agenda = true;
  bool days = true;
  bool actions = true;
  bool Any() const { return contacts || agenda || days || actions; }
};

// The per-user state text: the four choices as "1|1|1|1" in the order of the screen
// (contacts, agenda, days, actions); missing parts count as ticked.
OnTheRoadChoices ParseOnTheRoadState(const QString& state);
QString OnTheRoadState(const OnTheRoadChoices& choices);

// The file the workbook goes to: the name typed, with ".xlsx" in place of a missing extension
// or of ".xls", and in `documentsFolder` when the name has no folder of its own.
QString OnTheRoadPath(const QString& typed, const QString& documentsFolder);

// The sheets in the order they are written, with their statements' header lists: "" drops the
// column, "$" marks a date.
struct OnTheRoadSheet {
  QString name;
  QString sql;
  QStringList headers;
};
QList<OnTheRoadSheet> OnTheRoadSheets(const OnTheRoadChoices& choices);

// Writes the workbook of the chosen sheets to `path` (replaced only when the whole workbook
// was written). With "Special days" chosen the special days are first rebuilt for today and
// the 31 days after it. `progress` gets the sheet being written and a percentage. Throws
// std::runtime_error with the reason.
void WriteOnTheRoadWorkbook(Database& db, const OnTheRoadChoices& choices, const QString& path,
                            const std::function<void(const QString& step, int percent)>& progress = {});

}  // namespace vilmara
