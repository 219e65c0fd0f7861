#pragma once
#include "gui/framework/list_screen.h"

class QCheckBox;

namespace vilmara {

// The user's actions, all or only the outstanding ones, highest priority first.
class ActionList : public ListScreen {
  Q_OBJECT
 public:
  explicit ActionList(QWidget* parent = nullptr);

 protected:
  void FillGrid() override;
  QString CaptionBase() const override { return QStringLiteral("My actions"); }

 private:
  void OpenAction(const QString& mode);
  QCheckBox* outstanding_;
};

}  // namespace vilmara
