#pragma once
#include "gui/framework/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vilmara {

// The password screen. Opened with "*" (from the settings screen) it sets the password, where a
// blank one switches the protection off; opened otherwise (at start-up) it asks for it, and
// the third wrong entry ends the program, as Back does.
class Password : public Screen {
  Q_OBJECT
 public:
  static constexpr int kAttempts = 3;

  explicit Password(QWidget* parent = nullptr);

  bool Open() override;
  bool SetMode() const { return setMode_; }
  // True once the right password was typed (check mode) or the password was stored (set mode).
  bool Passed() const { return passed_; }

  QLabel* TitleLabel() const { return title_; }
  QLineEdit* Entry() const { return entry_; }
  QLineEdit* Again() const { return again_; }
  QPushButton* ContinueButton() const { return continue_; }
  QPushButton* BackButton() const { return back_; }

 public slots:
  void Continue();
  void Back() override;

 signals:
  // The window closed; in check mode the program goes on only when `passed` is true.
  void Closed(bool passed);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* title_;
  QLineEdit* entry_;
  QLabel* againLabel_;
  QLineEdit* again_;
  QPushButton* back_;
  QPushButton* continue_;
  bool setMode_ = false;
  bool passed_ = false;
  int wrong_ = 0;
};

}  // namespace vilmara
