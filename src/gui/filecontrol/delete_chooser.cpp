/*
 * First step of the bulk delete: the user picks a kind of record. The constructor adds one radio
 * button for each entry of DeleteChoices(), and each button's id is that entry's index in the
 * list. Next() reads the same list again, looks up the checked id, closes this dialog and starts a
 * search with the delete action for that kind. Enter and Return also run Next().
 */
#include "gui/filecontrol/delete_chooser.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "core/filecontrol/transfer_choices.h"
#include "gui/framework/found_actions.h"

namespace vilmara {

DeleteChooser::DeleteChooser(QWidget* parent)
    : Screen(QString::fromLatin1(screen::kDelete), QStringLiteral("File control"), parent) {
  setWindowTitle(QStringLiteral("Delete records"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // Closing deletes the chooser, so Next() builds its request before close() and copies it into a
  // local first.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  auto* intro = new QLabel(QStringLiteral("You can delete multiple records using search criteria. For example the members "
                                          "of your previous community, a year of appointments, magazines of a certain "
                                          "edition, completed actions etc."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addWidget(new QLabel(QStringLiteral("Please indicate what you want to delete:"), this));
  choices_ = new QButtonGroup(this);
  const QList<DeleteChoice> kinds = DeleteChoices();
  // The button id equals the list index, and Next() uses it to index a fresh DeleteChoices() list,
  // so both calls must give the entries in the same order.
  for (int i = 0; i < kinds.size(); ++i) {
    auto* option = new QRadioButton(kinds[i].text, this);
    // Object names are built from KindName, for example choice_ followed by that kind's name.
    option->setObjectName(QStringLiteral("choice_%1").arg(KindName(kinds[i].kind)));
    choices_->addButton(option, i);
    layout->addWidget(option);
  }
  // The first option starts checked, so Next() has a checked id without any click.
  choices_->button(0)->setChecked(true);
  layout->addWidget(new QLabel(QStringLiteral("You can specify your search criteria in the next screen."), this));
  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  auto* next = new QPushButton(QStringLiteral("&Next >>"), this);
  next->setObjectName(QStringLiteral("next"));
  next->setDefault(true);
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(next);
  layout->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, &DeleteChooser::close);
  connect(next, &QPushButton::clicked, this, &DeleteChooser::Next);
  setMinimumWidth(420);
  adjustSize();
}

void DeleteChooser::Next() {
  const QList<DeleteChoice> kinds = DeleteChoices();
  const int chosen = choices_->checkedId();
  // checkedId() is -1 when no button is checked; that, or an id past the end of the list, does
  // nothing.
  if (chosen < 0 || chosen >= kinds.size()) return;
  FoundRecords request;
  request.kind = kinds[chosen].kind;
  request.action = FoundAction::kDelete;
  // The chooser closes before the search opens, so the search screen takes its place.
  close();
  StartSearch(request);
}

void DeleteChooser::keyPressEvent(QKeyEvent* event) {
  // Enter goes on to the search; Escape is Back, as on every screen.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Next();
    return;
  }
  Screen::keyPressEvent(event);
}

}  // namespace vilmara
