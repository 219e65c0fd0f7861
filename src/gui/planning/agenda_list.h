#pragma once
#include "gui/framework/list_screen.h"

namespace vilmara {

// The appointments with one contact, opened from the contact card with "<contact id>;<name>"
// (ContactAgendaOpeningText).
class AgendaList : public ListScreen {
  Q_OBJECT
 public:
  explicit AgendaList(QWidget* parent = nullptr);
  bool Open() override;
  qint64 ContactId() const { return contactId_; }

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void OpenAppointment(const QString& mode);
  qint64 contactId_ = 0;
  QString name_;
};

}  // namespace vilmara
