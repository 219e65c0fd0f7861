/*
 * Lists the special days of the contacts for a window that starts at a base date and covers a
 * chosen period, with three lists that narrow what the grid shows. Changing the base date or the
 * period rebuilds the days in the database through RebuildSpecialDays and refreshes the grid,
 * while changing a list only refilters the rows already loaded. base_ and periodIndex_ hold the
 * values in force, and Recalculate, PeriodDays and CaptionBase read only these, so a value on
 * screen counts once it has been copied there. An opening text starting with "*" forces a rebuild
 * before the screen opens.
 */
#include "gui/contacts/specialdays_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/base/dates.h"
#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/records/settings.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/icons.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

// The choices of the period list, separated by ";". PeriodDays hands the text of the item in force
// to SpecialDaysPeriod to get the period.
const char kPeriods[] = "My setting;-;One week ahead;One month ahead;Three months ahead;A year ahead";

// The divider item of the period list, a line of 20 em dashes, which PeriodChosen recognises by
// its text.
QString Separator() { return QString(20, QChar(0x2014)); }

}  // namespace

SpecialdaysList::SpecialdaysList(QWidget* parent)
    : ListScreen(QStringLiteral("specialdays_list"), QStringLiteral("BelangDagen"), parent) {
  SetTitle(QStringLiteral("This window shows all special days of your contacts, as per the base date."));

  auto* choices = new QGridLayout();
  choices->setHorizontalSpacing(10);
  choices->setVerticalSpacing(2);
  // Puts the caption in row 0 and the field in row 1 of the given column, and makes the caption
  // the field's buddy so its shortcut focuses the field.
  auto addChoice = [&](int column, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    field->setToolTip(caption);
    choices->addWidget(label, 0, column);
    choices->addWidget(field, 1, column);
  };
  auto listChoice = [&](const QString& name, const QString& table) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(10);
    try {
      FillListChoice(list, table);
    } catch (const DbError&) {
      // Without the list the choice stays blank and filters nothing.
    }
    return list;
  };
  dayType_ = listChoice(QStringLiteral("day_type"), QStringLiteral("DayTypes"));
  contactType_ = listChoice(QStringLiteral("contact_type"), QStringLiteral("ContactTypes"));
  areaType_ = listChoice(QStringLiteral("area_type"), QStringLiteral("AreaTypes"));
  baseDate_ = new DateField(this);
  baseDate_->setObjectName(QStringLiteral("lstdate"));
  period_ = new QComboBox(this);
  period_->setObjectName(QStringLiteral("per_cnt"));
  FillChoices(period_, QString::fromLatin1(kPeriods), 0);
  // As wide as the longest period, not as the separator line.
  period_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The minimum is the length of "Three months ahead", 18 characters, so the list is sized to the
  // longest period name.
  period_->setMinimumContentsLength(static_cast<int>(QStringLiteral("Three months ahead").size()));
  addChoice(0, QStringLiteral("Type of day"), dayType_);
  addChoice(1, QStringLiteral("Type of contact"), contactType_);
  addChoice(2, QStringLiteral("Section"), areaType_);
  addChoice(3, QStringLiteral("Base date"), baseDate_);
  addChoice(4, QStringLiteral("Period from base date"), period_);
  // The empty column after the five choices takes the spare width, which keeps the choices packed
  // at the left.
  choices->setColumnStretch(5, 1);
  TopArea()->addLayout(choices);

  // base_ is set before any calculation, so PeriodDays and CaptionBase have a valid date even when
  // the screen opens without "*".
  base_ = Today();
  baseDate_->SetDate(base_);

  auto* detail = AddButton(QStringLiteral("&Detail"), QString(), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  auto* appointment = AddButton(QStringLiteral("&Appointm."), QStringLiteral("Add a new appointment to the agenda."), true);
  appointment->setObjectName(QStringLiteral("insert"));
  auto* envelope = AddButton(QString(), QStringLiteral("Select a contact and send a letter, email, or call the person."),
                             true);
  envelope->setObjectName(QStringLiteral("goto_envelop"));
  envelope->setIcon(ThemeIcon(QStringLiteral("mail-message-new;mail-send;internet-mail"), QStringLiteral("Envelope"),
                              QColor(0x2b, 0x4a, 0x6f), 16));
  envelope->setAccessibleName(QStringLiteral("Envelope"));
  auto* search = AddButton(QStringLiteral("Search ..."), QString());
  search->setObjectName(QStringLiteral("searchit"));
  AddStandardButtons();

  connect(detail, &QPushButton::clicked, this, &SpecialdaysList::Detail);
  connect(Grid(), &GridList::OpenRequested, this, &SpecialdaysList::Detail);
  connect(appointment, &QPushButton::clicked, this, &SpecialdaysList::NewAppointment);
  connect(envelope, &QPushButton::clicked, this, &SpecialdaysList::Envelope);
  connect(search, &QPushButton::clicked, this,
          [] { OpenScreen(screen::kSearch, QStringLiteral("*specialdays")); });
  // The three lists only refilter the rows already loaded and never rebuild the days.
  for (QComboBox* list : {dayType_, contactType_, areaType_})
    connect(list, &QComboBox::currentIndexChanged, this, &SpecialdaysList::ApplyFilter);
  connect(period_, &QComboBox::currentIndexChanged, this, &SpecialdaysList::PeriodChosen);
  // A date being typed counts once it is complete: when the field is left or Enter pressed. A
  // date picked from the calendar counts at once.
  connect(baseDate_->Edit(), &QLineEdit::editingFinished, this, &SpecialdaysList::BaseDateEdited);
  connect(baseDate_, &DateField::DateChanged, this, [this] {
    // While the text field has focus, the change is left to editingFinished, so a half-typed date
    // is not calculated on each keystroke.
    if (!baseDate_->Edit()->hasFocus()) BaseDateEdited();
  });

  resize(960, 560);
  setWindowTitle(QStringLiteral("Special days Planner"));
}

// Reads the item at periodIndex_ rather than the current item, so a separator that is briefly
// current never becomes the period.
int SpecialdaysList::PeriodDays() const { return SpecialDaysPeriod(period_->itemText(periodIndex_), Settings()); }

bool SpecialdaysList::Open() {
  QString text = OpeningText();
  // Only an opening text starting with "*" rebuilds the days. The rest, if it parses to a valid
  // date, becomes the base date; otherwise the current base is kept. For example, "*" alone
  // rebuilds for the current base date.
  if (text.startsWith(QLatin1Char('*'))) {
    text = text.mid(1).trimmed();
    if (!text.isEmpty()) {
      const QDate date = ParseOpeningDate(text);
      if (date.isValid()) {
        base_ = date;
        baseDate_->SetDate(date);
      }
    }
    // The opening text is cleared once it has been handled, so it cannot set off another rebuild.
    SetOpeningText(QString());
    Recalculate();
  }
  return ListScreen::Open();
}

void SpecialdaysList::Recalculate() {
  try {
    // The callback passes each progress text and percentage straight on to ShowProgress.
    RebuildSpecialDays(CurrentDatabase(), base_, PeriodDays(),
                       [](const QString& text, int percent) { ShowProgress(text, percent); });
  } catch (const DbError& e) {
    // The list keeps showing the days of the last calculation that succeeded.
    ShowMessage(kProblem, QStringLiteral("The special days cannot be calculated.\r\n\r\nThe error is: ") + e.Message());
  }
}

void SpecialdaysList::BaseDateEdited() {
  const QDate date = baseDate_->Date();
  // Skipping an unchanged date matters because editingFinished and DateChanged can both report the
  // same date; only the first report rebuilds.
  if (!date.isValid() || date == base_) return;
  base_ = date;
  Recalculate();
  Refresh();
}

void SpecialdaysList::PeriodChosen(int index) {
  // A combo box reports -1 when it has no current item, and then there is no period to take.
  if (index < 0) return;
  if (period_->itemText(index) == Separator()) {
    // The line between the user's own setting and the fixed periods is no period.
    const QSignalBlocker quiet(period_);
    period_->setCurrentIndex(periodIndex_);
    return;
  }
  periodIndex_ = index;
  // While the screen is hidden only the index is stored, and the next rebuild picks it up through
  // PeriodDays.
  if (!isVisible()) return;
  Recalculate();
  Refresh();
}

void SpecialdaysList::FillGrid() {
  Grid()->FillList(QStringLiteral("select * from view_specialdays_list order by con_now,con_name"),
                   QStringLiteral(";Type of day;Date now;Date then;Name;Type of contact;Address;Place;Section;Tel home;"
                                  "Tel work;Tel mobile;Fax;Email"));
  // Refilters after every fill, so the choices still set in the lists apply to the newly loaded
  // rows.
  ApplyFilter();
}

QString SpecialdaysList::CaptionBase() const {
  // What the list holds: a year ahead is the calendar year of the base date.
  const SpecialDaysWindow window = SpecialDaysWindowOf(base_, PeriodDays());
  return QStringLiteral("Special days of ") + DisplayDate(window.first) + QStringLiteral(" until ") +
         DisplayDate(window.last);
}

void SpecialdaysList::ApplyFilter() {
  const RowSet& rows = Grid()->Model()->Rows();
  if (rows.ColumnCount() == 0) return;  // not filled yet
  QList<FilterCondition> conditions;
  // The lists are matched to the view's columns by name ("type", "contact" and "area"), not by
  // position.
  const std::pair<QComboBox*, const char*> choices[] = {{dayType_, "type"}, {contactType_, "contact"}, {areaType_, "area"}};
  for (const auto& [list, column] : choices) {
    const QString chosen = list->currentText();
    const int index = rows.ColumnIndex(QLatin1String(column));
    // A blank choice, or a view that lacks the column, adds no condition.
    if (chosen.trimmed().isEmpty() || index < 0) continue;
    conditions << FilterCondition{index, FilterCondition::Op::Equal, chosen};
  }
  Grid()->FilterList(conditions);
}

void SpecialdaysList::Detail() { Grid()->OpenFromList(QStringLiteral("V"), screen::kContacts); }

void SpecialdaysList::NewAppointment() {
  GridList* grid = Grid();
  if (grid->RowCount() == 0) return;
  // A current row of 0 is moved to row 1 before column 1 of the current row is passed to the
  // agenda screen.
  if (grid->CurrentRow() == 0) grid->SetCurrentRow(1);
  grid->OpenFromList(QStringLiteral("I"), screen::kAgendaEdit, grid->Value(grid->CurrentRow(), 1).toString());
}

void SpecialdaysList::Envelope() {
  Detail();
  // The envelope works on the contact screen that Detail opened; without one there is nothing
  // to address.
  if (IsScreenRegistered(screen::kContacts)) OpenScreen(screen::kEnvelop, QString());
}

}  // namespace vilmara
