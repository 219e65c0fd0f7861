#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// The Bible references of one library record, in book order. Opened with
// "<record number>;<title>".
class BibleList : public ListScreen {
  Q_OBJECT
 public:
  explicit BibleList(QWidget* parent = nullptr);
  bool Open() override;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenReference(const QString& mode);

  qint64 libId_ = 0;
  QString title_;
};

}  // namespace vilmara
