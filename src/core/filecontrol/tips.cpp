/*
 * Reads the tip-of-the-day texts from a SQLite tips file directly, or from an older file through a
 * temporary SQLite copy, and turns rich-text tips into plain text. It also turns the per-user
 * "tips" and "toolbar" values into their structs and back, so each Parse and Text pair must keep
 * the same layout. ToolbarPlace then decides whether a stored toolbar rectangle may be used on the
 * current screens.
 */
#include "core/filecontrol/tips.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/db/database.h"
#include "core/exchange/mdb_copy.h"
#include "core/notes/rtf_plain_text.h"

namespace vilmara {
namespace {

// Compares the first 16 bytes with the SQLite header, trailing NUL included; a file that cannot be
// opened or is shorter counts as not SQLite and goes the copy route.
bool IsSqliteFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QStringList TipsOf(Database& db) {
  QStringList tips;
  const RowSet rows = db.OpenRecords(QStringLiteral("select tip_rtext from Tips order by tip_id"));
  for (int r = 0; r < rows.Count(); ++r) {
    const QString text = rows.ValueAt(r, 0).toString();
    // A text that starts with "{\rtf" after trimming is treated as RTF and converted from its
    // UTF-8 bytes; any other text is only trimmed.
    tips << (text.trimmed().startsWith(QLatin1String("{\\rtf")) ? RtfToPlainText(text.toUtf8()).trimmed() : text.trimmed());
  }
  return tips;
}

}  // namespace

QStringList ReadTips(const QString& tipsPath) {
  if (!QFileInfo(tipsPath).isFile()) throw std::runtime_error("The tips file is missing.");
  if (IsSqliteFile(tipsPath)) {
    auto db = Database::Open(tipsPath, Database::Mode::ReadOnly, QStringLiteral("Tips"));
    return TipsOf(*db);
  }
  // The old file is read through a copy of its own, which goes when the tips are read.
  QTemporaryDir folder;
  if (!folder.isValid()) throw std::runtime_error("No temporary folder for the tips.");
  const QString copy = folder.filePath(QStringLiteral("tips.sqlite"));
  // The copy lives in the temporary folder, which is removed when `folder` goes out of scope on
  // return.
  CopyLegacyFile(tipsPath, copy);
  auto db = Database::Open(copy, Database::Mode::ReadOnly, QStringLiteral("Tips"));
  const QStringList tips = TipsOf(*db);
  // The database is closed before the temporary folder holding its file is removed.
  db->Close();
  return tips;
}

TipsState ParseTipsState(const QString& value) {
  TipsState state;
  if (value.isEmpty()) return state;
  // Any non-zero digit first means show at start: "17" gives true, "07" false, "x5" false.
  state.showAtStart = value.at(0).isDigit() && value.at(0) != QLatin1Char('0');
  // The rest is the last position: "17" gives 7; a negative number becomes 0, and text that is not
  // a number gives 0.
  state.lastShown = std::max(0, value.mid(1).trimmed().toInt());
  return state;
}

QString TipsStateText(const TipsState& state) {
  // No separator between flag and position: true with 7 gives "17", which ParseTipsState reads
  // back.
  return (state.showAtStart ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(state.lastShown);
}

int NextTipPosition(const TipsState& state, int tipCount) {
  if (tipCount <= 0) return 0;
  const int next = state.lastShown + 1;
  // Wraps to the first tip: last 40 of 40 gives 41, past the count, so 1; a stored 0 gives 1.
  return next > tipCount || next < 1 ? 1 : next;
}

QString TipCaption(int position, int tipCount) {
  return QStringLiteral("Tip %1 from %2").arg(position).arg(tipCount);
}

ToolbarState ParseToolbarState(const QString& value) {
  ToolbarState state;
  if (value.isEmpty()) return state;
  state.open = value.at(0).isDigit() && value.at(0) != QLatin1Char('0');
  // The padding keeps four fields after the flag even for "1" alone; "1;400;660;300;60" splits
  // into "", "400", "660", "300", "60" and empty extras.
  const QStringList parts = (value.mid(1) + QStringLiteral(";;;;")).split(QLatin1Char(';'));
  // parts[0] is what stood between the flag and the first ";" (nothing).
  const int left = parts.value(1).toInt();
  const int top = parts.value(2).toInt();
  const int width = parts.value(3).toInt();
  const int height = parts.value(4).toInt();
  // A zero or negative width or height leaves `place` null, so nothing is restored.
  if (width > 0 && height > 0) state.place = QRect(left, top, width, height);
  return state;
}

QString ToolbarStateText(const ToolbarState& state) {
  QString text = state.open ? QStringLiteral("1") : QStringLiteral("0");
  // A null place writes the flag alone, which ParseToolbarState reads back as no place.
  if (!state.place.isNull())
    text += QStringLiteral(";%1;%2;%3;%4")
                .arg(state.place.left())
                .arg(state.place.top())
                .arg(state.place.width())
                .arg(state.place.height());
  return text;
}

QRect ToolbarPlace(const QRect& stored, const QList<QRect>& screens, const QRect& fallback) {
  if (stored.isNull() || stored.width() <= 0 || stored.height() <= 0) return fallback;
  // Mostly on a screen: at least half of it, so that its title bar can be reached.
  const qint64 area = static_cast<qint64>(stored.width()) * stored.height();
  for (const QRect& screen : screens) {
    const QRect common = screen.intersected(stored);
    // Example: a 300x60 window (area 18000) with 150x60 on a screen gives 9000*2 = 18000, which is
    // enough; the window must also fit within that screen's size.
    if (static_cast<qint64>(common.width()) * common.height() * 2 >= area &&
        stored.width() <= screen.width() && stored.height() <= screen.height())
      return stored;
  }
  return fallback;
}

}  // namespace vilmara
