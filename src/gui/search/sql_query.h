#pragma once
#include "gui/framework/screen.h"

class QPlainTextEdit;

namespace vilmara {

// "Advanced search": a statement typed by hand, shown in the search results; or, after
// "@CMD=", commands that change the database, run after a confirmation and a safety copy.
class SqlQuery : public Screen {
  Q_OBJECT
 public:
  explicit SqlQuery(QWidget* parent = nullptr);
  bool Open() override;
  QPlainTextEdit* Text() const { return text_; }
  void RunSearch();

 private:
  QPlainTextEdit* text_;
};

}  // namespace vilmara
