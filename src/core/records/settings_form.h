#pragma once
#include <QString>
#include <QStringList>

namespace vilmara {

class Database;
class SettingsArray;

// What the settings screen shows on its tabs of settings and free fields, as the user typed it.
struct SettingsForm {
  QString name;           // slot 1
  QString address;        // slot 2
  QString birthdaysFrom;  // slot 3
  QString deceasedUntil;  // slot 4
  QString anniversaries;  // slot 5
  QString daysAhead;      // slot 6
  QString dayFrom;        // slot 7
  QString dayTo;          // slot 8
  QString interval;       // slot 9
  QString monthsAhead;    // slot 10
  bool showTips = false;     // per-user "tips"
  bool showToolbar = false;  // per-user "toolbar"
  QStringList freeFields;    // the 13 labels
};

// The form as the settings and the per-user store hold it now.
SettingsForm ReadSettingsForm(const SettingsArray& settings);

// Stores the form: slots 1 to 10 (the number slots as the numeric value of their text), the
// per-user show flags (keeping what follows the flag), and slot 21 from the free fields; then
// reads the settings back.
void SaveSettingsForm(Database& db, SettingsArray& settings, const SettingsForm& form);

// Why the form cannot be stored as typed, or "": a number field that does not begin with a
// number ("abc"), or whose number is outside the limits the program works with. A field left
// empty is not a problem.
QString SettingsFormProblem(const SettingsForm& form);

// Slot 21 from the 13 free fields: a field blank after trimming becomes "Field" + its number,
// and ";" is removed from every field (it separates them).
QString FreeFieldsSlot(const QStringList& fields);

// The longest name the user can give (settings slot 1): it is written as the author of the
// library records made from services, so it keeps that column's limit.
int UserNameLimit();

// True when a per-user show value ("toolbar", "tips") begins with a digit other than 0.
bool ShowFlagOn(const QString& value);
// The value with its first character replaced by the flag, the rest (a position) kept.
QString WithShowFlag(const QString& value, bool on);

}  // namespace vilmara
