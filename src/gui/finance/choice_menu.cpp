/*
 * Base screen for small menus: a heading, a frame of radio buttons whose ids are their indexes in
 * the options list, and Next, Help and Back buttons. The Next button and Return or Enter both call
 * Next, which passes the checked id to the subclass's OpenChosen through RunGuarded. Chosen and
 * Choose read and set the checked option by index.
 */
#include "gui/finance/choice_menu.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/framework/guard.h"

namespace vilmara {

ChoiceMenu::ChoiceMenu(const QString& name, const QString& helpSubject, const QString& title, const QString& frame,
                       const QStringList& options, QWidget* parent)
    : Screen(name, helpSubject, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  auto* heading = new QLabel(title, this);
  heading->setWordWrap(true);
  layout->addWidget(heading);
  auto* box = new QGroupBox(frame, this);
  auto* boxLayout = new QVBoxLayout(box);
  // A QButtonGroup is exclusive by default, so at most one option is checked and checkedId gives
  // its index.
  options_ = new QButtonGroup(this);
  for (int i = 0; i < options.size(); ++i) {
    auto* option = new QRadioButton(options.at(i), box);
    // The object names opt0, opt1, … match the ids given to the group.
    option->setObjectName(QStringLiteral("opt%1").arg(i));
    options_->addButton(option, i);
    boxLayout->addWidget(option);
  }
  layout->addWidget(box, 1);
  // A group of options always has one chosen, so Next with Enter opens the first at once.
  if (QAbstractButton* first = options_->button(0)) first->setChecked(true);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  // Each button is added after the stretch in call order, which gives Next, Help, Back from left
  // to right.
  auto button = [this, buttons](const QString& text, const char* objectName, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(objectName));
    b->setToolTip(tip);
    buttons->addWidget(b);
    return b;
  };
  auto* next = button(QStringLiteral("&Next >>"), "next", QStringLiteral("Go to the screen with search criteria."));
  auto* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  auto* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  next->setDefault(true);
  layout->addLayout(buttons);
  connect(next, &QPushButton::clicked, this, &ChoiceMenu::Next);
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
}

void ChoiceMenu::keyPressEvent(QKeyEvent* event) {
  // Enter goes on to the chosen screen, as the default button of a dialog would.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Next();
    return;
  }
  Screen::keyPressEvent(event);
}

// checkedId returns -1 when no option is checked.
int ChoiceMenu::Chosen() const { return options_->checkedId(); }

void ChoiceMenu::Choose(int option) {
  // An index that has no button is ignored.
  if (QAbstractButton* b = options_->button(option)) b->setChecked(true);
}

void ChoiceMenu::Next() {
  const int option = Chosen();
  // With no option checked, nothing opens.
  if (option < 0) return;
  RunGuarded([this, option] { OpenChosen(option); });
}

}  // namespace vilmara
