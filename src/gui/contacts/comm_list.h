#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// The log of talks and correspondence with one contact, newest first. Opened with
// "<contact id>;<name>".
class CommList : public ListScreen {
  Q_OBJECT
 public:
  explicit CommList(QWidget* parent = nullptr);
  bool Open() override;
  qint64 ContactId() const { return contactId_; }

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenCommunication(const QString& mode);

  qint64 contactId_ = 0;
  QString name_;
};

}  // namespace vilmara
