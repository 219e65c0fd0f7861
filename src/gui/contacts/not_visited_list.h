#pragma once
#include "core/contacts/visits.h"
#include "gui/framework/list_screen.h"

class QComboBox;
class QSpinBox;

namespace vilmara {

// The households not visited for a chosen number of months, or never: the oldest first, with
// the date and the kind of the last visit. A visit is any appointment with the household, or
// only those of the type of visit chosen.
class NotVisitedList : public ListScreen {
  Q_OBJECT
 public:
  explicit NotVisitedList(QWidget* parent = nullptr);

  bool Open() override;
  NotVisitedSelection Selection() const;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void FillChoices();
  void SetFilter();

  QSpinBox* months_;
  QComboBox* visitType_;
  QComboBox* contactType_;
  QComboBox* area_;
  bool filling_ = false;
};

}  // namespace vilmara
