#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QTextCharFormat;
class QFontComboBox;
class QLineEdit;
class QTextEdit;
class QTimer;
class QToolButton;

namespace vilmara {

// The toolbar above a rich-text editor: font and size, the font dialog, bold, italic,
// underline, alignment, bullets, cut, copy, paste, search and replace, and a status box with
// the cursor's line and the size of the stored text ("Row12 (3kb)"). It shows the state of
// the selection after every move of the cursor.
class RichTextToolbar : public QWidget {
  Q_OBJECT
 public:
  RichTextToolbar(QTextEdit* text, QWidget* parent);

  QString StatusText() const;

 public slots:
  void Refresh();
  // The text was replaced as a whole (another note shown): the size is worked out anew.
  void TextReplaced();

 private:
  void Apply(const std::function<void(QTextCharFormat&)>& change);
  void ToggleBullets();
  void RefreshStatus();

  QTextEdit* text_;
  QFontComboBox* font_;
  QComboBox* size_;
  QToolButton* bold_;
  QToolButton* italic_;
  QToolButton* underline_;
  QToolButton* left_;
  QToolButton* center_;
  QToolButton* right_;
  QToolButton* bullet_;
  QLineEdit* status_;
  QTimer* sizeTimer_;
  int rtfBytes_ = 0;
};

}  // namespace vilmara
