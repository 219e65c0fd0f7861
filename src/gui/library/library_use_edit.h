#pragma once
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vilmara {

// The use of a library record in one service of the schedule, chosen from the services with a
// parish, optionally only those with the record's type of service or liturgical year.
class LibraryUseEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit LibraryUseEdit(QWidget* parent = nullptr);

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;

 private:
  void FillServices();
  qint64 Chosen() const;

  QCheckBox* sameSermon_;
  QCheckBox* sameYear_;
  QComboBox* service_;
  QPushButton* detail_;
  QString sermon_;
  QString year_;
};

}  // namespace vilmara
