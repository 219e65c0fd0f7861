/*
 * Lists the communication records of one contact and opens the edit screen for the chosen row.
 * Open reads the contact id and name from the opening text before the base class opens, and
 * FillGrid and CaptionBase then read them. New, Edit, Delete and an open request from the grid
 * each pass a mode letter and the contact id to CommEdit. The Agenda button opens the contact's
 * appointments with the same id and name.
 */
#include "gui/contacts/comm_list.h"

#include <QPushButton>

#include "core/base/screen_names.h"
#include "core/contacts/communication.h"
#include "core/planning/agenda_period.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

CommList::CommList(QWidget* parent) : ListScreen(screen::kCommList, QStringLiteral("Contacts"), parent) {
  SetTitle(QStringLiteral("You can keep track of all talks and correspondence with this person. From here, you can "
                          "also add and change appointments with this person."));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add new communication with this person."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a line and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select a line and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* agenda = AddButton(QStringLiteral("&Agenda"), QStringLiteral("Show all appointments with this person."));
  agenda->setObjectName(QStringLiteral("goto_agenda"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, [this] { OpenCommunication(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenCommunication(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenCommunication(QStringLiteral("D")); });
  // An open request from the grid is handled as Edit, the same as the Edit button.
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenCommunication(QStringLiteral("U")); });
  connect(agenda, &QPushButton::clicked, this,
          [this] { OpenScreen(screen::kAgendaList, ContactAgendaOpeningText(contactId_, name_)); });
  setWindowTitle(QStringLiteral("My communication"));
  resize(900, 460);
  FollowTable(QStringLiteral("Communication"));
}

bool CommList::Open() {
  // The id and name are set before ListScreen::Open is called, and FillGrid and CaptionBase read
  // them.
  const ContactAgendaOpening opening = ParseContactAgendaOpening(OpeningText());
  contactId_ = opening.contactId;
  // The name is trimmed so the caption "My communication with <name>" carries no stray spaces.
  name_ = opening.name.trimmed();
  return ListScreen::Open();
}

QString CommList::CaptionBase() const { return QStringLiteral("My communication with ") + name_; }

void CommList::FillGrid() {
  const ContactQuery q = CommunicationListQuery(contactId_);
  Grid()->FillList(q.sql, CommunicationColumns(), q.params);
}

void CommList::OpenCommunication(const QString& mode) {
  // The contact id travels with the mode, matching the "U;<contact id>;<comm_id>" form that
  // CommEdit is opened with.
  Grid()->OpenFromList(mode, screen::kCommEdit, QString::number(contactId_));
}

}  // namespace vilmara
