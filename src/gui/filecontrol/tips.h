#pragma once
#include <QStringList>

#include "gui/framework/screen.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace vilmara {

// The tip of the day. Opened with "start" by start-up, which shows nothing when there are no
// tips; opened from the menus it says so.
class Tips : public Screen {
  Q_OBJECT
 public:
  explicit Tips(QWidget* parent = nullptr);
  bool Open() override;

  QPlainTextEdit* Text() const { return text_; }
  QLabel* Caption() const { return caption_; }
  QCheckBox* ShowAtStart() const { return showAtStart_; }
  int Position() const { return position_; }

 public slots:
  void Ok();
  void Move(int step);

 private:
  void ShowTip();

  QStringList tips_;
  int position_ = 0;
  QPlainTextEdit* text_;
  QLabel* caption_;
  QCheckBox* showAtStart_;
};

}  // namespace vilmara
