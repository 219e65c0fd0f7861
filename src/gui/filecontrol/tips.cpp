/*
 * Shows the tip of the day: one tip at a time from the tips file, arrows that move through the
 * tips and wrap around, a caption with the position, and a checkbox for showing a tip at start-up.
 * Open reads the tips and the stored state, picks the position with NextTipPosition and centres
 * the window. Ok stores the checkbox and the current position, then closes. position_ is 1-based
 * and is shared by Move, ShowTip and Ok.
 */
#include "gui/filecontrol/tips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/log.h"
#include "core/base/screen_names.h"
#include "core/filecontrol/tips.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {
// Setting key for the show-at-start flag and the last position shown. Open reads it and Ok writes
// it.
const QString kTipsKey = QStringLiteral("tips");
}

Tips::Tips(QWidget* parent) : Screen(QString::fromLatin1(screen::kTips), QStringLiteral("Tips"), parent) {
  setWindowTitle(QStringLiteral("Tip of the day"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);
  auto* heading = new QLabel(QStringLiteral("Did you know ... ?"), this);
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  heading->setFont(big);
  layout->addWidget(heading);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("tip_rtext"));
  text_->setReadOnly(true);
  // The text area is at least seven lines high in its own font.
  text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * 7);
  layout->addWidget(text_, 1);
  showAtStart_ = new QCheckBox(QStringLiteral("Show a tip every time Vilmara starts."), this);
  showAtStart_->setObjectName(QStringLiteral("show_at_start"));
  layout->addWidget(showAtStart_);

  auto* bottom = new QHBoxLayout();
  auto* previous = new QToolButton(this);
  previous->setObjectName(QStringLiteral("previous"));
  previous->setArrowType(Qt::LeftArrow);
  previous->setToolTip(QStringLiteral("Click here to browse through the tips."));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("navigator"));
  caption_->setAlignment(Qt::AlignCenter);
  // The caption is wide enough for three-digit numbers, so the arrows do not shift as the caption
  // text changes.
  caption_->setMinimumWidth(caption_->fontMetrics().horizontalAdvance(QStringLiteral("Tip 000 from 000")) + 8);
  auto* next = new QToolButton(this);
  next->setObjectName(QStringLiteral("next"));
  next->setArrowType(Qt::RightArrow);
  next->setToolTip(QStringLiteral("Click here to browse through the tips."));
  bottom->addWidget(previous);
  bottom->addWidget(caption_);
  bottom->addWidget(next);
  bottom->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  bottom->addWidget(ok);
  bottom->addWidget(help);
  layout->addLayout(bottom);

  connect(previous, &QToolButton::clicked, this, [this] { Move(-1); });
  connect(next, &QToolButton::clicked, this, [this] { Move(1); });
  connect(ok, &QPushButton::clicked, this, &Tips::Ok);
  connect(help, &QPushButton::clicked, this, &Tips::Help);
  resize(480, 300);
}

bool Tips::Open() {
  try {
    // A read failure is logged and then handled like an empty tips file.
    tips_ = ReadTips(Paths().tipsPath);
  } catch (const std::exception& e) {
    tips_.clear();
    WriteLog(QStringLiteral("The tips cannot be read: ") + QString::fromUtf8(e.what()));
  }
  if (tips_.isEmpty()) {
    // At start-up a missing tips file only means no tip.
    if (OpeningText() != QLatin1String("start")) ShowMessage(kNote, QStringLiteral("There are no tips to show."));
    return false;
  }
  const TipsState state = ParseTipsState(UserSetting(UserSettingOp::Read, kTipsKey));
  showAtStart_->setChecked(state.showAtStart);
  // NextTipPosition gets the stored state and the tip count. ShowTip uses the result as a 1-based
  // index.
  position_ = NextTipPosition(state, static_cast<int>(tips_.size()));
  ShowTip();
  // The window is centred on the primary screen's available area. With no primary screen it keeps
  // its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect place(QPoint(), size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
  }
  return true;
}

void Tips::Move(int step) {
  const int count = static_cast<int>(tips_.size());
  if (count == 0) return;
  // Wraps within 1..count. The position is shifted to 0-based, the step and count are added so
  // that a step of -1 from the first tip stays non-negative, and the result is shifted back. With
  // 5 tips, -1 from 1 gives (0-1+5)%5+1 = 5, and +1 from 5 gives (4+1+5)%5+1 = 1.
  position_ = (position_ - 1 + step + count) % count + 1;
  ShowTip();
}

void Tips::ShowTip() {
  // value returns an empty string for an index out of range, so a position of 0 shows empty text
  // instead of failing.
  text_->setPlainText(tips_.value(position_ - 1));
  caption_->setText(TipCaption(position_, static_cast<int>(tips_.size())));
}

void Tips::Ok() {
  // The position being shown is stored. NextTipPosition receives it the next time the screen
  // opens.
  UserSetting(UserSettingOp::Store, kTipsKey, TipsStateText({showAtStart_->isChecked(), position_}));
  close();
}

}  // namespace vilmara
