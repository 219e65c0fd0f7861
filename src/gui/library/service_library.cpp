/*
 * Shows, for one service, the library records used in it in the upper grid and other records that
 * may be relevant in the lower grid, and links, unlinks or creates records for that service. Open
 * parses the opening text into service_, whose serviceId and filters feed both queries. Refresh
 * refills both grids, writes their counts into the titles and enables buttons only for grids with
 * rows. It runs on open, on each filter toggle, on window activation and on changes to Library or
 * LibraryUses while the screen is visible. LinkCurrent and DeleteCurrent read the library id from
 * column 1 of the current row, then announce the change and refresh.
 */
#include "gui/library/service_library.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "core/search/found_records.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// A bold label above a grid; Refresh later replaces its text with one that carries the row count.
QLabel* GridTitle(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

ServiceLibrary::ServiceLibrary(QWidget* parent) : Screen(screen::kServiceLibrary, QStringLiteral("Library"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Introduction(QStringLiteral("You can link library records to services, so that you can keep "
                                                "track of where you used certain information. In this service you "
                                                "used the following library records:"),
                                 this));
  usedTitle_ = GridTitle(QStringLiteral("1. This service"), this);
  layout->addWidget(usedTitle_);
  used_ = new GridList(this, QStringLiteral("grid_used"));
  layout->addWidget(used_, 2);

  auto* options = new QHBoxLayout();
  options->addWidget(new QLabel(QStringLiteral("Show only library records with the same:"), this));
  sameSermon_ = new QCheckBox(QStringLiteral("&Type of service"), this);
  sameSermon_->setObjectName(QStringLiteral("same_sermon"));
  // Both "same" filters start checked and "only services" starts unchecked, so the lower grid
  // opens narrowed to the service's type and year.
  sameSermon_->setChecked(true);
  sameYear_ = new QCheckBox(QStringLiteral("Liturgical &year"), this);
  sameYear_->setObjectName(QStringLiteral("same_year"));
  sameYear_->setChecked(true);
  onlyServices_ = new QCheckBox(QStringLiteral("&Only services"), this);
  onlyServices_->setObjectName(QStringLiteral("only_services"));
  for (QCheckBox* box : {sameSermon_, sameYear_, onlyServices_}) {
    options->addWidget(box);
    // Every toggle refills both grids through Refresh.
    connect(box, &QCheckBox::toggled, this, Guarded([this] { Refresh(); }));
  }
  options->addStretch(1);
  otherTitle_ = GridTitle(QStringLiteral("2. Other information"), this);
  layout->addSpacing(6);
  layout->addWidget(otherTitle_);
  layout->addWidget(new QLabel(
      QStringLiteral("Furthermore you have the following other information in your library that may also be relevant:"),
      this));
  layout->addLayout(options);
  other_ = new GridList(this, QStringLiteral("grid_other"));
  layout->addWidget(other_, 3);

  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  link_ = button(QStringLiteral("&Link"), "link",
                 QStringLiteral("Select a library record in the bottom list and link it to this service."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Select a library record and delete the link."));
  QPushButton* insert =
      button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new library record and link it to this service."));
  detail1_ = button(QStringLiteral("Detail &1."), "goto_detail1", QStringLiteral("Select a library record and view its details."));
  detail2_ = button(QStringLiteral("Detail &2."), "goto_detail2", QStringLiteral("Select an unlinked record and view its details."));
  QPushButton* search = button(QStringLiteral("Search ..."), "searchit", QStringLiteral("Search the library."));
  buttons->addStretch(1);
  QPushButton* exportList = button(QStringLiteral("E&xport"), "exportit", QStringLiteral("Export this list to a file."));
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this list."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Show the help for this screen."));
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);

  connect(link_, &QPushButton::clicked, this, Guarded([this] { LinkCurrent(); }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeleteCurrent(); }));
  connect(insert, &QPushButton::clicked, this, Guarded([this] { NewRecord(); }));
  connect(detail1_, &QPushButton::clicked, this,
          Guarded([this] { used_->OpenFromList(QStringLiteral("V"), screen::kLibrary); }));
  connect(detail2_, &QPushButton::clicked, this,
          Guarded([this] { other_->OpenFromList(QStringLiteral("V"), screen::kLibrary); }));
  // An open request clicks the matching Detail button, so both take the same path.
  connect(used_, &GridList::OpenRequested, detail1_, &QPushButton::click);
  connect(other_, &GridList::OpenRequested, detail2_, &QPushButton::click);
  // A library search with only the kind set.
  connect(search, &QPushButton::clicked, this, Guarded([] {
            FoundRecords request;
            request.kind = SearchKind::kLibrary;
            StartSearch(request);
          }));
  // Export and Print both act on the upper grid only; Print passes "prt" where Export passes an
  // empty string.
  connect(exportList, &QPushButton::clicked, this, [this] { used_->ExportList(QString(), QString()); });
  connect(print, &QPushButton::clicked, this, [this] { used_->ExportList(QString(), QStringLiteral("prt")); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // Only changes to Library or LibraryUses refresh, and only while the screen is visible.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table) {
    if (isVisible() && (table == QLatin1String("Library") || table == QLatin1String("LibraryUses"))) Guarded([this] { Refresh(); })();
  });
  resize(980, 640);
}

bool ServiceLibrary::Open() {
  // Parsed before Refresh, which reads the service id and filters from it.
  service_ = ServiceLibraryOpening::Parse(OpeningText());
  setWindowTitle(service_.Caption());
  Refresh();
  return true;
}

bool ServiceLibrary::event(QEvent* event) {
  // Refreshing on activation shows changes made in other windows; the event still goes on to the
  // base class.
  if (event->type() == QEvent::WindowActivate && isVisible()) Guarded([this] { Refresh(); })();
  return Screen::event(event);
}

void ServiceLibrary::Refresh() {
  const UsesQuery used = UsedInServiceQuery(service_.serviceId);
  used_->FillList(used.sql, ServiceLibraryColumns(), used.params);
  const UsesQuery other = OtherForServiceQuery(
      service_, {sameSermon_->isChecked(), sameYear_->isChecked(), onlyServices_->isChecked()});
  other_->FillList(other.sql, ServiceLibraryColumns(), other.params);
  usedTitle_->setText(QStringLiteral("1. Library records used in this service (%1)").arg(used_->RowCount()));
  otherTitle_->setText(QStringLiteral("2. Other library records that may be relevant (%1)").arg(other_->RowCount()));
  // Buttons acting on a grid are enabled only when that grid has rows.
  delete_->setEnabled(used_->RowCount() > 0);
  detail1_->setEnabled(used_->RowCount() > 0);
  link_->setEnabled(other_->RowCount() > 0);
  detail2_->setEnabled(other_->RowCount() > 0);
}

void ServiceLibrary::LinkCurrent() {
  // Nothing to link when the lower grid is empty.
  if (other_->RowCount() == 0) return;
  // Row 0 is not read as a record: with it current, row 1 is used instead.
  if (other_->CurrentRow() == 0) other_->SetCurrentRow(1);
  const qint64 libId = other_->Value(other_->CurrentRow(), 1).toLongLong();
  try {
    // On a database error the error is reported and the screen is left unchanged: no announcement,
    // no message and no refresh.
    AddLibraryUse(CurrentDatabase(), libId, service_.serviceId);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  // Announced under LibraryUses with the linked library id, and then the grids are refilled.
  DataEvents::Instance().Announce(QStringLiteral("LibraryUses"), libId);
  ShowMessage(kMessage, QStringLiteral("The link has been made."));
  Refresh();
}

void ServiceLibrary::DeleteCurrent() {
  if (used_->RowCount() == 0) return;
  // Row 0 is not read as a record: with it current, row 1 is used instead.
  if (used_->CurrentRow() == 0) used_->SetCurrentRow(1);
  const qint64 libId = used_->Value(used_->CurrentRow(), 1).toLongLong();
  try {
    // On a database error nothing is announced or refreshed.
    DeleteLibraryUse(CurrentDatabase(), libId, service_.serviceId);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("D"), e.Message());
    return;
  }
  DataEvents::Instance().Announce(QStringLiteral("LibraryUses"), libId);
  ShowMessage(kMessage, QStringLiteral("The link has been deleted."));
  Refresh();
}

void ServiceLibrary::NewRecord() {
  if (!ShowMessage(kConfirm, QStringLiteral("Do you now want to add a new library record and link it to this service?")))
    return;
  // Stays 0 if the call throws; a result of 0 or less also stops here, without opening anything.
  qint64 id = 0;
  try {
    // The new record is created and linked to this service in one call.
    id = NewLibraryRecordForService(CurrentDatabase(), service_.serviceId, Settings().Slot(1));
  } catch (const DbError& e) {
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  if (id <= 0) return;
  DataEvents::Instance().Announce(QStringLiteral("Library"), id);
  // Announced first, then the library screen opens on the new record with the "*<id>" opening
  // text.
  OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(id));
}

}  // namespace vilmara
