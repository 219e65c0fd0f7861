/*
 * Shows a week or a month of appointments, services and special days as an eight-column grid:
 * column 0 labels each row, and columns 1 to 7 hold the days. Build gathers the options, partly
 * from the screen that opened it. It then reads the items from the current database, lets the
 * planning code build an OverviewTable and copies that table into the widget with colours and
 * vertical spans. FitRows then sizes the rows. The built table is kept in built_, so KeyAt,
 * OpenCell and Export read it instead of the widget. Builds run again on option changes, on window
 * activation and on Agenda or Roster data changes.
 */
#include "gui/planning/agenda_view_list.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/exchange/list_export.h"
#include "core/records/data_events.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// These are cell backgrounds chosen by CellColour. Any coloured cell also gets black text in
// Build, so it stays readable on these light fills.
const QColor kAppointmentColour(255, 255, 192);  // light yellow
const QColor kSpecialDayColour(255, 224, 192);   // light orange

// setAutoDefault(false) keeps a button from becoming the dialog's default when it gains focus.
QPushButton* ViewButton(QWidget* owner, QBoxLayout* row, const QString& text, const char* name, const QString& tip) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(tip);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

}  // namespace

AgendaViewList::AgendaViewList(QWidget* parent)
    : Screen(QStringLiteral("agenda_view_list"), QStringLiteral("Agenda"), parent) {
  setWindowTitle(QStringLiteral("Weekly/monthly overview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* options = new QHBoxLayout();
  layout->addLayout(options);
  weekly_ = new QRadioButton(QStringLiteral("&Weekly"), this);
  weekly_->setObjectName(QStringLiteral("weekly"));
  weekly_->setChecked(true);
  monthly_ = new QRadioButton(QStringLiteral("&Monthly"), this);
  monthly_->setObjectName(QStringLiteral("monthly"));
  special_ = new QCheckBox(QStringLiteral("Show special days"), this);
  special_->setObjectName(QStringLiteral("show_special"));
  special_->setChecked(true);
  allDays_ = new QCheckBox(QStringLiteral("Show all days"), this);
  allDays_->setObjectName(QStringLiteral("show_all"));
  allDays_->setChecked(true);
  // It stays hidden until Build sees monthly mode, because it only applies to the monthly layout.
  allDays_->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{weekly_, monthly_, special_, allDays_}) options->addWidget(w);
  options->addStretch(1);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("grid"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(true);
  // Nothing is elided: long texts wrap, and FitRows makes rows taller instead of cutting text off
  // with an ellipsis.
  table_->setTextElideMode(Qt::ElideNone);
  table_->verticalHeader()->hide();
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  layout->addWidget(table_, 1);

  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  auto* insert = ViewButton(this, buttons, QStringLiteral("&New"), "insert", QStringLiteral("Add a new appointment to the agenda."));
  auto* update = ViewButton(this, buttons, QStringLiteral("&Edit"), "update",
                        QStringLiteral("Select an appointment and in the agenda and edit it."));
  auto* remove = ViewButton(this, buttons, QStringLiteral("&Delete"), "delete",
                        QStringLiteral("Select an appointment and in the agenda and delete it."));
  buttons->addStretch(1);
  auto* exportIt = ViewButton(this, buttons, QStringLiteral("E&xport"), "exportit", QStringLiteral("Export this list to a file."));
  auto* printIt = ViewButton(this, buttons, QStringLiteral("&Print"), "printit", QStringLiteral("Print this list."));
  auto* help = ViewButton(this, buttons, QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  auto* back = ViewButton(this, buttons, QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));

  // One guarded rebuild is shared by the option controls. Both radio buttons have this screen as
  // parent, so they are exclusive, and checking Monthly also toggles Weekly; monthly_ therefore
  // needs no connection of its own.
  const auto rebuild = Guarded([this] { Build(); });
  connect(weekly_, &QRadioButton::toggled, this, rebuild);
  connect(special_, &QCheckBox::toggled, this, rebuild);
  connect(allDays_, &QCheckBox::toggled, this, rebuild);
  connect(insert, &QPushButton::clicked, this, [this] { OpenCell(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenCell(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenCell(QStringLiteral("D")); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { OpenCell(QStringLiteral("U")); });
  connect(exportIt, &QPushButton::clicked, this, [this] { Export(QString()); });
  connect(printIt, &QPushButton::clicked, this, [this] { Export(QStringLiteral("prt")); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // It rebuilds only while visible and only for the two tables the overview draws from. A hidden
  // screen catches up on its next activation through event().
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table) {
    if (isVisible() && (table.compare(QLatin1String("Agenda"), Qt::CaseInsensitive) == 0 ||
                        table.compare(QLatin1String("Roster"), Qt::CaseInsensitive) == 0))
      RunGuarded([this] { Build(); });
  });
  resize(1180, 760);
}

bool AgendaViewList::Open() {
  Build();
  return true;
}

bool AgendaViewList::event(QEvent* event) {
  // Every activation rebuilds. Returning from an edit screen therefore shows its changes, and the
  // opener's current date and services choice are picked up again.
  if (event->type() == QEvent::WindowActivate && isVisible()) RunGuarded([this] { Build(); });
  return Screen::event(event);
}

void AgendaViewList::resizeEvent(QResizeEvent* event) {
  Screen::resizeEvent(event);
  // Column widths follow the window, so the wrapped text heights have to be measured again.
  FitRows();
}

// An opening text of "A" in any case means the agenda opened this screen; any other text counts as
// the services schedule. When valid, the opener's calendarDate property replaces today as the base
// date. From the agenda, its show_rost check box decides whether services are included, and they
// are included when that box is absent. Special days are shown only for the agenda source.
OverviewOptions AgendaViewList::Options() const {
  OverviewOptions o;
  o.monthly = monthly_->isChecked();
  o.showAllDays = allDays_->isChecked();
  o.baseDate = Today();
  const bool fromAgenda = OpeningText().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
  o.source = fromAgenda ? OverviewSource::Agenda : OverviewSource::Services;
  Screen* opener = LoadedScreen(fromAgenda ? QString::fromLatin1(screen::kAgenda) : QString::fromLatin1(screen::kRosterList));
  if (opener) {
    const QDate date = opener->property("calendarDate").toDate();
    if (date.isValid()) o.baseDate = date;
    if (fromAgenda) o.withServices = opener->findChild<QCheckBox*>(QStringLiteral("show_rost"))
                                         ? opener->findChild<QCheckBox*>(QStringLiteral("show_rost"))->isChecked()
                                         : true;
  }
  o.showSpecialDays = fromAgenda && special_->isChecked();
  return o;
}

void AgendaViewList::Build() {
  // A Build reached while another is still running returns at once.
  if (building_) return;
  building_ = true;
  const OverviewOptions o = Options();
  special_->setVisible(o.source == OverviewSource::Agenda);
  allDays_->setVisible(o.monthly);
  const WorkingDay day = OverviewWorkingDay(Settings());
  const OverviewPeriod period = OverviewPeriodFor(o.baseDate, o.monthly);
  // On an exception the flag is cleared before rethrowing, otherwise every later Build would
  // return at once. built_ is assigned only after both reading and building succeed, so it keeps
  // its previous content.
  try {
    const QList<OverviewItem> items = ReadOverviewItems(CurrentDatabase(), o, day);
    built_ = o.monthly ? BuildMonthlyOverview(period, items, o.showAllDays)
                       : BuildWeeklyOverview(period, TimeSlots(day), items);
  } catch (...) {
    building_ = false;
    throw;
  }
  setWindowTitle(OverviewCaption(period));

  // Repaints are off while the grid is rebuilt. clear() and clearSpans() drop the old items and
  // spans, because the row count and spans differ between periods.
  table_->setUpdatesEnabled(false);
  table_->clear();
  table_->clearSpans();
  table_->setColumnCount(8);
  table_->setRowCount(built_.RowCount());
  table_->setHorizontalHeaderLabels(built_.headers);
  const QColor firstColumn = palette().color(QPalette::AlternateBase);
  for (int r = 0; r < built_.RowCount(); ++r) {
    for (int c = 0; c < 8; ++c) {
      const OverviewCell& cell = built_.At(r, c);
      // Empty day cells get no item at all. Column 0 always gets one, so every row has its label
      // and its background.
      if (c > 0 && cell.key.isEmpty() && cell.text.isEmpty()) continue;
      auto* item = new QTableWidgetItem(cell.text);
      item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
      // Column 0 takes the palette's alternate base colour. Day cells take a fixed colour by kind,
      // with special day checked before appointment.
      if (c == 0) item->setBackground(firstColumn);
      else if (cell.colour == CellColour::SpecialDay) item->setBackground(kSpecialDayColour);
      else if (cell.colour == CellColour::Appointment) item->setBackground(kAppointmentColour);
      if (c > 0 && !cell.text.isEmpty()) item->setToolTip(cell.text);
      if (cell.colour != CellColour::None) item->setForeground(QColor(Qt::black));
      table_->setItem(r, c, item);
      // A cell that covers several time slots spans that many rows downward from its own row.
      if (cell.span > 1) table_->setSpan(r, c, cell.span, 1);
    }
  }
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Column 0 fits its labels, and the seven day columns share the remaining width equally.
  for (int c = 1; c < 8; ++c) header->setSectionResizeMode(c, QHeaderView::Stretch);
  table_->setUpdatesEnabled(true);
  building_ = false;
  // This runs after updates are back on and the resize modes are set, because FitRows measures
  // text against the current column widths.
  FitRows();
}

void AgendaViewList::FitRows() {
  // Every row as high as one line; a text that needs more lines than its rows give it makes
  // its first row higher, so nothing that could fit is cut off.
  const QFontMetrics fm(table_->font());
  // The line height is the font height plus 6 pixels of padding; for example, a 16 px font gives
  // 22 px rows.
  const int line = fm.height() + 6;
  const int rows = built_.RowCount();
  // Nothing is sized while the widget's row count and built_ disagree.
  if (table_->rowCount() != rows) return;
  std::vector<int> heights(rows, line);
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c < 8; ++c) {
      const OverviewCell& cell = built_.At(r, c);
      if (cell.text.isEmpty()) continue;
      // The usable width is the column width minus 8 pixels of margin, never below 20.
      const int width = std::max(20, table_->columnWidth(c) - 8);
      const int needed =
          fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, cell.text).height() + 6;
      const int available = line * cell.span;
      if (needed > available) heights[r] = std::max(heights[r], needed - line * (cell.span - 1));
    }
  for (int r = 0; r < rows; ++r)
    if (table_->rowHeight(r) != heights[r]) table_->setRowHeight(r, heights[r]);
}

QString AgendaViewList::KeyAt(int row, int column) const {
  // Column 0 holds labels, so it never yields a key. Positions outside the table, such as -1 when
  // no cell is current, give an empty key.
  if (row < 0 || row >= built_.RowCount() || column < 1 || column > 7) return QString();
  return built_.At(row, column).key;
}

void AgendaViewList::OpenCell(const QString& mode) {
  const QString key = KeyAt(table_->currentRow(), table_->currentColumn());
  const bool fromAgenda = OpeningText().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
  // New, and any action on an empty cell, opens a blank record in the editor for the current
  // source.
  if (mode == QLatin1String("I") || key.isEmpty()) {
    if (fromAgenda) OpenScreen(screen::kAgendaEdit, QStringLiteral("I;-1;0"));
    else OpenScreen(screen::kRosterEdit, QStringLiteral("I;0;0"));
    return;
  }
  // The key's first letter picks the record type and the rest is its id. "A12" opens appointment
  // 12 in the agenda editor with contact -1, "R3" opens the roster editor, and "C40" opens contact
  // 40 whatever the mode. Any other letter does nothing.
  const QChar kind = key.at(0);
  const QString id = key.mid(1);
  if (kind == QLatin1Char('A')) OpenScreen(screen::kAgendaEdit, mode + QStringLiteral(";-1;") + id);
  else if (kind == QLatin1Char('R')) OpenScreen(screen::kRosterEdit, mode + QStringLiteral(";0;") + id);
  else if (kind == QLatin1Char('C')) OpenScreen(screen::kContacts, QLatin1Char('*') + id);
}

// Export and Print share this path: Print passes "prt" and Export an empty kind. The rows come
// from built_, and the widths come from the widget's current columns.
void AgendaViewList::Export(const QString& kind) {
  ListExportData data;
  data.title = ListExportTitle(Settings().Slot(1), windowTitle());
  data.headers = built_.headers;
  for (int c = 0; c < 8; ++c) data.widthsPx << table_->columnWidth(c);
  data.rowCount = built_.RowCount();
  // The lambda holds its own copy, so the cell callback does not depend on built_ staying
  // unchanged while ExportRows runs.
  const OverviewTable table = built_;
  data.cell = [table](int row, int column) { return table.At(row, column).text; };
  ExportRows(this, data, QString(), kind);
}

}  // namespace vilmara
