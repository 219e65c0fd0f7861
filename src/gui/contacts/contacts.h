#pragma once
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "core/records/record_binding.h"
#include "gui/framework/field_binder.h"
#include "gui/framework/navigation_caller.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vilmara {

class DateField;

// The household card "My contacts": one contact at a time, with head of the family, partner,
// family situation, address, telephone and membership, free fields and notes, and the buttons
// to everything that hangs on the contact. It stays loaded; Back stores and hides it.
//
// Opening texts ("*" first reloads): "" walks all contacts, newest first; an id shows that one
// contact; "&" walks the rows of the list that opened it (see navigation_caller.h). Moving to
// another contact stores the changes of the shown one.
class Contacts : public Screen {
  Q_OBJECT
  // The contact shown, for the screens that work on it; 0 for a new contact not yet stored.
  Q_PROPERTY(qint64 shownContactId READ ShownContactId)

 public:
  explicit Contacts(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;
  qint64 ShownContactId() const;
  bool IsMarkedOpen() const { return open_; }
  // The shown contact's place in what the screen walks: "3 from 120".
  QString PositionText() const;

 public slots:
  void Back() override;
  void NewOrSave();
  void DeleteShown();
  void Swap();
  void MoveFirst() { Step(Move::First); }
  void MovePrevious() { Step(Move::Previous); }
  void MoveNext() { Step(Move::Next); }
  void MoveLast() { Step(Move::Last); }

 signals:
  void ContactStored(qint64 id);
  void ContactDeleted(qint64 id);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Source { All, One, Caller };
  enum class Move { First, Previous, Next, Last };
  enum class Outcome { Nothing, Stored, Stay, Discarded };

  void BuildForm();
  void BuildButtons();
  void FillChoiceLists();
  void ReadFreeFieldCaptions();
  void Reload(const QString& rest);

  void ShowRow(int index);
  void ShowCallerRow();
  void ReadLoadedRow();  // the row just loaded, onto the card
  void StartNewRow();
  void ShowNothing();
  void AfterShow();

  // Stores the shown contact when it holds changes (or always, for Save). A refusal is reported
  // with `letter` ("N" on Save and moves, "X" on Back, which asks whether to close anyway).
  Outcome StoreShown(QChar letter, bool evenUntouched = false);
  void Step(Move move);
  void StepCaller(Move move);

  qint64 TypeId() const;
  void UpdateCaption();
  void UpdateButtons();
  void UpdateTooltips();
  void UpdateUnderlines();
  void UpdatePosition();
  void ShowNoteIfAny();
  void ReminderClicked();
  void AlwaysClicked();
  void PickInto(QLineEdit* field, const QString& column);
  void PickAddress();
  void LookUpPostcode();
  void OpenLinked(const QString& screen, const QString& openingText);
  void ViewExternalNotes();

  std::unique_ptr<RecordBinding> record_;
  FieldBinder fields_;
  Source source_ = Source::All;
  QList<qint64> ids_;  // what the screen walks in browse mode; the shown contact alone otherwise
  int pos_ = 0;
  bool shown_ = false;   // a row (stored or new) is on screen
  bool newRow_ = false;  // the row on screen is a new contact, not stored yet
  bool open_ = false;    // prepared by a reload; cleared by Back, a close and the last delete
  NavigationCaller caller_;
  QString postcodeSearch_;
  QString extNotes_;

  QLabel* intro_;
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
  QList<QComboBox*> listChoices_;  // with the list table in their "list" property
  std::array<QLabel*, 3> specLabels_{};
  QPlainTextEdit* notes_;
  QToolButton* extNotesButton_;

  QWidget* nav_;
  QToolButton* navFirst_;
  QToolButton* navPrevious_;
  QToolButton* navNext_;
  QToolButton* navLast_;
  QLabel* navPosition_;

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
  QWidget* form_;
};

}  // namespace vilmara
