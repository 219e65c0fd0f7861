/*
 * Shows the first-run screen that asks for the user's name and address. Continue is enabled only
 * while both fields hold non-blank text. On Continue the text goes to settings slots 1 and 2 and
 * is saved. The screen refuses to close until that save succeeded, unless ClosingFlag() is 1, and
 * it emits Closed whenever a close is accepted, which is what RunStartupScreens waits on.
 */
#include "gui/mainwindow/welcome.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "core/records/settings_form.h"
#include "core/mainwindow/website.h"
#include "gui/mainwindow/app_control.h"
#include "gui/framework/framework.h"

namespace vilmara {

Welcome::Welcome(QWidget* parent) : Screen(QStringLiteral("welcome"), QStringLiteral("Introduction"), parent) {
  // No close button: the name and the address come first.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Welcome to Vilmara"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(10);

  auto* heading = new QLabel(
      QStringLiteral("Welcome to Vilmara, the software for everyone who is active in a church or a religious "
                     "community."),
      this);
  heading->setWordWrap(true);
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  heading->setFont(big);
  layout->addWidget(heading);
  for (const QString& text :
       {QStringLiteral("We thank you for installing this software, and we hope that you will enjoy its many features."),
        QStringLiteral("To personalise Vilmara, please enter your name and address. You can always amend this "
                       "later.")}) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }

  auto* form = new QFormLayout();
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("your_name"));
  // The name can never be longer than UserNameLimit() characters.
  name_->setMaxLength(UserNameLimit());
  address_ = new QPlainTextEdit(this);
  address_->setObjectName(QStringLiteral("your_address"));
  // Tab moves on to the next field instead of typing a tab into the address.
  address_->setTabChangesFocus(true);
  // The box is tall enough for four lines of text plus 12 pixels.
  address_->setFixedHeight(address_->fontMetrics().lineSpacing() * 4 + 12);
  form->addRow(QStringLiteral("Your &name:"), name_);
  form->addRow(QStringLiteral("Your &address:"), address_);
  layout->addSpacing(6);
  layout->addLayout(form);
  layout->addSpacing(8);

  // A new database comes with lists and settings to start from; say where they are changed.
  auto* starter = new QLabel(
      QStringLiteral("Vilmara starts with lists you can use at once, such as contact types and kinds of "
                     "appointment, and with a working day from 08:00 to 18:00. You can change them at any time "
                     "in the Setup menu, under Lists of values and Settings."),
      this);
  starter->setObjectName(QStringLiteral("starter_note"));
  starter->setWordWrap(true);
  layout->addWidget(starter);
  layout->addStretch(1);

  auto* bottom = new QHBoxLayout();
  // The link is shown only when ProductWebsite gives a non-empty address, and the address is
  // HTML-escaped so characters such as & or " cannot break the anchor.
  if (const QString site = ProductWebsite(); !site.isEmpty()) {
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()), this);
    web->setObjectName(QStringLiteral("website"));
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(web, &QLabel::linkActivated, this, [this](const QString& link) { OpenDocument(this, link); });
    bottom->addWidget(web);
  }
  bottom->addStretch(1);
  continue_ = new QPushButton(QStringLiteral("Continue"), this);
  continue_->setObjectName(QStringLiteral("continue"));
  continue_->setToolTip(
      QStringLiteral("After you have entered name and address, you are ready to start using Vilmara."));
  continue_->setDefault(true);
  bottom->addWidget(continue_);
  layout->addLayout(bottom);

  connect(name_, &QLineEdit::textChanged, this, &Welcome::UpdateContinue);
  connect(address_, &QPlainTextEdit::textChanged, this, &Welcome::UpdateContinue);
  connect(continue_, &QPushButton::clicked, this, &Welcome::Continue);
  // Run once here so Continue starts disabled, because both fields are still empty.
  UpdateContinue();
  setMinimumWidth(520);
  adjustSize();
}

void Welcome::UpdateContinue() {
  // Whitespace alone does not count: a name of "   " keeps the button disabled.
  continue_->setEnabled(!name_->text().trimmed().isEmpty() && !address_->toPlainText().trimmed().isEmpty());
}

void Welcome::Continue() {
  // Nothing happens while the fields are not both filled in.
  if (!continue_->isEnabled()) return;
  // Both texts are stored as typed, without the trimming used for the check.
  Settings().SetSlot(1, name_->text());
  Settings().SetSlot(2, address_->toPlainText());
  try {
    // On a DbError the message is shown and done_ stays false, so the screen stays open and the
    // user can try again.
    SaveSettings(CurrentDatabase(), 1, 12);
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("Your name and address cannot be stored.\r\n\r\nThe error is: ") + e.Message());
    return;
  }
  // done_ is set only after the save succeeded, and closeEvent lets the window go because of it.
  done_ = true;
  close();
}

void Welcome::closeEvent(QCloseEvent* event) {
  // A close is refused while done_ is false, unless ClosingFlag() is 1.
  if (!done_ && ClosingFlag() != 1) {
    event->ignore();
    return;
  }
  event->accept();
  // Closed is emitted only for accepted closes, and it ends the waiting loop in RunStartupScreens.
  emit Closed();
}

}  // namespace vilmara
