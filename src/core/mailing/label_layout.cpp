/*
 * Places the letters of a mailing on label sheets. SlotOfLetter turns a letter's index into a
 * sheet, row and column, always reading the sheet through Normalised. LabelRectTwips turns that
 * slot into a rectangle in twips, either from a preset's millimetre measures or by sharing the
 * page out evenly.
 */
#include "core/mailing/label_layout.h"

#include <algorithm>

#include "core/records/settings.h"

namespace vilmara {
namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kLeftTwips = 200;
constexpr double kTopTwips = 400;
constexpr double kBottomReserveTwips = 1200;

}  // namespace

LabelSheet LabelSheet::Normalised() const {
  LabelSheet s = *this;
  s.across = std::max(1, across);
  s.down = std::max(1, down);
  if (s.first < 1 || s.first > s.across * s.down) s.first = 1;
  return s;
}

LabelSlot SlotOfLetter(const LabelSheet& sheet, int index) {
  const LabelSheet s = sheet.Normalised();
  const int perSheet = s.across * s.down;
  // Example: 3 across, 7 down, start label 5. Letter 0 has place 4, so row 2, column 2. Letter 17
  // has place 21, which opens sheet 1 at row 1, column 1. A negative index counts as 0.
  const int place = s.first - 1 + std::max(0, index);
  const int within = place % perSheet;
  return {place / perSheet, 1 + within / s.across, 1 + within % s.across};
}

QList<LabelPreset> LabelPresets() {
  return {
      {QStringLiteral("A4, 3 x 7 labels of 70 x 42.3 mm"), 3, 7, 70, 42.3, 0.45, 0, 70, 42.3},
      {QStringLiteral("A4, 3 x 8 labels of 70 x 37 mm"), 3, 8, 70, 37, 0.5, 0, 70, 37},
      {QStringLiteral("A4, 2 x 7 labels of 99.1 x 38.1 mm"), 2, 7, 99.1, 38.1, 15.15, 4.65, 101.6, 38.1},
  };
}

std::optional<LabelPreset> LabelPresetNamed(const QString& name) {
  for (const LabelPreset& p : LabelPresets())
    if (p.name == name) return p;
  return std::nullopt;
}

std::optional<LabelPreset> ChosenLabelPreset(int across, int down) {
  // A preset is kept only when its counts equal the sheet's, so a remembered sheet of another
  // shape does not apply.
  const auto preset = LabelPresetNamed(UserSetting(UserSettingOp::Read, QString::fromLatin1(kLabelSheetSetting)));
  if (!preset || preset->across != across || preset->down != down) return std::nullopt;
  return preset;
}

QRectF LabelRectTwips(const QSizeF& pageTwips, const LabelSheet& sheet, const LabelSlot& slot,
                      const LabelPreset* preset) {
  const LabelSheet s = sheet.Normalised();
  if (preset) {
    return QRectF((preset->left + (slot.column - 1) * preset->pitchX) * kTwipsPerMm,
                  (preset->top + (slot.row - 1) * preset->pitchY) * kTwipsPerMm, preset->width * kTwipsPerMm,
                  preset->height * kTwipsPerMm);
  }
  const double width = pageTwips.width() / s.across;
  const double height = (pageTwips.height() - kBottomReserveTwips) / s.down;
  // Each label's width loses 200 twips, so it ends 200 twips before the next column starts. With 2
  // across on a page 12000 twips wide, column 2 starts at 6200 and is 5800 wide.
  return QRectF(kLeftTwips + (slot.column - 1) * width, kTopTwips + (slot.row - 1) * height, width - kLeftTwips,
                height);
}

}  // namespace vilmara
