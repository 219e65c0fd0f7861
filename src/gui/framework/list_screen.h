#pragma once
#include "gui/framework/screen.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vilmara {

class GridList;

// A list screen: a title, one grid list, and a row of buttons. It stays loaded after Back and
// fills its list again each time it becomes active, keeping the user's place. The caption
// ends with the number of rows; the buttons that need a row are enabled only when there is one.
class ListScreen : public Screen {
  Q_OBJECT
 public:
  ListScreen(const QString& name, const QString& helpSubject, QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;
  GridList* Grid() const { return grid_; }

 public slots:
  // Fills the list; list screens give their query and columns in FillGrid.
  void Refresh();

 protected:
  // The screen's own query: calls Grid()->FillList(...).
  virtual void FillGrid() = 0;
  // The caption before the count: "My actions" gives "My actions (12)".
  virtual QString CaptionBase() const = 0;

  void SetTitle(const QString& text);
  QVBoxLayout* TopArea() const { return top_; }
  QHBoxLayout* ButtonRow() const { return buttons_; }
  // A button in the row; `needsRow` buttons are enabled only when the list has rows.
  QPushButton* AddButton(const QString& text, const QString& tooltip, bool needsRow = false);
  // Export, Print, Help and Back, at the end of the row.
  void AddStandardButtons();
  // Fills the list again whenever a row of `table` is stored or deleted, from any window, so
  // the list shows the change at once.
  void FollowTable(const QString& table);

  bool event(QEvent* event) override;

 private:
  void AfterFill(int rows);

  GridList* grid_;
  QLabel* title_;
  QVBoxLayout* top_;
  QHBoxLayout* buttons_;
  QList<QPushButton*> needRow_;
};

}  // namespace vilmara
