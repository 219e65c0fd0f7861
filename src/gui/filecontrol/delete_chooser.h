#pragma once
#include "gui/framework/screen.h"

class QButtonGroup;

namespace vilmara {

// The first step of the bulk delete: which kind of record. The search that follows selects
// the records, and its results list deletes them with what depends on them.
class DeleteChooser : public Screen {
  Q_OBJECT
 public:
  explicit DeleteChooser(QWidget* parent = nullptr);
  QButtonGroup* Choices() const { return choices_; }

 public slots:
  void Next();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* choices_;
};

}  // namespace vilmara
