#pragma once
#include <QRect>
#include <QList>
#include <QString>
#include <QStringList>

namespace vilmara {

// The tips of the tip of the day, in the order of their ids, as plain text. The tips file is
// an old Access file, or a SQLite file with the same table Tips (tip_id, tip_rtext). Throws
// std::runtime_error when the file is missing, unreadable or has no such table.
QStringList ReadTips(const QString& tipsPath);

// The per-user value "tips": "1" or "0" (show at start), then the position of the tip shown
// last (1-based).
struct TipsState {
  bool showAtStart = false;
  int lastShown = 0;
};
TipsState ParseTipsState(const QString& value);
QString TipsStateText(const TipsState& state);
// The position of the tip to show next: the one after the last shown, the first after the last.
int NextTipPosition(const TipsState& state, int tipCount);
// "Tip 3 from 40".
QString TipCaption(int position, int tipCount);

// The per-user value "toolbar": "1" or "0" (open at start), then the place of the window
// ("1;400;660;300;60": left, top, width, height).
struct ToolbarState {
  bool open = false;
  QRect place;  // null when none was stored
};
ToolbarState ParseToolbarState(const QString& value);
QString ToolbarStateText(const ToolbarState& state);

// Where the toolbar goes: the stored place when it has a size and lies mostly on one of the
// `screens`, else `fallback` (its default place on the current screen).
QRect ToolbarPlace(const QRect& stored, const QList<QRect>& screens, const QRect& fallback);

}  // namespace vilmara
