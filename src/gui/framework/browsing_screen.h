#pragma once
#include <QList>
#include <QString>

#include "gui/framework/navigation_caller.h"
#include "gui/framework/record_screen.h"

class QLabel;
class QToolButton;

namespace vilmara {

// A record screen that walks rows, one at a time: every row of its table, newest first; one
// row; or the rows of the list that opened it (see navigation_caller.h). It stays loaded, and
// Back stores the shown row and hides it. Moving to another row, New and Save store the shown
// row first, through the save step; a refusal keeps the row on screen with what was typed.
//
// Opening texts ("*" first reloads): "" walks all rows; an id shows that one row; "&" walks the
// rows of the calling list.
class BrowsingScreen : public RecordScreen {
  Q_OBJECT
 public:
  // `noun` names a row in the navigation bar's tips ("First contact").
  BrowsingScreen(const QString& name, const QString& helpSubject, const QString& table, const QString& idColumn,
                 const QString& noun, QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  // The row shown; 0 for a new row not stored yet, or when nothing is shown.
  qint64 ShownId() const;
  bool IsMarkedOpen() const { return open_; }
  bool IsNewRow() const { return newRow_; }
  bool IsShowing() const { return shown_; }
  // Walking every row of the table (not one row, nor a calling list): a new row can be added.
  bool WalksAll() const { return source_ == Source::All; }
  // The shown row's place in what the screen walks: "3 from 120".
  QString PositionText() const;
  // First, previous, position, next, last: placed by the screen where it fits.
  QWidget* NavigationBar() const { return nav_; }

 public slots:
  void Back() override;
  // A new row, after the shown one is stored; on a new row, stores it.
  void NewOrSave();
  void MoveFirst() { Step(Move::First); }
  void MovePrevious() { Step(Move::Previous); }
  void MoveNext() { Step(Move::Next); }
  void MoveLast() { Step(Move::Last); }

 protected:
  // The ids the screen walks when opened without an id.
  virtual QString WalkQuery() const;
  // After a row, a new row or nothing was shown, and after the shown row was stored.
  virtual void AfterShow() {}
  // Shown again while still open (the user came back from a linked screen).
  virtual void ShownAgain() {}

  // Stores the shown row when it holds changes (or always). False when the screen must stay:
  // the save was refused and the user keeps the row on screen.
  bool StoreShown(bool evenUntouched = false, SaveRefusal refusal = SaveRefusal::Stay);
  // After the screen deleted the shown row itself: shows the one before it, or hides.
  void ForgetShown(qint64 id);
  // A row the screen added itself (a copy): shown, at the end of what the screen walks, or
  // alone when the screen was not walking every row.
  void ShowAddedRow(qint64 id);

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Source { All, One, Caller };
  enum class Move { First, Previous, Next, Last };

  void Reload(const QString& rest);
  void ShowRow(int index);
  void ShowCallerRow();
  void StartNewRow();
  void ShowNothing();
  void Shown();
  void UpdateNavigation();
  void Step(Move move);
  void StepCaller(Move move);

  Source source_ = Source::All;
  QList<qint64> ids_;  // what the screen walks; the shown row alone when opened with an id
  int pos_ = 0;
  bool shown_ = false;   // a row (stored or new) is on screen
  bool newRow_ = false;  // the row on screen is new, not stored yet
  bool open_ = false;    // prepared by a reload; cleared by Back, a close and the last delete
  NavigationCaller caller_;

  QWidget* nav_;
  QToolButton* navFirst_;
  QToolButton* navPrevious_;
  QToolButton* navNext_;
  QToolButton* navLast_;
  QLabel* navPosition_;
};

}  // namespace vilmara
