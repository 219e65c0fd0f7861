/*
 * Lists the reading schedules from a start date across the planning horizon, for all lectionaries
 * or for the one picked in the combo box. Open sets the start date from the opening text or today,
 * attaches the reading schedules, and then lets ListScreen open, which fills the grid through
 * FillGrid. Changing the lectionary refreshes the list. Detail and a grid open request both open
 * RosterInfo at the chosen row's date.
 */
#include "gui/planning/roster_info_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/exchange/mdb_file.h"
#include "core/planning/reading_schedules.h"
#include "core/planning/services.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

RosterInfoList::RosterInfoList(QWidget* parent) : ListScreen(screen::kRosterInfoList, QStringLiteral("LeesRooster"), parent) {
  SetTitle(QStringLiteral("Dit overzicht toont leesroosters tot een jaar vooruit. U kunt alle roosters laten tonen of er "
                          "één selecteren."));
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(QStringLiteral("Schedule"), this));
  schedule_ = new QComboBox(this);
  schedule_->setObjectName(QStringLiteral("schedule"));
  schedule_->setToolTip(QStringLiteral("Kies welke telling u wilt gebruiken."));
  // Index 0 is the empty item, and the lectionaries follow from index 1. FillGrid passes the index
  // unchanged to ReadingListQuery.
  schedule_->addItem(QString());
  schedule_->addItems(LectionaryNames());
  row->addWidget(schedule_);
  row->addStretch(1);
  TopArea()->addLayout(row);
  auto* detail = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a line and view its details."), true);
  detail->setObjectName(QStringLiteral("detail"));
  auto* search = AddButton(QStringLiteral("Search ..."), QStringLiteral("Search ..."));
  AddStandardButtons();
  connect(detail, &QPushButton::clicked, this, &RosterInfoList::Detail);
  connect(Grid(), &GridList::OpenRequested, this, &RosterInfoList::Detail);
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*roster")); });
  connect(schedule_, &QComboBox::currentIndexChanged, this, &ListScreen::Refresh);
  resize(1000, 600);
}

// from_ is set before the schedules are opened, so the caption and the query both use it.
bool RosterInfoList::Open() {
  const QDate date = ParseOpeningDate(OpeningText());
  from_ = date.isValid() ? date : Today();
  try {
    OpenReadingSchedules(CurrentDatabase(), Paths().readingSchedulePath);
  } catch (const LegacyFileError& e) {
    ShowMessage(kProblem, e.Message());
    return false;
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("The reading schedules cannot be read.\r\n\r\nThe error is: ") + e.Message());
    return false;
  }
  return ListScreen::Open();
}

QString RosterInfoList::CaptionBase() const {
  // The end date is from_ plus PlanningMonths months, the same span FillGrid queries.
  const QDate until = from_.addMonths(PlanningMonths(Settings()));
  return QStringLiteral("Leesroosters van %1 until %2").arg(DisplayDate(from_), DisplayDate(until));
}

void RosterInfoList::FillGrid() {
  // Covers a FillGrid call that comes before Open has set from_.
  if (!from_.isValid()) from_ = Today();
  const ReadingQuery q = ReadingListQuery(schedule_->currentIndex(), from_, from_.addMonths(PlanningMonths(Settings())));
  // The headers are the file's own column names.
  Grid()->FillList(q.sql, QString(), q.params);
}

void RosterInfoList::Detail() {
  // Does nothing on an empty grid. A current row of 0 is replaced by row 1 before the date is
  // read.
  if (Grid()->RowCount() == 0) return;
  if (Grid()->CurrentRow() == 0) Grid()->SetCurrentRow(1);
  // Takes the first ten characters of column 1, the length of a yyyy-MM-dd date, and passes them
  // with "*" in front, the form RosterInfo reads.
  const QString date = Grid()->Value(Grid()->CurrentRow(), 1).toString().left(10);
  OpenScreen(screen::kRosterInfo, QLatin1Char('*') + date);
}

}  // namespace vilmara
