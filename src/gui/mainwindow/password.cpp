/*
 * Shows the password screen in one of two modes, chosen by Open from the opening text: "*" sets a
 * new password with an entry and a confirmation field, and any other text checks the password with
 * a single field. Open must run before Continue, because it sets the mode and resets the shared
 * state: setMode_, the wrong-entry count wrong_ and the passed_ flag. Continue stores or checks
 * the password, and sets passed_ only on success. Every close, whether through Back, a success or
 * the last wrong attempt, goes through closeEvent, which clears both fields and reports passed_
 * through Closed.
 */
#include "gui/mainwindow/password.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "core/mainwindow/password.h"

namespace vilmara {

Password::Password(QWidget* parent) : Screen(QStringLiteral("password"), QStringLiteral("Password"), parent) {
  // No close button: in check mode the only ways on are the right password and Back.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Vilmara"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(12);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("title"));
  title_->setWordWrap(true);
  title_->setMinimumWidth(380);
  QFont strong = title_->font();
  strong.setBold(true);
  title_->setFont(strong);
  layout->addWidget(title_);

  auto* form = new QFormLayout();
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  auto field = [this](const char* name) {
    auto* f = new QLineEdit(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setEchoMode(QLineEdit::Password);
    // The field is as wide as twelve 'M' characters of its own font, so it scales with the font
    // size instead of using a fixed pixel count.
    f->setFixedWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    return f;
  };
  entry_ = field("entry");
  again_ = field("again");
  againLabel_ = new QLabel(QStringLiteral("&Again for verification"), this);
  againLabel_->setBuddy(again_);
  form->addRow(QStringLiteral("&Enter the password"), entry_);
  form->addRow(againLabel_, again_);
  layout->addLayout(form);
  layout->addSpacing(6);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("back"));
  back_->setToolTip(QStringLiteral("Back to the previous screen."));
  // Return in the fields is handled by the returnPressed connections below, not by a default
  // button.
  back_->setAutoDefault(false);
  continue_ = new QPushButton(QStringLiteral("&Continue"), this);
  continue_->setObjectName(QStringLiteral("continue"));
  continue_->setAutoDefault(false);
  buttons->addWidget(back_);
  buttons->addWidget(continue_);
  layout->addLayout(buttons);

  connect(back_, &QPushButton::clicked, this, &Password::Back);
  connect(continue_, &QPushButton::clicked, this, &Password::Continue);
  connect(entry_, &QLineEdit::returnPressed, this, &Password::Continue);
  // The confirmation field runs Continue too; in check mode it is hidden, so only the entry field
  // can send Return there.
  connect(again_, &QLineEdit::returnPressed, this, &Password::Continue);
  // The window fits what it shows: the check has one field, setting the password two.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Password::Open() {
  // Only the exact text "*" selects set mode; an empty or any other opening text gives check mode.
  setMode_ = OpeningText() == QLatin1String("*");
  title_->setText(setMode_ ? QStringLiteral("You can protect Vilmara with a password. If you leave the password blank, "
                                            "the protection will be disabled.")
                           : QStringLiteral("Vilmara is protected with a password."));
  againLabel_->setVisible(setMode_);
  again_->setVisible(setMode_);
  entry_->clear();
  again_->clear();
  // Reset on each opening, so a reopened screen starts with all kAttempts tries and without an
  // earlier success.
  wrong_ = 0;
  passed_ = false;
  entry_->setFocus();
  return true;
}

void Password::Continue() {
  if (setMode_) {
    // Two blank fields are equal and pass this test, which is how a blank password is stored.
    if (entry_->text() != again_->text()) {
      ShowMessage(kNote, QStringLiteral("Both passwords are not identical!"));
      return;
    }
    try {
      SetPassword(CurrentDatabase(), Settings(), entry_->text());
    } catch (const std::exception& e) {
      ShowMessage(kProblem, QStringLiteral("The password cannot be stored.\r\n\r\nThe error is: ") +
                                QString::fromUtf8(e.what()));
      return;
    }
    // passed_ must be set before close(), because closeEvent emits Closed with its value.
    passed_ = true;
    close();
    return;
  }

  bool right = false;
  try {
    right = CheckPassword(CurrentDatabase(), Settings(), entry_->text());
  } catch (const DbError& e) {
    // Only the rewrite of an older plain slot writes; the password itself was right.
    right = true;
    ShowMessage(kProblem, QStringLiteral("The password could not be stored in its protected form.\r\n\r\nThe error is: ") +
                              e.Message());
  } catch (const std::exception& e) {
    ShowMessage(kProblem, QStringLiteral("The password cannot be checked.\r\n\r\nThe error is: ") +
                              QString::fromUtf8(e.what()));
    return;
  }
  // Reached after a right or a wrong check, and the typed password is cleared in both cases.
  entry_->clear();
  if (right) {
    passed_ = true;
    close();
    return;
  }
  // With kAttempts 3, the first wrong entry raises wrong_ to 1 and the second to 2, and each shows
  // the note. The third raises it to 3, which is not below 3, so Back closes the screen with
  // passed_ still false.
  if (++wrong_ < kAttempts) {
    ShowMessage(kNote, QStringLiteral("The password is not correct!"));
    entry_->setFocus();
    return;
  }
  Back();
}

// The result travels through closeEvent's Closed signal, so leaving needs nothing more than a
// close.
void Password::Back() { close(); }

void Password::closeEvent(QCloseEvent* event) {
  // Clearing here covers every way out, so no typed password stays in the widgets after the window
  // closes.
  entry_->clear();
  again_->clear();
  event->accept();
  emit Closed(passed_);
}

}  // namespace vilmara
