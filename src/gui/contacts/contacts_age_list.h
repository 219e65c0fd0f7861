#pragma once
#include <QDate>

#include "gui/framework/list_screen.h"

class QComboBox;
class QLineEdit;

namespace vilmara {

class DateField;

// "Contacts per age": every person of every household with the age on a base date, narrowed
// by type, membership, gender, section and an age range. Opened with "*" and optionally an
// ISO date, which becomes the base date.
class ContactsAgeList : public ListScreen {
  Q_OBJECT
 public:
  explicit ContactsAgeList(QWidget* parent = nullptr);
  bool Open() override;
  QDate BaseDate() const { return base_; }

 protected:
  void FillGrid() override;
  QString CaptionBase() const override { return QStringLiteral("Contacts per age"); }

 private:
  void ApplyFilter();
  void BaseDateEdited();
  void Detail();

  QDate base_;
  DateField* baseDate_;
  QComboBox* type_;
  QComboBox* member_;
  QComboBox* sex_;
  QComboBox* area_;
  QLineEdit* from_;
  QLineEdit* to_;
};

}  // namespace vilmara
