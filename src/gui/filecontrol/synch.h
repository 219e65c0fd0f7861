#pragma once
#include "gui/framework/screen.h"

class QCheckBox;
class QLineEdit;

namespace vilmara {

// On the road: the contacts, the coming agenda, the special days of the coming month and the
// open actions written as a workbook for a phone or tablet.
class Synch : public Screen {
  Q_OBJECT
 public:
  explicit Synch(QWidget* parent = nullptr);
  bool Open() override;
  QLineEdit* FileField() const { return file_; }

 public slots:
  void Start();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCheckBox* contacts_;
  QCheckBox* agenda_;
  QCheckBox* days_;
  QCheckBox* actions_;
  QLineEdit* file_;
};

}  // namespace vilmara
