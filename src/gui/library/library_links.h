#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// The library records linked to one record, seen from that record whichever way each link
// was made. Opened with "<record number>;<title>".
class LibraryLinkList : public ListScreen {
  Q_OBJECT
 public:
  explicit LibraryLinkList(QWidget* parent = nullptr);
  bool Open() override;
  void Back() override;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenLink(const QString& mode);

  qint64 libId_ = 0;
  QString title_;
};

}  // namespace vilmara
