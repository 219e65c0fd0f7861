#pragma once
#include "gui/framework/record_screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vilmara {

class DateField;

// One family relation of a contact: the relationship, and either another contact (a linked
// relation, listed for both) or the member's own data. Opened with "<mode>;<contact id>;
// <relation id>"; the contact id owns a new relation.
class FamilyEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit FamilyEdit(QWidget* parent = nullptr);

  qint64 OwnerId() const { return ownerId_; }
  qint64 RelatedContactId() const;

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  QString MissingFields() const override;
  bool CheckBeforeSave() override;
  void AlsoWrite(qint64 id) override;

 private:
  // "This person is already in my contacts": shows the frame that applies and empties what
  // the other kind of relation does not keep.
  void ApplyLinkSwitch();
  void UpdateDetail();
  void UpdateAgeTooltip();
  void ShowNoteIfAny();
  void GoToDetail();
  void GoToNote();

  qint64 ownerId_ = 0;
  QLabel* contact_;
  QComboBox* familyType_;
  QCheckBox* fromContacts_;
  QStackedWidget* person_;
  QGroupBox* selectFrame_;
  QComboBox* related_;
  QGroupBox* dataFrame_;
  QLineEdit* surname_;
  QLineEdit* initials_;
  QLineEdit* firstname_;
  QComboBox* sex_;
  QComboBox* member_;
  DateField* birthday_;
  DateField* deathday_;
  DateField* baptday_;
  DateField* profday_;
  QLineEdit* notes_;
  QPushButton* detail_;
  QPushButton* note_;
};

}  // namespace vilmara
