/*
 * Shows the appointment schedule from a date picked in a calendar, narrowed by part of day, type
 * of contact, type of visit and section. From the selected row it opens the agenda, contact and
 * envelope screens, and it also opens the year, not-visited and search screens. Selection gathers
 * the calendar date, the planning months from the settings and the list choices into a
 * VisitSelection, from which both FillGrid's query and the caption are built. Any change to the
 * calendar or a list runs SetFilter, which refreshes the grid unless filling_ is set. FillChoices,
 * Open and SetCalendarDate set filling_ around their own changes.
 */
#include "gui/contacts/visit_list.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/planning/services.h"
#include "core/records/record_opening.h"
#include "core/records/settings.h"
#include "core/search/found_records.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_calendar.h"

namespace vilmara {
namespace {

// The lists of values the schedule is narrowed by, with the name of each choice.
const char* const kChoiceLists[][2] = {
    {"contact_type", "ContactTypes"}, {"comm_type", "CommTypes"}, {"area_type", "AreaTypes"}};

// Row 1 of a list of values is the empty choice: nothing chosen.
QString ChosenVisitText(const QComboBox* list) { return list->currentIndex() > 0 ? list->currentText() : QString(); }

}  // namespace

VisitList::VisitList(QWidget* parent) : ListScreen(screen::kVisitList, QStringLiteral("Visits schedule"), parent) {
  SetTitle(QStringLiteral("This window shows all visits and/or appointments with your contacts. You can filter the "
                          "list in various ways."));
  auto* selections = new QGroupBox(QStringLiteral("Selections"), this);
  auto* row = new QHBoxLayout(selections);
  calendar_ = new AgendaCalendar(selections);
  row->addWidget(calendar_);
  auto* lists = new QFormLayout();
  lists->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  row->addLayout(lists);
  row->addStretch(1);
  // The position of each part_ item is cast to VisitPart in Selection, so the order of
  // VisitPartItems decides which part each item stands for.
  part_ = new QComboBox(selections);
  part_->setObjectName(QStringLiteral("visit_view"));
  part_->setToolTip(QStringLiteral("Select which parts of the day you want to see."));
  part_->addItems(VisitPartItems().split(QLatin1Char(';')));
  lists->addRow(QStringLiteral("Part of &day"), part_);
  auto makeList = [&](const char* name, const QString& label) {
    auto* list = new QComboBox(selections);
    list->setObjectName(QLatin1String(name));
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lists->addRow(label, list);
    return list;
  };
  // The rows of kChoiceLists must stay in the order contactType_, visitType_, area_, because
  // FillChoices pairs each list with its table by index.
  contactType_ = makeList(kChoiceLists[0][0], QStringLiteral("Type of &contact"));
  visitType_ = makeList(kChoiceLists[1][0], QStringLiteral("Type of &visit"));
  area_ = makeList(kChoiceLists[2][0], QStringLiteral("Sectio&n"));
  auto* yearCalendar = new QToolButton(selections);
  yearCalendar->setObjectName(QStringLiteral("goto_year"));
  yearCalendar->setIcon(
      QIcon::fromTheme(QStringLiteral("view-calendar"), QIcon::fromTheme(QStringLiteral("office-calendar"))));
  yearCalendar->setText(QStringLiteral("Year"));
  yearCalendar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  yearCalendar->setToolTip(QStringLiteral("Show a calendar with a full-year overview."));
  lists->addRow(QString(), yearCalendar);
  TopArea()->addWidget(selections);

  auto* add = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new appointment to the schedule."));
  add->setObjectName(QStringLiteral("insert"));
  auto* edit = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select an appointment and edit it."), true);
  edit->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select an appointment and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* detail = AddButton(QStringLiteral("De&tail"),
                           QStringLiteral("Select an appointment and view the detail of the contact."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  auto* envelop = AddButton(QStringLiteral("&Letter"),
                            QStringLiteral("Select an appointment and send a letter, email, or call the person."), true);
  envelop->setObjectName(QStringLiteral("goto_envelop"));
  auto* notVisited = AddButton(QStringLiteral("N&ot visited"),
                               QStringLiteral("Show the households you have not visited for a while."));
  notVisited->setObjectName(QStringLiteral("goto_not_visited"));
  auto* search = AddButton(QStringLiteral("Search ..."), QStringLiteral("Search ..."));
  search->setObjectName(QStringLiteral("searchit"));
  AddStandardButtons();

  connect(add, &QPushButton::clicked, this, [this] { OpenAppointment(QLatin1Char('I')); });
  connect(edit, &QPushButton::clicked, this, [this] { OpenAppointment(QLatin1Char('U')); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenAppointment(QLatin1Char('D')); });
  connect(detail, &QPushButton::clicked, this, [this] { Grid()->OpenFromList(QStringLiteral("V2"), screen::kContacts); });
  connect(Grid(), &GridList::OpenRequested, this,
          [this] { Grid()->OpenFromList(QStringLiteral("V2"), screen::kContacts); });
  connect(envelop, &QPushButton::clicked, this, [this] {
    // The envelope opens only when the contact screen was actually opened from the selected row.
    if (Grid()->OpenFromList(QStringLiteral("V2"), screen::kContacts)) OpenScreen(screen::kEnvelop, QString());
  });
  connect(notVisited, &QPushButton::clicked, this, [] { OpenScreen(screen::kNotVisitedList); });
  connect(search, &QPushButton::clicked, this, [] {
    FoundRecords request;
    request.kind = SearchKind::kAgenda;
    StartSearch(request);
  });
  connect(yearCalendar, &QToolButton::clicked, this, [] { OpenScreen(screen::kAgendaYear, QStringLiteral("V")); });
  connect(calendar_->Calendar(), &QCalendarWidget::clicked, this, Guarded([this] {
            // Focus moves to the back button, when there is one, before the list refreshes.
            if (QWidget* back = findChild<QWidget*>(QStringLiteral("back"))) back->setFocus();
            SetFilter();
          }));
  connect(calendar_->Calendar(), &QCalendarWidget::activated, this, Guarded([this] { SetFilter(); }));
  for (QComboBox* list : {part_, contactType_, visitType_, area_})
    connect(list, &QComboBox::currentIndexChanged, this, Guarded([this] { SetFilter(); }));
  FollowTable(QStringLiteral("Agenda"));
  // Starts on today; Open may replace this with a date taken from the opening text.
  calendar_->SetSelectedDate(Today());
  setWindowTitle(QStringLiteral("My visits schedule"));
  resize(1000, 680);
}

QDate VisitList::CalendarDate() const { return calendar_->SelectedDate(); }

VisitSelection VisitList::Selection() const {
  VisitSelection s;
  s.from = CalendarDate();
  s.months = PlanningMonths(Settings());
  // A part list with no current item reports -1, which is taken as 0 here.
  s.part = static_cast<VisitPart>(std::max(0, part_->currentIndex()));
  s.contactType = ChosenVisitText(contactType_);
  s.visitType = ChosenVisitText(visitType_);
  s.area = ChosenVisitText(area_);
  return s;
}

QString VisitList::CaptionBase() const {
  return VisitCaption(Selection());
}

void VisitList::FillChoices() {
  // Clearing and refilling the lists fires currentIndexChanged on each one; filling_ keeps those
  // signals from refreshing the grid.
  filling_ = true;
  QComboBox* lists[] = {contactType_, visitType_, area_};
  for (int i = 0; i < 3; ++i) {
    QComboBox* list = lists[i];
    const QString chosen = list->currentText();
    list->clear();
    const RowSet rows = CurrentDatabase().OpenRecords(
        QStringLiteral("select type_id,type_val from %1 order by type_srt,type_val").arg(QLatin1String(kChoiceLists[i][1])));
    for (int r = 0; r < rows.Count(); ++r) list->addItem(rows.ValueAt(r, 1).toString(), rows.ValueAt(r, 0));
    // The earlier choice is found again by its text. An empty earlier choice, or one that is no
    // longer present, falls back to index 0.
    const int at = chosen.isEmpty() ? 0 : list->findText(chosen);
    list->setCurrentIndex(std::max(0, at));
  }
  filling_ = false;
}

bool VisitList::Open() {
  FillChoices();
  QString opening = OpeningText();
  // A leading "*" is dropped and whatever follows is tried as a date; text that does not parse
  // leaves the calendar as it is.
  if (opening.startsWith(QLatin1Char('*'))) opening = opening.mid(1);
  if (!opening.isEmpty()) {
    const QDate date = ParseOpeningDate(opening);
    if (date.isValid()) {
      // filling_ keeps this date change from refreshing the grid ahead of ListScreen::Open.
      filling_ = true;
      calendar_->SetSelectedDate(date);
      filling_ = false;
    }
  }
  return ListScreen::Open();
}

void VisitList::SetFilter() {
  if (filling_) return;
  Refresh();
}

void VisitList::SetCalendarDate(const QDate& date) {
  if (!date.isValid()) return;
  // The date is set quietly and then filtered once, so each call gives one refresh; an invalid
  // date changes nothing.
  filling_ = true;
  calendar_->SetSelectedDate(date);
  filling_ = false;
  SetFilter();
}

void VisitList::FillGrid() {
  const ContactQuery q = VisitListQuery(Selection());
  // The SQL and its parameters come from the same Selection as the caption, so the grid and its
  // caption describe the same choices.
  Grid()->FillList(q.sql, VisitColumns(), q.params);
}

void VisitList::OpenAppointment(QChar mode) {
  // New appointments start as visits ("V"); the schedule does not fix their contact.
  if (mode == QLatin1Char('I')) {
    OpenScreen(screen::kAgendaEdit, RecordOpening::Add(QStringLiteral("0"), QStringLiteral("V")).Text());
    return;
  }
  // Edit and delete work on the selected row; only delete passes "V" as the fourth argument.
  Grid()->OpenFromList(QString(mode), screen::kAgendaEdit, QStringLiteral("0"),
                       mode == QLatin1Char('D') ? QStringLiteral("V") : QString());
}

}  // namespace vilmara
