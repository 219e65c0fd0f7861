#pragma once
#include "gui/framework/screen.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vilmara {

// The welcome screen of the first start: it asks a new user for name and address and cannot
// be left without them.
class Welcome : public Screen {
  Q_OBJECT
 public:
  explicit Welcome(QWidget* parent = nullptr);

  QLineEdit* NameField() const { return name_; }
  QPlainTextEdit* AddressField() const { return address_; }
  QPushButton* ContinueButton() const { return continue_; }

 public slots:
  void Continue();
  // There is no way back: Escape does nothing here.
  void Back() override {}

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateContinue();

  QLineEdit* name_;
  QPlainTextEdit* address_;
  QPushButton* continue_;
  bool done_ = false;
};

}  // namespace vilmara
