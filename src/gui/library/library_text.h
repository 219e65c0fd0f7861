#pragma once
#include <QString>

#include "gui/framework/screen.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTextEdit;
class QTimer;
class QToolButton;

namespace vilmara {

// "My texts": a small word processor over the full text of a library record (the sermon or
// the article itself). Opened with "*<record number>;<title and references>". The text is
// kept as RTF; Back stores it, and a text left empty is removed.
class LibraryText : public Screen {
  Q_OBJECT
 public:
  explicit LibraryText(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;
  QTextEdit* Text() const { return text_; }
  QString StatusText() const;

 public slots:
  void Back() override;
  void DeleteText();
  void OpenFile();
  void SaveFile();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildToolbar();
  void RefreshToolbar();
  void RefreshStatus();
  bool Store();

  qint64 libId_ = 0;
  bool loaded_ = false;
  int rtfBytes_ = 0;
  QTextEdit* text_;
  QFontComboBox* font_;
  QComboBox* size_;
  QLineEdit* status_;
  QToolButton* bold_;
  QToolButton* italic_;
  QToolButton* underline_;
  QToolButton* left_;
  QToolButton* center_;
  QToolButton* right_;
  QToolButton* bullet_;
  QTimer* sizeTimer_;
};

}  // namespace vilmara
