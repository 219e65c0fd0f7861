#pragma once
#include <QChar>
#include <functional>
#include <memory>
#include <optional>

#include "core/records/record_binding.h"
#include "core/records/record_opening.h"
#include "core/records/save_record.h"
#include "gui/framework/field_binder.h"
#include "gui/framework/screen.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vilmara {

// A screen bound to one row of a table, opened with a RecordOpening ("mode;parent;id[;extra]"
// where the mode is "I" add, "U" edit or "D" delete). It prepares the row when opened, stores
// it with "&Back" (or deletes it with "&Yes"), asks before changes are thrown away, and
// reports a refusal with the error report. Its form is made with a FormBuilder.
class RecordScreen : public Screen {
  Q_OBJECT
 public:
  RecordScreen(const QString& name, const QString& helpSubject, const QString& table, const QString& idColumn,
               QWidget* parent = nullptr);

  QChar Mode() const { return mode_; }
  const QString& Table() const { return table_; }
  const QString& IdColumn() const { return idColumn_; }
  qint64 RecordId() const { return record_ ? record_->Id() : 0; }
  QString ParentValue() const { return opening_.parent; }
  const RecordOpening& Opening() const { return opening_; }
  bool IsActive() const { return active_; }
  SaveOutcome LastOutcome() const { return lastOutcome_; }
  RecordBinding& Record() { return *record_; }
  FieldBinder& Fields() { return fields_; }
  const FieldBinder& Fields() const { return fields_; }

  QPushButton* BackButton() const { return back_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* ConfirmationLabel() const { return confirmation_; }

  bool Open() override;

  // For the form builder: the area the fields are laid out in, binding a field, and work to
  // do each time the screen opens, before the row is read (filling choice lists).
  QWidget* FormArea() const { return form_; }
  void BindField(QWidget* widget, const QString& column, const FieldBinder::Options& options);
  void AtOpen(std::function<void()> work) { atOpen_.push_back(std::move(work)); }

 public slots:
  void Back() override;
  void Cancel();

 public:
  // On the delete screen Back is its Yes: Escape there answers No and deletes nothing.
  void EscapePressed() override;

 signals:
  void RecordStored(qint64 id);
  void RecordDeleted(qint64 id);

 protected:
  // The row of buttons left of Back.
  QHBoxLayout* ButtonRow() const { return buttons_; }
  // A button on the right, before Help.
  void AddBesideHelp(QWidget* widget);
  // A line of the screen above the form (an introduction) or between the form and the buttons.
  void AddAboveForm(QWidget* widget);
  void AddAboveButtons(QLayout* layout);
  // Binds a field to a column of the screen's table.
  void Bind(QWidget* widget, const QString& column);

  virtual void AfterLoad() {}
  virtual void ApplyDefaults() {}
  // The screen's own checks before storing; false keeps the screen open (it says why).
  virtual bool CheckBeforeSave() { return true; }
  // The names of the required fields that are empty, separated by ", ", or "".
  virtual QString MissingFields() const { return {}; }
  // Further writes in the same transaction, once the row is stored (series, links).
  virtual void AlsoWrite(qint64 id) { Q_UNUSED(id); }

  // The save step without leaving, for buttons that store the record and then go on (a copy,
  // a related screen). True when the row is stored: the screen stays, editing the stored row.
  // When the user chose to close and lose the changes, the screen closes and answers false.
  bool StoreInPlace();
  // Shows another record in this screen, as if it had been opened with `openingText`.
  void Reopen(const QString& openingText);

  void closeEvent(QCloseEvent* event) override;

  // For screens that show more than one row in their life (a browsing screen):
  // the work registered with AtOpen, a fresh binding of the table, showing a row (mode "I"
  // starts a new one) - false when the row no longer exists - and the save step, where
  // `refusal` says whether a refused save asks to leave the screen.
  void RunAtOpen();
  void PrepareRecord();
  bool ShowRecord(QChar mode, qint64 id);
  std::optional<SaveOutcome> RunSaveStep(SaveRefusal refusal = SaveRefusal::AskToLeave);
  void SetActive(bool active) { active_ = active; }

 private:
  void SetMode(QChar mode);
  void Finish(SaveOutcome outcome);

  QString table_;
  QString idColumn_;
  RecordOpening opening_;
  std::vector<std::function<void()>> atOpen_;
  std::unique_ptr<RecordBinding> record_;
  FieldBinder fields_;
  QChar mode_ = QLatin1Char('U');
  bool active_ = false;
  bool closingAfterSave_ = false;
  SaveOutcome lastOutcome_;
  QWidget* form_;
  QHBoxLayout* buttons_;
  QHBoxLayout* bottom_;
  QPushButton* help_;
  QLabel* confirmation_;
  QPushButton* back_;
  QPushButton* cancel_;
};

}  // namespace vilmara
