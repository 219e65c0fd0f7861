/*
 * Lists contacts and their families with ages counted at a base date, and narrows them by type,
 * membership, gender, section and an age range. The base date is a parameter of the query, so
 * changing it reloads the grid. The four lists and the age bounds only filter the rows already
 * loaded. The buttons act on the current grid row, passing its column 1 value on as the contact.
 */
#include "gui/contacts/contacts_age_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/screen_names.h"
#include "core/contacts/contact_lists.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/icons.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

ContactsAgeList::ContactsAgeList(QWidget* parent)
    : ListScreen(screen::kContactsAge, QStringLiteral("BelangDagen"), parent) {
  SetTitle(QStringLiteral("This window shows all your contacts and their familiy, with their age as per the base date."));
  auto* choices = new QGridLayout();
  choices->setHorizontalSpacing(10);
  choices->setVerticalSpacing(2);
  int column = 0;
  // Each field gets its caption above it in the next column of the grid; column counts the columns
  // used.
  auto add = [&](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    choices->addWidget(label, 0, column);
    choices->addWidget(field, 1, column++);
  };
  baseDate_ = new DateField(this);
  baseDate_->setObjectName(QStringLiteral("lstdate"));
  add(QStringLiteral("Base date"), baseDate_);
  auto list = [&](const char* name, const QString& caption) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumContentsLength(10);
    // The lists keep room for ten characters and do not grow with long entries.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    add(caption, combo);
    // Any change of a list filters the loaded rows at once without a reload.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    return combo;
  };
  type_ = list("contact_type", QStringLiteral("Type of contact"));
  member_ = list("member_type", QStringLiteral("Membership"));
  sex_ = list("sex_type", QStringLiteral("Gender"));
  area_ = list("area_type", QStringLiteral("Section"));
  auto* ages = new QWidget(this);
  auto* agesRow = new QHBoxLayout(ages);
  agesRow->setContentsMargins(0, 0, 0, 0);
  // The bounds start at 0 and 120, so at first no age is filtered out.
  from_ = new QLineEdit(QStringLiteral("0"), ages);
  from_->setObjectName(QStringLiteral("age_from"));
  to_ = new QLineEdit(QStringLiteral("120"), ages);
  to_->setObjectName(QStringLiteral("age_to"));
  for (QLineEdit* bound : {from_, to_}) {
    // Wide enough for five digits plus 12 px.
    bound->setMaximumWidth(bound->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    connect(bound, &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });
  }
  agesRow->addWidget(from_);
  agesRow->addWidget(new QLabel(QStringLiteral("-"), ages));
  agesRow->addWidget(to_);
  add(QStringLiteral("Age (from/to)"), ages);
  // The stretch after the last used column keeps the fields packed to the left.
  choices->setColumnStretch(column, 1);
  TopArea()->addLayout(choices);

  auto* detail = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a contact and view the details."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  auto* appointment = AddButton(QStringLiteral("&Appointm."), QStringLiteral("Add a new appointment to the agenda."), true);
  appointment->setObjectName(QStringLiteral("insert"));
  auto* envelope =
      AddButton(QString(), QStringLiteral("Select a contact and send a letter, email, or call the person."), true);
  envelope->setObjectName(QStringLiteral("goto_envelop"));
  envelope->setIcon(ThemeIcon(QStringLiteral("mail-message-new;mail-send;internet-mail"), QStringLiteral("Envelope"),
                              QColor(0x2b, 0x4a, 0x6f), 16));
  envelope->setAccessibleName(QStringLiteral("Envelope"));
  auto* search = AddButton(QStringLiteral("Search ..."), QString());
  search->setObjectName(QStringLiteral("searchit"));
  AddStandardButtons();
  connect(detail, &QPushButton::clicked, this, Guarded([this] { Detail(); }));
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { Detail(); }));
  connect(appointment, &QPushButton::clicked, this, Guarded([this] {
            GridList* grid = Grid();
            if (grid->RowCount() == 0) return;
            // A current row of 0 is moved to row 1 before its value is read.
            if (grid->CurrentRow() == 0) grid->SetCurrentRow(1);
            grid->OpenFromList(QStringLiteral("I"), screen::kAgendaEdit, grid->Value(grid->CurrentRow(), 1).toString());
          }));
  connect(envelope, &QPushButton::clicked, this, Guarded([this] {
            GridList* grid = Grid();
            if (grid->RowCount() == 0) return;
            if (grid->CurrentRow() == 0) grid->SetCurrentRow(1);
            // The Contacts card is opened on the chosen contact first, and the envelope screen is
            // then opened with an empty opening text.
            OpenScreen(screen::kContacts, QStringLiteral("*") + grid->Value(grid->CurrentRow(), 1).toString());
            OpenScreen(screen::kEnvelop, QString());
          }));
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*contacts")); });
  // A date being typed counts once it is complete; one picked from the calendar at once.
  connect(baseDate_->Edit(), &QLineEdit::editingFinished, this, &ContactsAgeList::BaseDateEdited);
  connect(baseDate_, &DateField::DateChanged, this, [this] {
    // While the edit has focus, editingFinished takes care of it, so a half-typed date never
    // reloads the grid.
    if (!baseDate_->Edit()->hasFocus()) BaseDateEdited();
  });
  // base_ is set before the grid is first filled, so the ages start from today.
  base_ = Today();
  baseDate_->SetDate(base_);
  setWindowTitle(QStringLiteral("Contacts per age"));
  resize(1240, 620);
}

bool ContactsAgeList::Open() {
  QString text = OpeningText();
  // An opening text "*<date>" sets the base date. A bare "*" or an unreadable date leaves it
  // unchanged.
  if (text.startsWith(QLatin1Char('*'))) {
    text = text.mid(1).trimmed();
    const QDate date = text.isEmpty() ? QDate() : ParseOpeningDate(text);
    if (date.isValid()) {
      base_ = date;
      // Signals are blocked so that SetDate does not trigger BaseDateEdited and a refresh while
      // Open is still running.
      const QSignalBlocker quiet(baseDate_);
      baseDate_->SetDate(date);
    }
    // The opening text is cleared once it has been used.
    SetOpeningText(QString());
  }
  const std::pair<QComboBox*, const char*> lists[] = {
      {type_, "ContactTypes"}, {member_, "MemberTypes"}, {sex_, "SexTypes"}, {area_, "AreaTypes"}};
  for (const auto& [list, table] : lists) {
    // The choice is kept by its text across the refill. If that text is gone, findText gives -1
    // and no choice is made.
    const QString keep = list->currentText();
    // Blocking signals keeps the refill from filtering the grid for each list.
    const QSignalBlocker quiet(list);
    FillListChoice(list, QString::fromLatin1(table));
    list->setCurrentIndex(list->findText(keep));
  }
  return ListScreen::Open();
}

void ContactsAgeList::FillGrid() {
  // The base date, in ISO form, is the query's only parameter. The filter is applied again because
  // the reload brings back all rows.
  Grid()->FillList(AgeListQuery(), AgeListColumns(), {base_.toString(Qt::ISODate)});
  ApplyFilter();
}

void ContactsAgeList::ApplyFilter() {
  if (ProgressShown()) return;
  const RowSet& rows = Grid()->Model()->Rows();
  // No columns means no list is loaded yet, so there is nothing to filter.
  if (rows.ColumnCount() == 0) return;
  const ListFilter filter = AgeListFilter({type_->currentText(), member_->currentText(), sex_->currentText(),
                                           area_->currentText(), from_->text(), to_->text()},
                                          rows.Columns());
  Grid()->FilterList(filter.conditions);
}

void ContactsAgeList::BaseDateEdited() {
  const QDate date = baseDate_->Date();
  // An invalid date, or the date already in use, does nothing. When both signals report the same
  // date, the grid reloads only once.
  if (!date.isValid() || date == base_) return;
  base_ = date;
  Refresh();
}

// Mode "V" opens the Contacts card for the selected row.
void ContactsAgeList::Detail() { Grid()->OpenFromList(QStringLiteral("V"), screen::kContacts); }

}  // namespace vilmara
