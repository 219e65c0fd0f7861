#pragma once
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace vilmara {

// A sheet of labels as the print dialog gave it: labels across and down, and the label to
// start at, counted across (1-based). Read through Normalised: a count of 0 counts as 1, and a
// start of 0 or beyond the sheet starts at the first label.
struct LabelSheet {
  int across = 2;
  int down = 8;
  int first = 1;
  LabelSheet Normalised() const;
};

// Where a letter lands: on which sheet (0-based, counted from the first page of the run), and
// in which row and column of it (1-based).
struct LabelSlot {
  int page = 0;
  int row = 1;
  int column = 1;
  bool operator==(const LabelSlot&) const = default;
};

// The slot of letter `index` (0-based): the first at the start label, then left to right and
// down, a new sheet after the last row.
LabelSlot SlotOfLetter(const LabelSheet& sheet, int index);

// A common A4 sheet of labels: its counts, the size of one label, the margins of the first
// label from the paper's top left corner and the distance from one label to the next, in mm.
struct LabelPreset {
  QString name;
  int across;
  int down;
  double width;
  double height;
  double top;
  double left;
  double pitchX;
  double pitchY;
};
QList<LabelPreset> LabelPresets();
std::optional<LabelPreset> LabelPresetNamed(const QString& name);

// The sheet the user last picked in the print dialog (a per-user setting), when it has these
// counts; otherwise the labels share the page out evenly.
inline constexpr char kLabelSheetSetting[] = "mailing.label_sheet";
std::optional<LabelPreset> ChosenLabelPreset(int across, int down);

// The label's rectangle on the paper, in twips from the paper's top left corner. Without a
// preset the page is shared out evenly: the columns start 200 twips in and are a page width
// divided by the columns apart; the rows start 400 twips down and share the page height less
// 1200 twips. With a preset, its measures.
QRectF LabelRectTwips(const QSizeF& pageTwips, const LabelSheet& sheet, const LabelSlot& slot,
                      const LabelPreset* preset = nullptr);

}  // namespace vilmara
