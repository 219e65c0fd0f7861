#pragma once
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace vilmara {

// "Search and replace" over the text of a rich-text editor: find the next place, replace it,
// or replace every place at once (one step for undo). It stays in front of the window of the
// text and keeps the focus while that window waits.
class FindReplace : public QWidget {
  Q_OBJECT
 public:
  explicit FindReplace(QTextEdit* text);

  // Finds the next place after the caret; false (and said on the window) when there is none.
  bool FindNext();
  // Replaces the selected place when it is what is sought, then finds the next one.
  bool ReplaceOne();
  int ReplaceAll();

  QLineEdit* FindField() const { return find_; }
  QLineEdit* ReplaceField() const { return replace_; }
  QString Status() const;

  // The window of this text, made when first asked for.
  static FindReplace* For(QTextEdit* text);

 private:
  QPointer<QTextEdit> text_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QCheckBox* backwards_;
  QLabel* status_;
};

}  // namespace vilmara
