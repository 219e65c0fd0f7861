/*
 * Runs the services schedule list: a calendar, a part-of-day list and three value lists (type of
 * service, liturgical year, parish) together make a RosterSelection, and FillGrid turns that into
 * the query for the grid. Open first extends the schedule days and refills the value lists. It
 * then may move the calendar to the date in the opening text, and only after that hands over to
 * ListScreen::Open. Each change of the calendar or a list reaches SetFilter, which calls Refresh
 * unless filling_ is set. Code that changes the lists or the calendar itself sets filling_ for the
 * duration, so those changes cause no refresh. The edit buttons open the edit screen in mode "I",
 * "U" or "D".
 */
#include "gui/planning/roster_list.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/planning/schedule_days.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_calendar.h"

namespace vilmara {
namespace {

// Each pair is a combo box's object name and the table its values come from. FillChoices walks its
// own array of sermon, year and place boxes by the same index, so the order of these rows must
// match that array.
const char* const kChoiceLists[][2] = {
    {"rost_sermon_type_id", "SermonTypes"}, {"rost_year_type_id", "YearTypes"}, {"rost_place_type_id", "PlaceTypes"}};

}  // namespace

RosterList::RosterList(QWidget* parent) : ListScreen(screen::kRosterList, QStringLiteral("Schedule"), parent) {
  SetTitle(QStringLiteral("This window shows all Sundays and common holidays and the planned services. You can add, "
                          "schedule, or delete days."));
  auto* selections = new QGroupBox(QStringLiteral("Selections"), this);
  auto* row = new QHBoxLayout(selections);
  calendar_ = new AgendaCalendar(selections);
  row->addWidget(calendar_);
  auto* lists = new QFormLayout();
  lists->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  row->addLayout(lists);
  row->addStretch(1);
  part_ = new QComboBox(selections);
  part_->setObjectName(QStringLiteral("part_of_day"));
  part_->setToolTip(QStringLiteral("Select which type of days/services you want to see."));
  // PartOfDayItems is one semicolon-separated string, and a "-" entry becomes a separator. A
  // separator also takes an index in the combo box, so the indices that are cast to PartOfDay
  // count the separators too.
  for (const QString& item : PartOfDayItems().split(QLatin1Char(';'))) {
    if (item == QLatin1String("-")) part_->insertSeparator(part_->count());
    else part_->addItem(item);
  }
  // The index is set before the currentIndexChanged connection is made below, so this choice
  // causes no refresh.
  part_->setCurrentIndex(static_cast<int>(PartOfDay::AllServices));
  lists->addRow(QStringLiteral("Part of &day"), part_);
  // Captures the form layout and group box by reference, so it may only be called inside this
  // constructor.
  auto makeList = [&](const char* name, const QString& label) {
    auto* list = new QComboBox(selections);
    list->setObjectName(QLatin1String(name));
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lists->addRow(label, list);
    return list;
  };
  // The object names come from kChoiceLists, so each box and the table FillChoices reads for it
  // stay paired by index.
  sermon_ = makeList(kChoiceLists[0][0], QStringLiteral("&Type of service"));
  year_ = makeList(kChoiceLists[1][0], QStringLiteral("&Liturgical year"));
  place_ = makeList(kChoiceLists[2][0], QStringLiteral("Pari&sh"));
  auto* yearCalendar = new QToolButton(selections);
  yearCalendar->setObjectName(QStringLiteral("goto_year"));
  yearCalendar->setIcon(
      QIcon::fromTheme(QStringLiteral("view-calendar"), QIcon::fromTheme(QStringLiteral("office-calendar"))));
  yearCalendar->setText(QStringLiteral("Year"));
  yearCalendar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  yearCalendar->setToolTip(QStringLiteral("Show a calendar with a full-year overview."));
  lists->addRow(QString(), yearCalendar);
  TopArea()->addWidget(selections);

  auto* add = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new day to the schedule."));
  add->setObjectName(QStringLiteral("new"));
  auto* edit = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a day and edit it, or schedule a service on that day."),
                         true);
  edit->setObjectName(QStringLiteral("edit"));
  auto* remove = AddButton(QStringLiteral("&Delete"),
                           QStringLiteral("Select a day and delete it. You can delete a scheduled service as well as "
                                          "the entire day."),
                           true);
  remove->setObjectName(QStringLiteral("delete"));
  auto* overview = AddButton(QStringLiteral("&Overview"), QStringLiteral("View a weekly or monthly overview of your services"));
  overview->setObjectName(QStringLiteral("view_list"));
  readings_ = AddButton(QStringLiteral("Liturgical sc&hedule"), QStringLiteral("Show a list with all liturgical schedules."));
  readings_->setObjectName(QStringLiteral("goto_roster_info"));
  auto* search = AddButton(QStringLiteral("Search ..."), QStringLiteral("Search ..."));
  search->setObjectName(QStringLiteral("searchit"));
  AddStandardButtons();

  // New, Edit, Delete and a double-click in the grid all go through OpenService. Only the mode
  // letter differs.
  connect(add, &QPushButton::clicked, this, [this] { OpenService(QStringLiteral("I")); });
  connect(edit, &QPushButton::clicked, this, [this] { OpenService(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenService(QStringLiteral("D")); });
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenService(QStringLiteral("U")); });
  connect(overview, &QPushButton::clicked, this, [] { OpenScreen(screen::kAgendaViewList, QStringLiteral("R")); });
  // Passes "*" plus the calendar's ISO date, which is the same form that Open accepts as opening
  // text.
  connect(readings_, &QPushButton::clicked, this,
          [this] { OpenScreen(screen::kRosterInfoList, QLatin1Char('*') + IsoDate(CalendarDate())); });
  connect(yearCalendar, &QToolButton::clicked, this, [] { OpenScreen(screen::kAgendaYear, QStringLiteral("R")); });
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*roster")); });
  // Clicking a date moves the focus to the Back button when one exists, then applies the filter.
  // Guarded wraps the whole handler.
  connect(calendar_->Calendar(), &QCalendarWidget::clicked, this, Guarded([this] {
            if (QWidget* back = findChild<QWidget*>(QStringLiteral("back"))) back->setFocus();
            SetFilter();
          }));
  connect(calendar_->Calendar(), &QCalendarWidget::activated, this, Guarded([this] { SetFilter(); }));
  // Any of the four lists changing re-applies the filter. While FillChoices clears and refills
  // them, filling_ turns these calls into no-ops.
  for (QComboBox* list : {part_, sermon_, year_, place_})
    connect(list, &QComboBox::currentIndexChanged, this, Guarded([this] { SetFilter(); }));
  FollowTable(QStringLiteral("Roster"));
  calendar_->SetSelectedDate(Today());
  setWindowTitle(QStringLiteral("My services schedule"));
  resize(1000, 680);
}

QDate RosterList::CalendarDate() const { return calendar_->SelectedDate(); }

QString RosterList::ChosenText(const QComboBox* list) {
  // Row 1 of a list of values is the empty choice: nothing chosen.
  return list->currentIndex() > 0 ? list->currentText() : QString();
}

// The date range starts at the calendar date and runs over PlanningMonths of the settings. When
// the part list has no current item, its index is -1 and is clamped to 0 before the cast.
RosterSelection RosterList::Selection() const {
  RosterSelection s;
  s.from = CalendarDate();
  s.months = PlanningMonths(Settings());
  s.part = static_cast<PartOfDay>(std::max(0, part_->currentIndex()));
  s.sermon = ChosenText(sermon_);
  s.year = ChosenText(year_);
  s.place = ChosenText(place_);
  return s;
}

// Takes its dates from Selection, so the caption follows the calendar and the planning horizon in
// the settings.
QString RosterList::CaptionBase() const {
  const RosterSelection s = Selection();
  return QStringLiteral("My services schedule for %1 until %2").arg(DisplayDate(s.from), DisplayDate(s.Until()));
}

// Each list remembers its current text and is refilled from its table in type_srt then type_val
// order. Each item shows type_val and carries type_id as its data. After that the old text is
// chosen again.
void RosterList::FillChoices() {
  filling_ = true;
  QComboBox* lists[] = {sermon_, year_, place_};
  for (int i = 0; i < 3; ++i) {
    QComboBox* list = lists[i];
    const QString chosen = list->currentText();
    list->clear();
    // The table name is inserted into the SQL text from kChoiceLists, and no other text is used.
    const RowSet rows = CurrentDatabase().OpenRecords(
        QStringLiteral("select type_id,type_val from %1 order by type_srt,type_val").arg(QLatin1String(kChoiceLists[i][1])));
    for (int r = 0; r < rows.Count(); ++r) list->addItem(rows.ValueAt(r, 1).toString(), rows.ValueAt(r, 0));
    // An empty old text, or one no longer in the table (findText gives -1), falls back to index 0.
    // For example, a parish that was removed gives at = -1, and max(0, -1) picks the first row.
    const int at = chosen.isEmpty() ? 0 : list->findText(chosen);
    list->setCurrentIndex(std::max(0, at));
  }
  filling_ = false;
}

bool RosterList::Open() {
  // A DbError from either step is shown as a message, and the screen still opens with whatever the
  // lists hold.
  try {
    // A longer horizon in the settings: the new Sundays and holidays are there at once.
    FillScheduleDays(CurrentDatabase(), Settings(), Today());
    FillChoices();
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("The schedule cannot be brought up to date.\r\n\r\nThe error is: ") + e.Message());
  }
  QString opening = OpeningText();
  // With "*" and a date, the "*" is stripped. "*" alone leaves an empty string, and the calendar
  // keeps its date.
  if (opening.startsWith(QLatin1Char('*'))) opening = opening.mid(1);
  if (!opening.isEmpty()) {
    const QDate date = ParseOpeningDate(opening);
    // An opening text that does not parse to a valid date leaves the calendar as it was.
    if (date.isValid()) {
      // filling_ stops the calendar change from refreshing the grid before ListScreen::Open runs.
      filling_ = true;
      calendar_->SetSelectedDate(date);
      filling_ = false;
    }
  }
  // The liturgical schedule button is shown only when a path is configured and the file at that
  // path exists.
  readings_->setVisible(!Paths().readingSchedulePath.isEmpty() && QFileInfo::exists(Paths().readingSchedulePath));
  return ListScreen::Open();
}

void RosterList::SetFilter() {
  if (filling_) return;
  Refresh();
}

// Ignores invalid dates. The calendar is set under filling_, so exactly one SetFilter call
// follows, not one per signal.
void RosterList::SetCalendarDate(const QDate& date) {
  if (!date.isValid()) return;
  filling_ = true;
  calendar_->SetSelectedDate(date);
  filling_ = false;
  SetFilter();
}

// Reads the selection anew on every fill, so the grid always matches the controls as they are now.
void RosterList::FillGrid() {
  const RosterSelection s = Selection();
  // The type and parish lists count only for services; switched off, they have no say.
  const bool services = PartOfDayUsesServiceLists(s.part);
  // Only the type and parish lists are switched. The liturgical year list stays enabled for every
  // part of day.
  sermon_->setEnabled(services);
  place_->setEnabled(services);
  const RosterQuery q = RosterListQuery(s);
  Grid()->FillList(q.sql, RosterColumns(), q.params);
}

// Opens the edit screen from the grid's current row in the given mode, with "0" as the extra
// argument.
void RosterList::OpenService(const QString& mode) { Grid()->OpenFromList(mode, screen::kRosterEdit, QStringLiteral("0")); }

}  // namespace vilmara
