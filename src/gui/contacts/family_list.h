#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// The family relations of one contact: its unlinked members, and the linked relations in
// which it is either the owner or the related person. Opened with "<contact id>;<name>".
class FamilyList : public ListScreen {
  Q_OBJECT
 public:
  explicit FamilyList(QWidget* parent = nullptr);

  bool Open() override;
  qint64 ContactId() const { return contactId_; }

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenRelation(const QString& mode);

  qint64 contactId_ = 0;
  QString name_;
};

}  // namespace vilmara
