/*
 * Lists the households that have not been visited within a chosen number of months, narrowed by
 * visit type, contact type and section. Selection gathers these choices together with today's
 * date. FillGrid builds the query from that selection and CaptionBase builds the caption from it,
 * so both follow the same choices. Every change of a selection refreshes the list, except while
 * FillChoices reloads the lists, which happens on each Open.
 */
#include "gui/contacts/not_visited_list.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/base/clock.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/record_opening.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// Row 1 of a list of values is the empty choice: nothing chosen.
QString ChosenText(const QComboBox* list) { return list->currentIndex() > 0 ? list->currentText() : QString(); }

}  // namespace

NotVisitedList::NotVisitedList(QWidget* parent)
    : ListScreen(screen::kNotVisitedList, QStringLiteral("Visits schedule"), parent) {
  SetTitle(QStringLiteral("These households have not been visited for the time you choose, or never. The households "
                          "you have not seen the longest come first."));
  auto* selections = new QGroupBox(QStringLiteral("Selections"), this);
  auto* row = new QHBoxLayout(selections);
  row->setSpacing(8);
  auto label = [&](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, selections);
    l->setBuddy(buddy);
    row->addWidget(l);
    row->addWidget(buddy);
  };
  months_ = new QSpinBox(selections);
  months_->setObjectName(QStringLiteral("months"));
  // The range is 1 to 120 months, with 12 at first.
  months_->setRange(1, 120);
  months_->setValue(12);
  months_->setSuffix(QStringLiteral(" months"));
  months_->setToolTip(QStringLiteral("Households whose last visit is longer ago than this are listed."));
  label(QStringLiteral("Not visited for &more than"), months_);
  auto makeList = [&](const char* name, const QString& text) {
    auto* list = new QComboBox(selections);
    list->setObjectName(QLatin1String(name));
    list->setMinimumContentsLength(14);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label(text, list);
    return list;
  };
  visitType_ = makeList("comm_type", QStringLiteral("Type of &visit"));
  visitType_->setToolTip(QStringLiteral("Count only the appointments of this type as a visit; empty for every type."));
  contactType_ = makeList("contact_type", QStringLiteral("Type of &contact"));
  area_ = makeList("area_type", QStringLiteral("Sectio&n"));
  row->addStretch(1);
  TopArea()->addWidget(selections);

  auto* detail = AddButton(QStringLiteral("De&tail"), QStringLiteral("Select a household and view its details."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  auto* visit = AddButton(QStringLiteral("&Plan a visit"),
                          QStringLiteral("Select a household and plan a visit in your agenda."), true);
  visit->setObjectName(QStringLiteral("insert_agenda"));
  AddStandardButtons();
  // Opens the contacts screen in mode "V1" for the current row, from either the button or the
  // grid.
  connect(detail, &QPushButton::clicked, this, [this] { Grid()->OpenFromList(QStringLiteral("V1"), screen::kContacts); });
  connect(Grid(), &GridList::OpenRequested, this,
          [this] { Grid()->OpenFromList(QStringLiteral("V1"), screen::kContacts); });
  connect(visit, &QPushButton::clicked, this, [this] {
    const int row = Grid()->CurrentRow();
    // Nothing happens unless the grid's current row is above 0.
    if (row <= 0) return;
    // Column 1 of the row is read as the contact, and the agenda editor opens to add an
    // appointment for it with "V".
    const qint64 contact = Grid()->Value(row, 1).toLongLong();
    OpenScreen(screen::kAgendaEdit, RecordOpening::Add(QString::number(contact), QStringLiteral("V")).Text());
  });
  // The list is refreshed at once on any change of the months or of the three lists.
  connect(months_, &QSpinBox::valueChanged, this, Guarded([this] { SetFilter(); }));
  for (QComboBox* list : {visitType_, contactType_, area_})
    connect(list, &QComboBox::currentIndexChanged, this, Guarded([this] { SetFilter(); }));
  FollowTable(QStringLiteral("Agenda"));
  setWindowTitle(QStringLiteral("Not visited since"));
  resize(1000, 600);
}

NotVisitedSelection NotVisitedList::Selection() const {
  NotVisitedSelection s;
  s.today = Today();
  s.months = months_->value();
  // Index 0 is the empty choice, so a visitTypeId of 0 stands for any type of visit.
  s.visitTypeId = visitType_->currentIndex() > 0 ? visitType_->currentData().toLongLong() : 0;
  s.contactType = ChosenText(contactType_);
  s.area = ChosenText(area_);
  return s;
}

QString NotVisitedList::CaptionBase() const {
  return NotVisitedCaption(Selection());
}

void NotVisitedList::FillChoices() {
  // While filling_ is set, the index changes caused by clear, addItem and setCurrentIndex do not
  // refresh the list.
  filling_ = true;
  const std::pair<QComboBox*, const char*> lists[] = {
      {visitType_, "CommTypes"}, {contactType_, "ContactTypes"}, {area_, "AreaTypes"}};
  for (const auto& [list, table] : lists) {
    // The choice is kept by its text across the reload.
    const QString chosen = list->currentText();
    list->clear();
    const RowSet rows = CurrentDatabase().OpenRecords(
        QStringLiteral("select type_id,type_val from %1 order by type_srt,type_val").arg(QLatin1String(table)));
    for (int r = 0; r < rows.Count(); ++r) list->addItem(rows.ValueAt(r, 1).toString(), rows.ValueAt(r, 0));
    // An empty or vanished choice falls back to index 0, the empty choice: findText gives -1 for a
    // vanished text, and max turns that into 0.
    const int at = chosen.isEmpty() ? 0 : list->findText(chosen);
    list->setCurrentIndex(std::max(0, at));
  }
  filling_ = false;
}

bool NotVisitedList::Open() {
  // The lists are reloaded on every open, keeping each earlier choice where it still exists.
  FillChoices();
  return ListScreen::Open();
}

void NotVisitedList::SetFilter() {
  if (filling_) return;
  Refresh();
}

void NotVisitedList::FillGrid() {
  const ContactQuery q = NotVisitedQuery(Selection());
  // NotVisitedQuery returns the query's parameters together with its text.
  Grid()->FillList(q.sql, NotVisitedColumns(), q.params);
}

}  // namespace vilmara
