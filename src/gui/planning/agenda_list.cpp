/*
 * Lists the appointments with one contact and sends every action on to the appointment editor or
 * the communication list. Open parses the opening text into the contact id and name. FillGrid and
 * the caption then use those values. FillGrid takes SQL and parameters from ContactAgendaQuery and
 * hands them to the grid. New, Edit, Delete and a grid double-click each pass a mode letter and
 * the contact id to the grid, which opens the edit screen.
 */
#include "gui/planning/agenda_list.h"

#include <QPushButton>

#include "core/base/screen_names.h"
#include "core/planning/agenda_period.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

AgendaList::AgendaList(QWidget* parent) : ListScreen(QStringLiteral("agenda_list"), QStringLiteral("Agenda"), parent) {
  SetTitle(QStringLiteral("This window shows all appointments that you have with this person."));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new appointment to the agenda."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select an appointment and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select an appointment and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* comm = AddButton(QStringLiteral("&Communicate"), QStringLiteral("Show all communication with this person."));
  comm->setObjectName(QStringLiteral("goto_comm"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("D")); });
  // A double-click in the grid acts exactly like the Edit button: the selected appointment opens
  // in mode "U".
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenAppointment(QStringLiteral("U")); });
  // The communication list gets the same id and name this screen was opened with, rebuilt by
  // ContactAgendaOpeningText.
  connect(comm, &QPushButton::clicked, this,
          [this] { OpenScreen(screen::kCommList, ContactAgendaOpeningText(contactId_, name_)); });
  setWindowTitle(QStringLiteral("My appointments"));
  resize(900, 460);
  FollowTable(QStringLiteral("Agenda"));
}

bool AgendaList::Open() {
  // This is parsed on every Open, so a screen that is opened again takes its contact from its
  // latest opening text rather than keeping the previous one.
  const ContactAgendaOpening opening = ParseContactAgendaOpening(OpeningText());
  contactId_ = opening.contactId;
  name_ = opening.name.trimmed();
  return ListScreen::Open();
}

QString AgendaList::CaptionBase() const { return QStringLiteral("My appointments with ") + name_; }

void AgendaList::FillGrid() {
  const AgendaQuery q = ContactAgendaQuery(contactId_);
  Grid()->FillList(q.sql, AgendaColumns(), q.params);
}

void AgendaList::OpenAppointment(const QString& mode) {
  // The mode is "I", "U" or "D" from the buttons, and the contact id travels as extra text for the
  // edit screen's opening.
  Grid()->OpenFromList(mode, screen::kAgendaEdit, QString::number(contactId_));
}

}  // namespace vilmara
