#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <array>

#include "gui/framework/browsing_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vilmara {

class DateField;

// The household card "My contacts": one contact at a time, with head of the family, partner,
// family situation, address, telephone and membership, free fields and notes, and the buttons
// to everything that hangs on the contact. It walks the contacts as a browsing screen does
// (opening texts there); moving to another contact stores the changes of the shown one.
class Contacts : public BrowsingScreen {
  Q_OBJECT
  // The contact shown, for the screens that work on it; 0 for a new contact not yet stored.
  Q_PROPERTY(qint64 shownContactId READ ShownContactId)

 public:
  explicit Contacts(QWidget* parent = nullptr);

  qint64 ShownContactId() const { return ShownId(); }

 public slots:
  void DeleteShown();
  void Swap();

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  QString MissingFields() const override;
  bool CheckBeforeSave() override;
  void AfterShow() override;
  void ShownAgain() override;

 private:
  void BuildForm();
  void BuildButtons();
  void FillTypes();
  void ReadFreeFieldCaptions();

  qint64 TypeId() const;
  void UpdateCaption();
  void UpdateButtons();
  void UpdateTooltips();
  void UpdateUnderlines();
  void ShowNoteIfAny();
  void PickAddress();
  void LookUpPostcode();
  void OpenLinked(const QString& screen, const QString& openingText);
  void ViewExternalNotes();

  QString postcodeSearch_;
  QString extNotes_;

  QComboBox* type_;
  QLineEdit* number_;
  QLineEdit* surname_;
  QLineEdit* firstName_;
  // Date fields 0-3 head, 4-7 partner (birth, death, baptism, confession), 8-9 partnership.
  std::array<DateField*, 10> dates_{};
  // Head and partner fields in pairs, as Swap exchanges them.
  QList<QPair<QWidget*, QWidget*>> swapPairs_;
  QLineEdit* adres1_;
  QLineEdit* adres2_;
  QLineEdit* postcode_;
  QLineEdit* city_;
  QComboBox* children_;
  QCheckBox* reminder_;
  QCheckBox* always_;
  QList<QComboBox*> listChoices_;
  std::array<QLabel*, 3> specLabels_{};
  QToolButton* extNotesButton_;

  QPushButton* insert_;
  QPushButton* delete_;
  QPushButton* family_;
  QPushButton* comm_;
  QPushButton* agenda_;
  QPushButton* lending_;
  QPushButton* tax_;
  QPushButton* pic_;
  QPushButton* postit_;
  QPushButton* swap_;
  QPushButton* envelop_;
};

}  // namespace vilmara
