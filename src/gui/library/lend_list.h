#pragma once
#include "core/library/lending.h"
#include "gui/framework/list_screen.h"

class QCheckBox;
class QPushButton;

namespace vilmara {

// "My lending register": what was lent out or borrowed, for one library record ("<id>;L;<title>"),
// one contact ("<id>;C;<name>") or everything (""), newest first.
class LendList : public ListScreen {
  Q_OBJECT
 public:
  explicit LendList(QWidget* parent = nullptr);
  bool Open() override;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenEntry(const QString& mode);
  void UpdateDetails();

  LendingOwner owner_;
  QCheckBox* outstanding_;
  QPushButton* detail1_;
  QPushButton* detail2_;
};

}  // namespace vilmara
