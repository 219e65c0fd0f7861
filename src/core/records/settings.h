#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace vilmara {

class Database;

// The settings slots 1 to 25 of the Settings table, held in memory, and the 13 free-field
// labels made from slot 21.
class SettingsArray {
 public:
  static constexpr int kSlots = 25;
  static constexpr int kFreeFields = 13;

  QString Slot(int slot) const;            // "" for a slot out of range or never loaded
  void SetSlot(int slot, const QString& value);
  QString FreeFieldLabel(int index) const; // 0 .. 12; "" when missing
  QStringList FreeFieldLabels() const { return labels_; }
  void RebuildFreeFieldLabels();

 private:
  std::array<QString, kSlots + 1> slots_{};
  QStringList labels_;
};

// The program's settings array.
SettingsArray& Settings();

// The labels of the contact's free fields con_spec1 to con_spec3: free-field labels 4, 5 and 6.
// The mail merge names those columns by them and the notepad offers them as merge fields, so
// both take them from here.
QStringList ContactFreeFieldLabels(const SettingsArray& settings = Settings());

// Reads every slot from the database (a missing row, or the value -1, reads "").
void LoadSettings(Database& db, SettingsArray& settings = Settings());
// Writes the slots first..last: the first save of a slot inserts its row, later ones update it.
void SaveSettings(Database& db, int first, int last, const SettingsArray& settings = Settings());

// The free-field labels that the upgrade writes when slot 21 is blank.
QString DefaultFreeFieldLabels();

// The per-user store (application "Vilmara", section "Settings").
enum class UserSettingOp { Read = 0, Store = 1, Delete = 2 };
QString UserSetting(UserSettingOp op, const QString& key, const QString& value = QString());
// Every key of the section.
QStringList UserSettingKeys();
// Deletes the whole section.
void ClearUserSettings();
// Keeps the per-user settings in this file instead of the user's own store (tests, demo).
// An empty path returns to the user's store.
void SetUserSettingsFile(const QString& path);

}  // namespace vilmara
