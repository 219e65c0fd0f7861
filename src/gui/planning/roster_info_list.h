#pragma once
#include <QDate>

#include "gui/framework/list_screen.h"

class QComboBox;

namespace vilmara {

// The reading schedules from a date over the planning horizon, of all lectionaries or of one.
// Opened with a date ("*" before it is allowed); empty means today.
class RosterInfoList : public ListScreen {
  Q_OBJECT
 public:
  explicit RosterInfoList(QWidget* parent = nullptr);

  bool Open() override;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void Detail();

  QComboBox* schedule_;
  QDate from_;
};

}  // namespace vilmara
