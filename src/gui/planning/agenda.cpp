/*
 * Builds the agenda screen: a month calendar with busy days in bold, a view combo and a services
 * checkbox that decide which appointments grid_ shows, a grid of pending actions and a grid of
 * special days. Open reads the stored view and services choice and today's date once, computes the
 * special days, and then calls Reload. Reload refills the actions and calls SetFilter, which
 * refills the appointments for the chosen period and ends with ShowBusyDays. The filling_ flag
 * makes SetFilter and Reload return at once while the code itself sets the controls. The loaded_
 * flag keeps activation and data-change reloads away until the first Open. Back stores the choice
 * for the next time.
 */
#include "gui/planning/agenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/exchange/printing.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_calendar.h"

namespace vilmara {
namespace {

// Turns autoDefault off so that pressing Enter in the screen does not trigger whichever button
// happens to be the default.
QPushButton* Button(QWidget* owner, QBoxLayout* row, const QString& text, const char* name, const QString& tip) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(tip);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

// Keeps the label's own font and only makes it bold, so the section headings match the rest of the
// screen.
QLabel* Title(QWidget* owner, const QString& text) {
  auto* label = new QLabel(text, owner);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// The id of the grid's current row in `column` (1-based); 0 when no row is current.
qint64 CurrentValue(GridList* grid, int column) {
  // Selects the first row when rows exist but none is current. Callers then act on a row instead
  // of getting 0. This changes the grid's selection as a side effect.
  if (grid->RowCount() > 0 && grid->CurrentRow() == 0) grid->SetCurrentRow(1);
  const int row = grid->CurrentRow();
  return row > 0 ? grid->Value(row, column).toLongLong() : 0;
}

}  // namespace

Agenda::Agenda(QWidget* parent) : Screen(QStringLiteral("agenda"), QStringLiteral("Agenda"), parent) {
  setWindowTitle(QStringLiteral("My agenda"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* intro = new QLabel(
      QStringLiteral("Vilmara provides you with a fully integrated agenda which combines appointments, services, "
                     "actions, and communication. Vilmara also automatically calculates and shows all special days "
                     "of your contacts."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* columns = new QHBoxLayout();
  // Stretch 1 lets the two columns take all the height left under the intro text.
  layout->addLayout(columns, 1);

  // Left: the calendar, the view, the actions and the special days.
  auto* left = new QVBoxLayout();
  // The left column gets 2 parts of the width and the right column gets 3.
  columns->addLayout(left, 2);
  calendar_ = new AgendaCalendar(this);
  left->addWidget(calendar_);
  auto* viewRow = new QHBoxLayout();
  viewRow->addWidget(new QLabel(QStringLiteral("View"), this));
  view_ = new QComboBox(this);
  view_->setObjectName(QStringLiteral("ag_view"));
  // View converts the combo index with AgendaViewFromIndex, and Open sets the index by casting the
  // stored view. The order of these items must therefore match the enum.
  view_->addItems(AgendaViewItems());
  view_->setToolTip(
      QStringLiteral("Select which overview you want to see: per week, month, or everything into the future."));
  viewRow->addWidget(view_, 1);
  auto* year = new QToolButton(this);
  year->setObjectName(QStringLiteral("goto_year"));
  year->setIcon(QIcon::fromTheme(QStringLiteral("view-calendar"), QIcon::fromTheme(QStringLiteral("office-calendar"))));
  year->setText(QStringLiteral("Year"));
  year->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  year->setToolTip(QStringLiteral("Show a calendar with a full-year overview."));
  viewRow->addWidget(year);
  left->addLayout(viewRow);
  services_ = new QCheckBox(QStringLiteral("Show my services"), this);
  services_->setObjectName(QStringLiteral("show_rost"));
  left->addWidget(services_);

  actionsTitle_ = Title(this, QStringLiteral("My open actions"));
  left->addWidget(actionsTitle_);
  actions_ = new GridList(this, QStringLiteral("grid_actions"));
  actions_->setObjectName(QStringLiteral("grid_actions"));
  left->addWidget(actions_, 1);
  auto* actionRow = new QHBoxLayout();
  left->addLayout(actionRow);
  auto* gotoActions = Button(this, actionRow, QStringLiteral("My Ac&tions"), "goto_actions",
                             QStringLiteral("Add actions, of edit / delete existing actions."));
  actionRow->addStretch(1);

  specialTitle_ = Title(this, QStringLiteral("Special days (today)"));
  left->addWidget(specialTitle_);
  specialDays_ = new GridList(this, QStringLiteral("grid_specialdays"));
  specialDays_->setObjectName(QStringLiteral("grid_specialdays"));
  left->addWidget(specialDays_, 1);
  auto* specialRow = new QHBoxLayout();
  left->addLayout(specialRow);
  auto* calc = Button(this, specialRow, QStringLiteral("&Calculate"), "calc_days",
                      QStringLiteral("Calculate the special days as per a certain base date."));
  auto* specialOverview = Button(this, specialRow, QStringLiteral("Overvie&w"), "goto_specialdays",
                                 QStringLiteral("View an overview with all special days for one year ahead."));
  specialDetail_ = Button(this, specialRow, QStringLiteral("Deta&il"), "goto_contacts",
                          QStringLiteral("Select a contact in the top section and view the details."));
  auto* ages = Button(this, specialRow, QStringLiteral("&Ages"), "goto_contacts_age",
                      QStringLiteral("Search contacts by their age at a certain base date."));
  specialRow->addStretch(1);

  // Right: the appointments.
  auto* right = new QVBoxLayout();
  columns->addLayout(right, 3);
  gridTitle_ = Title(this, QStringLiteral("My appointments"));
  gridTitle_->setObjectName(QStringLiteral("grid_title"));
  right->addWidget(gridTitle_);
  grid_ = new GridList(this);
  right->addWidget(grid_, 1);
  auto* rowA = new QHBoxLayout();
  right->addLayout(rowA);
  auto* insert = Button(this, rowA, QStringLiteral("&New"), "insert", QStringLiteral("Add a new appointment to the agenda."));
  auto* update = Button(this, rowA, QStringLiteral("&Edit"), "update",
                        QStringLiteral("Select an appointment and in the agenda and edit it."));
  auto* remove = Button(this, rowA, QStringLiteral("&Delete"), "delete",
                        QStringLiteral("Select an appointment and in the agenda and delete it."));
  auto* detail = Button(this, rowA, QStringLiteral("&Detail"), "goto_detail",
                        QStringLiteral("Select an appointment and view the detail of the contact."));
  // These buttons need a selected appointment. SetFilter enables them only when the appointment
  // grid has rows.
  needRow_ = {update, remove, detail};
  auto* overview = Button(this, rowA, QStringLiteral("&Overview"), "view_list",
                          QStringLiteral("View a weekly or monthly overview of your agenda."));
  rowA->addStretch(1);
  auto* search = Button(this, rowA, QStringLiteral("Search ..."), "searchit", QStringLiteral("Search ..."));
  auto* rowB = new QHBoxLayout();
  right->addLayout(rowB);
  auto* visits = Button(this, rowB, QStringLiteral("&Visits"), "goto_visit", QStringLiteral("Go to the visits schedule."));
  auto* roster = Button(this, rowB, QStringLiteral("My &Services"), "goto_roster",
                        QStringLiteral("Go to the services schedule."));
  auto* phone = Button(this, rowB, QStringLiteral("Phone &list"), "goto_contacts_list",
                       QStringLiteral("Go to a telephone list with all contacts."));
  rowB->addStretch(1);
  auto* exportIt = Button(this, rowB, QStringLiteral("E&xport"), "exportit", QStringLiteral("Export the agenda to a file."));
  auto* printIt = Button(this, rowB, QStringLiteral("&Print"), "printit", QStringLiteral("Print this screen."));
  auto* help = Button(this, rowB, QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  auto* back = Button(this, rowB, QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));

  // What the controls do; every slot that reaches the database reports its own failure.
  connect(calendar_->Calendar(), &QCalendarWidget::clicked, this, Guarded([this] {
            // A click moves focus to the view combo and refilters. Activation (a double-click or
            // Enter) only refilters.
            view_->setFocus();
            SetFilter();
          }));
  connect(calendar_->Calendar(), &QCalendarWidget::activated, this, Guarded([this] { SetFilter(); }));
  // Turning the calendar page only re-marks the busy days of the newly shown weeks. The
  // appointment grid keeps its period until a date is chosen.
  connect(calendar_, &AgendaCalendar::PageChanged, this, Guarded([this] { ShowBusyDays(); }));
  connect(view_, &QComboBox::currentIndexChanged, this, Guarded([this] { SetFilter(); }));
  // Reload, not SetFilter, so the action list is read again as well.
  connect(services_, &QCheckBox::toggled, this, Guarded([this] { Reload(); }));
  connect(insert, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenAppointment(QStringLiteral("D")); });
  connect(detail, &QPushButton::clicked, this, &Agenda::Detail);
  connect(grid_, &GridList::OpenRequested, this, &Agenda::Detail);
  connect(overview, &QPushButton::clicked, this, [] { OpenScreen(screen::kAgendaViewList, QStringLiteral("A")); });
  connect(visits, &QPushButton::clicked, this, [] { OpenScreen(screen::kVisitList, QStringLiteral("*")); });
  // The roster opens with a star followed by the ISO form of the calendar's selected date.
  connect(roster, &QPushButton::clicked, this,
          [this] { OpenScreen(screen::kRosterList, QLatin1Char('*') + IsoDate(CalendarDate())); });
  connect(phone, &QPushButton::clicked, this, [] { OpenScreen(screen::kContactsList, QString()); });
  connect(gotoActions, &QPushButton::clicked, this, [] { OpenScreen(screen::kActionList, QString()); });
  connect(actions_, &GridList::OpenRequested, this,
          [this] { actions_->OpenFromList(QStringLiteral("U"), screen::kActionEdit, QStringLiteral("0")); });
  connect(calc, &QPushButton::clicked, this, Guarded([this] { Calculate(); }));
  connect(specialOverview, &QPushButton::clicked, this,
          [] { OpenScreen(screen::kSpecialdaysList, QStringLiteral("*")); });
  // One handler serves both the Detail button and an open request from the special-days grid, so
  // the two always open the same contact.
  auto specialContact = [this] { specialDays_->OpenFromList(QStringLiteral("V"), screen::kContacts); };
  connect(specialDetail_, &QPushButton::clicked, this, specialContact);
  connect(specialDays_, &GridList::OpenRequested, this, specialContact);
  connect(ages, &QPushButton::clicked, this, [] { OpenScreen(screen::kContactsAge, QStringLiteral("*")); });
  connect(year, &QToolButton::clicked, this, [] { OpenScreen(screen::kAgendaYear, QStringLiteral("A")); });
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*agenda")); });
  // Exports with two empty arguments.
  connect(exportIt, &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QString()); });
  connect(printIt, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Agenda::Back);

  // A change stored in any window shows here at once while the agenda is on the screen.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table) {
    // A hidden screen, or one not yet opened, ignores the event. Before the first Open the combo
    // and checkbox still hold their defaults.
    if (!isVisible() || !loaded_) return;
    // Table names are compared case-insensitively. The lambda is not wrapped in Guarded, so the
    // reload runs inside RunGuarded to have its failures reported.
    if (table.compare(QLatin1String("Agenda"), Qt::CaseInsensitive) == 0 ||
        table.compare(QLatin1String("Roster"), Qt::CaseInsensitive) == 0 ||
        table.compare(QLatin1String("Actions"), Qt::CaseInsensitive) == 0)
      RunGuarded([this] { Reload(); });
  });
  resize(1240, 760);
}

QDate Agenda::CalendarDate() const { return calendar_->SelectedDate(); }

AgendaView Agenda::View() const { return AgendaViewFromIndex(view_->currentIndex()); }

bool Agenda::ShowsServices() const { return services_->isChecked(); }

// The stored choice, today's date and the special days are set only on the first Open. Every Open
// then reloads the lists, and it always returns true.
bool Agenda::Open() {
  if (!loaded_) {
    // Once: the user's view and services choice, today, and the special days around it.
    const AgendaChoice choice = ParseAgendaChoice(UserSetting(UserSettingOp::Read, QLatin1String(kAgendaChoiceKey)));
    // While filling_ is set, the currentIndexChanged and toggled handlers reach SetFilter or
    // Reload and return at once. The lists are read once by the Reload below instead of once per
    // control.
    filling_ = true;
    view_->setCurrentIndex(static_cast<int>(choice.view));
    services_->setChecked(choice.services);
    calendar_->SetSelectedDate(Today());
    filling_ = false;
    // Calculate runs while loaded_ is still false, so it skips ShowBusyDays. The SetFilter at the
    // end of Reload draws the busy days instead.
    Calculate();
    loaded_ = true;
  }
  Reload();
  return true;
}

bool Agenda::event(QEvent* event) {
  // Each activation of the window reloads once the screen has been opened. The event is still
  // passed on to Screen.
  if (event->type() == QEvent::WindowActivate && isVisible() && loaded_) RunGuarded([this] { Reload(); });
  return Screen::event(event);
}

void Agenda::Reload() {
  if (filling_) return;
  // "*" and a date sets the calendar once; the opening text then loses its star.
  const QString opening = OpeningText();
  // An opening text that starts with "*" moves the calendar, and a date that cannot be parsed
  // falls back to today. Stripping the star afterwards keeps later reloads, such as on activation,
  // from undoing a date the user has since chosen.
  if (opening.startsWith(QLatin1Char('*'))) {
    const QDate date = ParseOpeningDate(opening);
    filling_ = true;
    calendar_->SetSelectedDate(date.isValid() ? date : Today());
    filling_ = false;
    SetOpeningText(opening.mid(1));
  }
  // Pending means a status below 5 and either no start or a start before tomorrow, so actions
  // starting today are included. The bound parameter is tomorrow's ISO date.
  actions_->FillList(QStringLiteral("select * from view_actions where act_status_id<5 and "
                                    "(act_start is null or act_start<?) order by act_ranking desc,act_date asc"),
                     QStringLiteral(";;Prio;Status;&Action;;Ready"), {IsoDate(Today().addDays(1))});
  actionsTitle_->setText(QStringLiteral("My pending actions (%1)").arg(actions_->RowCount()));
  SetFilter();
}

void Agenda::SetFilter() {
  if (filling_) return;
  const QDate date = CalendarDate();
  const AgendaView view = View();
  // The query asks only for the period derived from the view and the date, not for every
  // appointment.
  const AgendaPeriod period = PeriodFor(view, date);
  const AgendaQuery q = AgendaListQuery(period, ShowsServices());
  grid_->FillList(q.sql, AgendaColumns(), q.params);
  const int rows = grid_->RowCount();
  setWindowTitle(AgendaCaption(date));
  gridTitle_->setText(AgendaListTitle(ShowsServices(), PeriodText(view, period), rows));
  // With no rows, Edit, Delete and Detail are disabled because there is nothing to select.
  for (QPushButton* b : needRow_) b->setEnabled(rows > 0);
  // The busy days are redrawn after every filter, because the services checkbox changes which days
  // count as busy.
  ShowBusyDays();
}

void Agenda::SetCalendarDate(const QDate& date) {
  // Invalid dates are ignored. filling_ makes any handler that reaches SetFilter or Reload during
  // the move return, and SetFilter then runs once.
  if (!date.isValid()) return;
  filling_ = true;
  calendar_->SetSelectedDate(date);
  filling_ = false;
  SetFilter();
}

void Agenda::ShowBusyDays() {
  // The six rows around the month: the days of the months before and after show too.
  const QList<QDate> rows = calendar_->RowStarts();
  // The range runs from the first row's Sunday to six days past the last row's Sunday, which is
  // the Saturday ending the sixth row. That covers 42 days, including the spill-over from the
  // months before and after.
  calendar_->SetBusyDays(BusyDays(CurrentDatabase(), rows.first(), rows.last().addDays(6), ShowsServices()));
}

void Agenda::Calculate() {
  // With no valid selected date, today is used as the base.
  const QDate date = CalendarDate().isValid() ? CalendarDate() : Today();
  // The special days are rebuilt in the database for the base date and the number of days ahead
  // from the settings. The grid then reads view_specialdays.
  RebuildSpecialDays(CurrentDatabase(), date, SpecialDaysAhead(Settings()));
  specialDays_->FillList(QStringLiteral("select * from view_specialdays order by con_now,con_name"),
                         QStringLiteral(";&Type of day;Date now;Date then;&Name"));
  const int rows = specialDays_->RowCount();
  specialTitle_->setText(QStringLiteral("Special days on ") + DisplayDate(date) + QStringLiteral("  (") +
                         QString::number(rows) + QLatin1Char(')'));
  // Detail needs a row to open.
  specialDetail_->setEnabled(rows > 0);
  // ShowBusyDays is skipped during the first Open, because Reload runs right after and draws the
  // busy days.
  if (loaded_) ShowBusyDays();
}

void Agenda::OpenAppointment(const QString& mode) {
  // Insert always opens the appointment editor. For other modes, -1 in column 2 of the current row
  // marks a service, which opens in the roster editor. CurrentValue may select the first row
  // first.
  if (mode != QLatin1String("I") && CurrentValue(grid_, 2) == -1) {
    // A service row of view_agenda_rost: its id is the service's.
    grid_->OpenFromList(mode, screen::kRosterEdit, QStringLiteral("0"));
    return;
  }
  grid_->OpenFromList(mode, screen::kAgendaEdit, QStringLiteral("0"));
}

void Agenda::Detail() {
  if (grid_->RowCount() == 0) return;
  // With no rows nothing happens. A positive value in column 2 opens that contact. Otherwise (0 or
  // -1) the row opens in edit mode through OpenAppointment.
  if (CurrentValue(grid_, 2) > 0) {
    // The contact, with this list to step through.
    grid_->OpenFromList(QStringLiteral("V2"), screen::kContacts);
    return;
  }
  OpenAppointment(QStringLiteral("U"));
}

void Agenda::Back() {
  // The view and services choice is stored before leaving, and Open reads it back.
  UserSetting(UserSettingOp::Store, QLatin1String(kAgendaChoiceKey), AgendaChoiceText({View(), ShowsServices()}));
  Screen::Back();
}

}  // namespace vilmara
