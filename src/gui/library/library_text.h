#pragma once
#include <QString>

#include "gui/framework/screen.h"

class QTextEdit;

namespace vilmara {

class RichTextToolbar;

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
  bool Store();

  qint64 libId_ = 0;
  bool loaded_ = false;
  QTextEdit* text_;
  RichTextToolbar* toolbar_;
};

}  // namespace vilmara
