/*
 * Holds the numbered settings slots in memory, loads them from and saves them to the Settings
 * table, and keeps the free-field labels in step with slot 21. A separate per-user store is
 * reached through QSettings. Each call reopens that store on the native location or on the file
 * set by SetUserSettingsFile.
 */
#include "core/records/settings.h"

#include <QSettings>
#include <memory>

#include "core/db/database.h"

namespace vilmara {

QString SettingsArray::Slot(int slot) const {
  // Index 0 of the array is never used, so slot numbers index it directly.
  return slot >= 1 && slot <= kSlots ? slots_[static_cast<size_t>(slot)] : QString();
}

void SettingsArray::SetSlot(int slot, const QString& value) {
  if (slot < 1 || slot > kSlots) return;
  slots_[static_cast<size_t>(slot)] = value;
  // Only slot 21 feeds the labels, so only it triggers a rebuild.
  if (slot == 21) RebuildFreeFieldLabels();
}

QString SettingsArray::FreeFieldLabel(int index) const {
  return index >= 0 && index < labels_.size() ? labels_[index] : QString();
}

// A slot of "A;B" gets twelve ";" appended and splits into 14 parts. The first 13 are kept: "A",
// "B" and eleven empty labels.
void SettingsArray::RebuildFreeFieldLabels() {
  // Twelve separators appended so that every label exists even when fewer are stored.
  labels_ = (Slot(21) + QString(kFreeFields - 1, QLatin1Char(';'))).split(QLatin1Char(';')).mid(0, kFreeFields);
}

SettingsArray& Settings() {
  static SettingsArray settings;
  return settings;
}

QStringList ContactFreeFieldLabels(const SettingsArray& settings) {
  // Labels 4, 5 and 6 are zero-based.
  return {settings.FreeFieldLabel(4), settings.FreeFieldLabel(5), settings.FreeFieldLabel(6)};
}

void LoadSettings(Database& db, SettingsArray& settings) {
  const RowSet rows = db.OpenRecords(QStringLiteral("select type_id, type_val from Settings where type_id between 1 and ?"),
                                     {SettingsArray::kSlots});
  // Starting from a fresh array means a slot with no row reads "" instead of keeping an older
  // value.
  SettingsArray fresh;
  for (int r = 0; r < rows.Count(); ++r) {
    const QVariant value = rows.At(r, 1);
    const QString text = value.isNull() ? QString() : value.toString();
    fresh.SetSlot(rows.At(r, 0).toInt(), text == QLatin1String("-1") ? QString() : text);
  }
  // This covers a table with no slot 21 row, which would otherwise leave the label list empty.
  fresh.RebuildFreeFieldLabels();
  settings = fresh;
}

void SaveSettings(Database& db, int first, int last, const SettingsArray& settings) {
  Transaction transaction(db);
  // The range is clamped to 1..kSlots, so bounds outside it are ignored.
  for (int slot = std::max(first, 1); slot <= std::min(last, SettingsArray::kSlots); ++slot) {
    // The upsert needs type_id to be unique in Settings.
    db.RunSql(QStringLiteral("insert into Settings (type_id, type_val) values (?, ?) "
                             "on conflict(type_id) do update set type_val = excluded.type_val"),
              {slot, settings.Slot(slot)});
  }
  transaction.Commit();
}

QString DefaultFreeFieldLabels() {
  return QStringLiteral(
      "ISBN number;Location;Other 1;Other 2;Special remarks;Group;Occupation;Travelling;Activity;"
      "Contact person;Specifics;Paid to;Category");
}

namespace {
QString& SettingsFile() {
  static QString file;
  return file;
}

std::unique_ptr<QSettings> OpenStore() {
  std::unique_ptr<QSettings> store;
  // An empty path uses the platform store for organisation and application "Vilmara". A path uses
  // that INI file.
  if (SettingsFile().isEmpty())
    store = std::make_unique<QSettings>(QStringLiteral("Vilmara"), QStringLiteral("Vilmara"));
  else
    store = std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
  store->beginGroup(QStringLiteral("Settings"));
  return store;
}
}  // namespace

QString UserSetting(UserSettingOp op, const QString& key, const QString& value) {
  auto store = OpenStore();
  switch (op) {
    case UserSettingOp::Read:
      // The passed value is the default returned when the key is absent.
      return store->contains(key) ? store->value(key).toString() : value;
    case UserSettingOp::Store:
      store->setValue(key, value);
      return value;
    case UserSettingOp::Delete:
      if (store->contains(key)) store->remove(key);
      return {};
  }
  return {};
}

QStringList UserSettingKeys() { return OpenStore()->allKeys(); }

void ClearUserSettings() {
  auto store = OpenStore();
  // Removing the empty key inside a group clears every key of that group.
  store->remove(QString());  // the whole group
}

void SetUserSettingsFile(const QString& path) { SettingsFile() = path; }

}  // namespace vilmara
