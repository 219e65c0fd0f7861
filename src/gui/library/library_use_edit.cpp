/*
 * Edits one row of LibraryUses that ties the library record given as the parent value to a service
 * chosen in a combo box. FillServices runs at open, on a toggle of either filter box and, while
 * the screen is active, when Roster data changes. It reads the record's type of service and
 * liturgical year from view_library and lists the services that ServiceChoiceQuery returns,
 * keeping the current choice while it is still listed. AfterLoad adds the stored service when the
 * filter left it out. CheckBeforeSave asks UseRefusal about the chosen pair, and MissingFields
 * names the service when none is chosen.
 */
#include "gui/library/library_use_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/db/views.h"
#include "core/library/library_uses.h"
#include "core/records/data_events.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

LibraryUseEdit::LibraryUseEdit(QWidget* parent)
    : RecordScreen(screen::kLibraryUseEdit, QStringLiteral("Library"), QStringLiteral("LibraryUses"),
                   QStringLiteral("libuse_id"), parent) {
  AddAboveForm(Introduction(QStringLiteral("You can link library records to services, so that you can keep track of "
                                           "where you used certain information. Select the service where you used "
                                           "this library record:"),
                            this));
  FormBuilder form(this);
  FormBuilder use = form.Group(QStringLiteral("Usage of library in services"));
  service_ = new QComboBox(use.Area());
  service_->setObjectName(QStringLiteral("libuse_rost_id"));
  service_->setMinimumContentsLength(36);
  service_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  service_->setMaxVisibleItems(25);
  use.AddRow(QStringLiteral("&Service"), service_);
  BindField(service_, QStringLiteral("libuse_rost_id"), {QStringLiteral("Service"), false});
  auto* options = new QWidget(use.Area());
  auto* row = new QHBoxLayout(options);
  row->setContentsMargins(0, 0, 0, 0);
  // Filter boxes; their state is passed to ServiceChoiceQuery together with the record's own
  // values.
  sameSermon_ = new QCheckBox(QStringLiteral("&Type of service"), options);
  sameSermon_->setObjectName(QStringLiteral("same_sermon"));
  sameYear_ = new QCheckBox(QStringLiteral("&Liturgical year"), options);
  sameYear_->setObjectName(QStringLiteral("same_year"));
  row->addWidget(sameSermon_);
  row->addWidget(sameYear_);
  row->addStretch(1);
  use.AddRow(QStringLiteral("Show only services with the same:"), options);

  detail_ = new QPushButton(QStringLiteral("&Detail"), this);
  detail_->setObjectName(QStringLiteral("goto_detail"));
  detail_->setToolTip(QStringLiteral("Select a service and view the details."));
  detail_->setAutoDefault(false);
  auto* schedule = new QPushButton(QStringLiteral("My &Services"), this);
  schedule->setObjectName(QStringLiteral("goto_roster"));
  schedule->setToolTip(QStringLiteral("Go to the services schedule to add services."));
  schedule->setAutoDefault(false);
  ButtonRow()->addWidget(detail_);
  ButtonRow()->addWidget(schedule);

  // Registered with AtOpen, so the services are listed again from the database each time.
  AtOpen([this] { FillServices(); });
  // A service planned meanwhile, in the schedule, is offered at once.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table, qint64) {
    // Only Roster changes matter, and only while this screen is active.
    if (table == QLatin1String("Roster") && IsActive()) RunGuarded([this] { FillServices(); });
  });
  for (QCheckBox* box : {sameSermon_, sameYear_})
    connect(box, &QCheckBox::toggled, this, Guarded([this] { FillServices(); }));
  // Detail is usable only while a service with an id above zero is chosen.
  connect(service_, &QComboBox::currentIndexChanged, this, [this] { detail_->setEnabled(Chosen() > 0); });
  connect(detail_, &QPushButton::clicked, this, Guarded([this] {
            // Opens the service editor on the chosen service.
            if (Chosen() > 0) OpenScreen(screen::kRosterEdit, RecordOpening::Edit(Chosen(), QStringLiteral("0")).Text());
          }));
  // Opens the services schedule, where new services are added; those then appear here through the
  // Roster change handler.
  connect(schedule, &QPushButton::clicked, this, Guarded([] { OpenScreen(screen::kRosterList, QStringLiteral("*")); }));
  setMinimumSize(520, 170);
  resize(600, 180);
}

qint64 LibraryUseEdit::Chosen() const {
  const QVariant data = service_->currentData();
  // An index of -1 or an item without data gives 0, so callers test for a value above zero.
  return service_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void LibraryUseEdit::FillServices() {
  // The record's own type of service and liturgical year, as stored before this screen opened.
  const RowSet record = OpenRecords(QStringLiteral("select sermon, year from view_library where lib_id=?"),
                                    {ParentValue().toLongLong()});
  // No view_library row gives empty type and year values.
  sermon_ = record.Count() ? record.At(0, 0).toString() : QString();
  year_ = record.Count() ? record.At(0, 1).toString() : QString();
  // Read before clear(), which drops the selection, so the same service can be selected again
  // after the refill.
  const qint64 keep = Chosen();
  const QSignalBlocker quiet(service_);
  service_->clear();
  const UsesQuery q = ServiceChoiceQuery(sermon_, sameSermon_->isChecked(), year_, sameYear_->isChecked());
  const RowSet rows = OpenRecords(q.sql, q.params);
  // Column 0 is the service id, kept as item data, and column 1 the text shown.
  for (int r = 0; r < rows.Count(); ++r) service_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  // findData gives -1 when the kept service is no longer listed, which leaves no service chosen.
  service_->setCurrentIndex(service_->findData(keep));
  detail_->setEnabled(Chosen() > 0);
}

void LibraryUseEdit::AfterLoad() {
  // A service of a stored use that the filter leaves out is still shown.
  const qint64 id = Record().Value(QStringLiteral("libuse_rost_id")).toLongLong();
  // Example: a stored use of service 31 while the filter lists only other services. findData gives
  // -1, so service 31 is added from view_roster and selected.
  if (id > 0 && service_->findData(id) < 0) {
    const auto name = QueryValue(QStringLiteral("select ") + ShownDateSql("rost_date") +
                                     QStringLiteral(" || ' ' || coalesce(rost_time,'') || ' ' || place "
                                                    "from view_roster where rost_id=?"),
                                 {id});
    // When view_roster has no row for the id, nothing is added and no service is chosen, so
    // MissingFields then reports "Service".
    if (name) {
      service_->addItem(name->toString(), id);
      service_->setCurrentIndex(service_->count() - 1);
    }
  }
  detail_->setEnabled(Chosen() > 0);
  service_->setFocus();
}

void LibraryUseEdit::ApplyDefaults() {
  // No service chosen in a new use; the library record comes from the parent value.
  service_->setCurrentIndex(-1);
  Record().SetValue(QStringLiteral("libuse_lib_id"), ParentValue().toLongLong());
}

bool LibraryUseEdit::CheckBeforeSave() {
  if (Chosen() <= 0) return true;  // the save step names what is missing
  const QString refusal =
      UseRefusal(CurrentDatabase(), Record().Value(QStringLiteral("libuse_lib_id")).toLongLong(), Chosen(), RecordId());
  if (!refusal.isEmpty()) {
    ShowMessage(kNote, refusal);
    return false;
  }
  return true;
}

// An empty string means nothing is missing; otherwise the name of the one field.
QString LibraryUseEdit::MissingFields() const { return Chosen() > 0 ? QString() : QStringLiteral("Service"); }

}  // namespace vilmara
