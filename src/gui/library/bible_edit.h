#pragma once
#include "gui/framework/record_screen.h"

class QComboBox;
class QLineEdit;

namespace vilmara {

// One Bible reference of a library record: the book, the passage from and to, and a note.
// What is typed in "From" and "to" is checked and stored as verse codes and a display text.
class BibleEdit : public RecordScreen {
  Q_OBJECT
 public:
  explicit BibleEdit(QWidget* parent = nullptr);

 protected:
  void AfterLoad() override;
  void ApplyDefaults() override;
  bool CheckBeforeSave() override;
  QString MissingFields() const override;
  void EscapePressed() override;

 private:
  void FillBooks();

  QComboBox* book_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLineEdit* notes_;
};

}  // namespace vilmara
