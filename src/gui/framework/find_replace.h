#pragma once
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vilmara {

// "Search and replace" over the text of a rich-text editor. "Search" looks from the start of
// the text; once something is found the button reads "Next" and looks on after it, up to the
// end of the document, which it says ("End of the document."), as it says a text that is not
// there at all ("The search text has not been found."). "Replace" replaces the found place and
// looks on; "Replace All" replaces every place at once (one step for undo). The replace field
// and its buttons show while "Search and replace" is ticked. The window stays in front of the
// window of the text.
class FindReplace : public QWidget {
  Q_OBJECT
 public:
  explicit FindReplace(QTextEdit* text);

  // Finds the next place ("Search": from the start; "Next": after the found place); false,
  // with the message, when there is none.
  bool FindNext();
  // Replaces the selected place when it is what is sought, then finds the next one.
  bool ReplaceOne();
  int ReplaceAll();

  QLineEdit* FindField() const { return find_; }
  QLineEdit* ReplaceField() const { return replace_; }
  QString Status() const;

  // The window of this text, made when first asked for.
  static FindReplace* For(QTextEdit* text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StartOver();  // the next search starts at the beginning again
  void ShowReplacing(bool on);

  QPointer<QTextEdit> text_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QLabel* replaceLabel_;
  QCheckBox* replacing_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QPushButton* search_;
  QPushButton* replaceOne_;
  QPushButton* replaceAll_;
  QLabel* status_;
  bool searching_ = false;  // a place was found: the button reads "Next"
};

}  // namespace vilmara
