#pragma once
#include "core/mailing/address_styles.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vilmara {

class Contacts;

// "Call contact": for the household the contact card shows, the address in one of five
// styles on the clipboard, a letter or fax from a template, an e-mail and a telephone call.
class Envelop : public Screen {
  Q_OBJECT
 public:
  explicit Envelop(QWidget* parent = nullptr);
  // One envelope, shown again on whichever contact the card shows then.
  bool StaysLoaded() const override { return true; }
  bool Open() override;

  // The address as shown and put on the clipboard.
  QString AddressText() const;

 public slots:
  void Compose();
  void SendLetter() { SendFromTemplate(QStringLiteral("Letter")); }
  void SendFax() { SendFromTemplate(QStringLiteral("Fax")); }
  void SendEmail();
  void Dial();

 protected:
  bool event(QEvent* event) override;

 private:
  // Reads the contact card again: the address, the e-mail addresses and the numbers. False
  // when it shows no stored contact.
  bool Reload();
  void SendFromTemplate(const QString& name);
  Contacts* Card() const;

  AddressContact contact_;
  qint64 contactId_ = 0;
  QListWidget* styles_;
  QPlainTextEdit* address_;
  QCheckBox* attention_;
  QListWidget* phones_;
  QListWidget* emails_;
  QPushButton* dial_;
  QPushButton* sendEmail_;
};

}  // namespace vilmara
