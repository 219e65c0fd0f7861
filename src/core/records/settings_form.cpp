/*
 * Maps the settings screen to storage. ReadSettingsForm fills a form from the slots and the
 * per-user store. SettingsFormProblem checks the numbers before saving. SaveSettingsForm
 * normalises the numbers, writes slots 1 to 10 and 21, updates the tips and toolbar flags, and
 * reloads the array. The show flags live in the first character of a per-user value, and the rest
 * of that value is kept.
 */
#include "core/records/settings_form.h"

#include <QRegularExpression>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/records/lists_of_values.h"
#include "core/records/settings.h"

namespace vilmara {

SettingsForm ReadSettingsForm(const SettingsArray& settings) {
  SettingsForm form;
  form.name = settings.Slot(1);
  form.address = settings.Slot(2);
  form.birthdaysFrom = settings.Slot(3);
  form.deceasedUntil = settings.Slot(4);
  form.anniversaries = settings.Slot(5);
  form.daysAhead = settings.Slot(6);
  form.dayFrom = settings.Slot(7);
  form.dayTo = settings.Slot(8);
  form.interval = settings.Slot(9);
  form.monthsAhead = settings.Slot(10);
  // Only the first character of the stored value decides the flag.
  form.showTips = ShowFlagOn(UserSetting(UserSettingOp::Read, QStringLiteral("tips")));
  form.showToolbar = ShowFlagOn(UserSetting(UserSettingOp::Read, QStringLiteral("toolbar")));
  form.freeFields = settings.FreeFieldLabels();
  return form;
}

void SaveSettingsForm(Database& db, SettingsArray& settings, const SettingsForm& form) {
  settings.SetSlot(1, form.name);
  settings.SetSlot(2, form.address);
  // "15 minutes" is stored as "15". Slots 1, 2 and 5 are stored as typed.
  settings.SetSlot(3, SettingNumber(form.birthdaysFrom));
  settings.SetSlot(4, SettingNumber(form.deceasedUntil));
  settings.SetSlot(5, form.anniversaries);
  settings.SetSlot(6, SettingNumber(form.daysAhead));
  settings.SetSlot(7, SettingNumber(form.dayFrom));
  settings.SetSlot(8, SettingNumber(form.dayTo));
  settings.SetSlot(9, SettingNumber(form.interval));
  settings.SetSlot(10, SettingNumber(form.monthsAhead));
  settings.SetSlot(21, FreeFieldsSlot(form.freeFields));
  {
    // Both ranges are written inside one outer transaction. Slots 11 to 20 keep what is stored.
    Transaction transaction(db);
    SaveSettings(db, 1, 10, settings);
    SaveSettings(db, 21, 21, settings);
    transaction.Commit();
  }
  // Each flag is written back over the value read, so only its first character changes.
  for (const auto& [key, on] : {std::pair{QStringLiteral("tips"), form.showTips},
                                std::pair{QStringLiteral("toolbar"), form.showToolbar}})
    UserSetting(UserSettingOp::Store, key, WithShowFlag(UserSetting(UserSettingOp::Read, key), on));
  // Reloading brings the in-memory array in line with what the table now holds.
  LoadSettings(db, settings);
}

int UserNameLimit() { return ColumnLimit(QStringLiteral("Library"), QStringLiteral("lib_author")); }

QString SettingsFormProblem(const SettingsForm& form) {
  struct NumberField {
    const QString& text;
    const char* label;
    double lowest;
    double highest;
  };
  // Limits that keep every screen working: no special days is not a window of 0 days, and a
  // time list needs a working day and a step that fits in it.
  const NumberField fields[] = {
      {form.birthdaysFrom, "Remind me of birthdays as of", 0, 150},
      {form.deceasedUntil, "Remind me of deceased until", 0, 100},
      {form.daysAhead, "Remind me of special days", 1, 366},
      {form.dayFrom, "My working day is from", 0, 23},
      {form.dayTo, "to", 1, 24},
      {form.interval, "interval (min)", 5, 120},
      {form.monthsAhead, "I plan my schedule", 1, 60},
  };
  // A number may be followed by a word ("15 minutes"), as it always could.
  static const QRegularExpression startsWithNumber(QStringLiteral("^\\s*\\d"));
  // The first field out of range decides the message. A "0" for special days reports "from 1 to
  // 366".
  for (const NumberField& f : fields) {
    if (f.text.trimmed().isEmpty()) continue;  // left empty, as a new file's settings are
    const double value = LeadingValue(f.text);
    // The pattern needs a digit at the start, so "-3" or ".5" is refused even when LeadingValue
    // reads a number from it.
    if (!startsWithNumber.match(f.text).hasMatch() || value < f.lowest || value > f.highest)
      return QStringLiteral("You have to enter a number from %1 to %2 in the field \"%3\".")
          .arg(f.lowest)
          .arg(f.highest)
          .arg(QLatin1String(f.label));
  }
  // A day from 9 to 9 fails here, since the end must be strictly later.
  if (!form.dayFrom.trimmed().isEmpty() && !form.dayTo.trimmed().isEmpty() &&
      LeadingValue(form.dayTo) <= LeadingValue(form.dayFrom))
    return QStringLiteral("The working day has to end after it begins.");
  return {};
}

// The slot always has exactly 13 parts. Entries past the 13th are dropped, and missing ones are
// filled.
QString FreeFieldsSlot(const QStringList& fields) {
  QStringList cleaned;
  for (int i = 0; i < SettingsArray::kFreeFields; ++i) {
    QString field = fields.value(i);
    // A ";" inside a label would shift every later label, so it is removed.
    field.remove(QLatin1Char(';'));
    // A blank third label becomes "Field3".
    if (field.trimmed().isEmpty()) field = QStringLiteral("Field%1").arg(i + 1);
    cleaned << field;
  }
  return cleaned.join(QLatin1Char(';'));
}

bool ShowFlagOn(const QString& value) {
  // "" and values starting with "0" or a non-digit are off.
  return !value.isEmpty() && value[0] >= QLatin1Char('1') && value[0] <= QLatin1Char('9');
}

QString WithShowFlag(const QString& value, bool on) {
  // "0xyz" turned on gives "1xyz", and an empty value gives "1".
  return (on ? QStringLiteral("1") : QStringLiteral("0")) + value.mid(1);
}

}  // namespace vilmara
