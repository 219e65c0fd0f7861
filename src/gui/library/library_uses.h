#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// "My services": the services in which one library record was used, newest first. Opened with
// "<record number>;<title>".
class LibraryUses : public ListScreen {
  Q_OBJECT
 public:
  explicit LibraryUses(QWidget* parent = nullptr);
  bool Open() override;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenUse(const QString& mode);

  qint64 libId_ = 0;
  QString title_;
};

}  // namespace vilmara
