#pragma once
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vilmara {

class DateField;

// One entry of the lending register: what, to or from whom, when, and when it came back. The
// object is a library record or a typed description, the person a contact or a typed name.
// Opened as "mode;owner;entry;letter", where the letter "L" or "C" fixes the object or person.
class LendEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit LendEdit(QWidget* parent = nullptr);

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;
  void AlsoWrite(qint64 id) override;

 private:
  void FillLibrary();
  qint64 ChosenLibrary() const;
  qint64 ChosenContact() const;
  QChar Letter() const;
  void UpdateButtons();
  void OpenLinked(const char* screen);

  DateField* date_;
  QComboBox* type_;
  QComboBox* library_;
  QLineEdit* object_;
  QToolButton* objectPick_;
  QComboBox* contact_;
  QLineEdit* person_;
  QToolButton* personPick_;
  DateField* expected_;
  DateField* actual_;
  QCheckBox* lost_;
  QPushButton* detail1_;
  QPushButton* detail2_;
};

}  // namespace vilmara
