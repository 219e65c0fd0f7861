/*
 * Shows one day of the reading-schedule data. The constructor lays out a calendar, a day box and a
 * scrolling grid with one column per lectionary, and keeps each value label in values_ under its
 * column name. Open attaches the reading schedules to the current database and picks a date from
 * the opening text, the calendar or today. ShowDate then loads that day into day_ and fills every
 * label from the column of the same name. Clicking a calendar date calls ShowDate again, and Copy
 * or a click on the picture puts the day's text or its picture on the clipboard.
 */
#include "gui/planning/roster_info.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/exchange/mdb_file.h"
#include "core/planning/reading_schedules.h"
#include "gui/exchange/printing.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/planning/agenda_calendar.h"

namespace vilmara {
namespace {

// Each value label carries its column name as object name. It wraps, can be selected with the
// mouse and is top-aligned, so long readings line up with their captions.
QLabel* ValueLabel(QWidget* parent, const QString& column) {
  auto* label = new QLabel(parent);
  label->setObjectName(column);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

RosterInfo::RosterInfo(QWidget* parent) : Screen(screen::kRosterInfo, QStringLiteral("LeesRooster"), parent) {
  setWindowTitle(QStringLiteral("Vilmara Leesrooster informatie"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);

  // Above: the calendar and the day.
  auto* top = new QHBoxLayout();
  layout->addLayout(top);
  calendar_ = new AgendaCalendar(this);
  top->addWidget(calendar_, 0, Qt::AlignTop);
  auto* dayBox = new QGroupBox(QStringLiteral("Day"), this);
  auto* dayGrid = new QGridLayout(dayBox);
  // Pairs of column name and caption. ShowDate replaces the DatumLR text with a display form of
  // the date.
  const QPair<QString, QString> names[] = {{QStringLiteral("DatumLR"), QStringLiteral("Date")},
                                           {QStringLiteral("Oecumenische benaming"), QStringLiteral("Oecumenische benaming")},
                                           {QStringLiteral("Rooms-Katholieke benaming"),
                                            QStringLiteral("Rooms-Katholieke benaming")}};
  int row = 0;
  for (const auto& [column, caption] : names) {
    dayGrid->addWidget(new QLabel(caption, dayBox), row, 0, Qt::AlignTop);
    values_.insert(column, ValueLabel(dayBox, column));
    dayGrid->addWidget(values_.value(column), row++, 1, 1, 2);
  }
  picture_ = new QLabel(dayBox);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setFixedSize(96, 96);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setToolTip(QStringLiteral("Click the picture to copy it."));
  // A QLabel has no clicked signal, so this filter catches a mouse release on the picture and
  // copies the picture.
  picture_->installEventFilter(this);
  dayGrid->addWidget(picture_, row, 0, Qt::AlignTop);
  values_.insert(QStringLiteral("Toelichting vignet"), ValueLabel(dayBox, QStringLiteral("Toelichting vignet")));
  dayGrid->addWidget(values_.value(QStringLiteral("Toelichting vignet")), row, 1, 1, 2);
  dayGrid->setColumnStretch(2, 1);
  dayGrid->setRowStretch(row, 1);
  top->addWidget(dayBox, 1);

  // Below: one column per lectionary.
  auto* readings = new QGroupBox(QStringLiteral("Leesroosters"), this);
  auto* readingsLayout = new QVBoxLayout(readings);
  auto* scroll = new QScrollArea(readings);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* table = new QWidget(scroll);
  auto* grid = new QGridLayout(table);
  grid->setHorizontalSpacing(14);
  // The lectionary headings go in row 0 from column 1 on, which leaves column 0 for the row
  // captions.
  const QStringList lectionaries = LectionaryNames();
  for (int c = 0; c < lectionaries.size(); ++c) {
    auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(lectionaries[c].toHtmlEscaped()), table);
    head->setWordWrap(true);
    grid->addWidget(head, 0, c + 1);
    grid->setColumnStretch(c + 1, 1);
  }
  row = 1;
  // Each row has a caption and one column name per lectionary; an empty name leaves that cell
  // blank. Every named column gets a label in values_, so ShowDate fills these labels just like
  // the day fields.
  for (const ReadingRow& r : ReadingDayRows()) {
    grid->addWidget(new QLabel(r.caption, table), row, 0, Qt::AlignTop);
    for (int c = 0; c < r.columns.size(); ++c) {
      if (r.columns[c].isEmpty()) continue;
      QLabel* value = ValueLabel(table, r.columns[c]);
      values_.insert(r.columns[c], value);
      grid->addWidget(value, row, c + 1);
    }
    ++row;
  }
  // The stretch below the last row keeps the rows packed at the top.
  grid->setRowStretch(row, 1);
  scroll->setWidget(table);
  readingsLayout->addWidget(scroll);
  layout->addWidget(readings, 1);

  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  auto button = [&](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  copy_ = button(QStringLiteral("&Copy"), "copyit", QStringLiteral("Copy this information to the Windows clipboard."));
  auto* overview = button(QStringLiteral("&Overview"), "goto_list", QStringLiteral("Toon een lijst met alle leesroosters."));
  buttons->addStretch(1);
  auto* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this screen."));
  auto* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  auto* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  connect(copy_, &QPushButton::clicked, this, [this] { CopyText(); });
  connect(overview, &QPushButton::clicked, this,
          [this] { OpenScreen(screen::kRosterInfoList, QLatin1Char('*') + IsoDate(CalendarDate())); });
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // Clicking a date on the calendar reloads the screen for that date. This is the only handler
  // here that runs through Guarded.
  connect(calendar_->Calendar(), &QCalendarWidget::clicked, this, Guarded([this](const QDate& date) { ShowDate(date); }));
  resize(1080, 720);
}

QDate RosterInfo::CalendarDate() const { return calendar_->SelectedDate(); }

// The schedules are opened on every Open. If they fail, a problem message is shown and false is
// returned.
bool RosterInfo::Open() {
  try {
    OpenReadingSchedules(CurrentDatabase(), Paths().readingSchedulePath);
  } catch (const LegacyFileError& e) {
    ShowMessage(kProblem, e.Message());
    return false;
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("The reading schedules cannot be read.\r\n\r\nThe error is: ") + e.Message());
    return false;
  }
  const QString opening = OpeningText();
  const QDate date = ParseOpeningDate(opening);
  // The date comes from the opening text first, then from the calendar's current date, which
  // persists because the screen stays loaded, and otherwise today.
  ShowDate(date.isValid() ? date : (CalendarDate().isValid() ? CalendarDate() : Today()));
  return true;
}

// The calendar is moved first, so it agrees with a date that came from outside. When the date has
// no row, every label is cleared, the date included; a column missing from a found row also gives
// empty text.
void RosterInfo::ShowDate(const QDate& date) {
  calendar_->SetSelectedDate(date);
  day_ = ReadingDay(CurrentDatabase(), date);
  const bool found = day_.Count() > 0;
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    const int column = found ? day_.ColumnIndex(it.key()) : -1;
    QString text = column >= 0 ? day_.ValueAt(0, column).toString() : QString();
    if (it.key() == QLatin1String("DatumLR") && found) text = DisplayDate(date);
    it.value()->setText(text);
  }
  const QString picture = ReadingDayPicture(day_, Paths().appFolder);
  // A picture that is not there is no error: the day simply shows none.
  QPixmap pixmap;
  // The pixmap loads only from an existing file. In every other case it stays null and the label
  // is cleared.
  if (!picture.isEmpty() && QFileInfo::exists(picture)) pixmap.load(picture);
  if (pixmap.isNull()) picture_->clear();
  else picture_->setPixmap(pixmap.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Copy works only when the day was found.
  copy_->setEnabled(found);
}

// Does nothing when no day is loaded. The clipboard text is built by ReadingDayText from the
// loaded row.
void RosterInfo::CopyText() {
  if (day_.Count() == 0) return;
  QApplication::clipboard()->setText(ReadingDayText(day_));
  ShowMessage(kMessage, QStringLiteral("The schedule has been copied to the Windows clipboard.\r\nYou can now paste the "
                                       "text in any other Windows program."));
}

// Copies the scaled pixmap shown in the label, not the file. The message appears only when there
// was a picture.
void RosterInfo::CopyPicture() {
  if (!picture_->pixmap().isNull()) {
    QApplication::clipboard()->setPixmap(picture_->pixmap());
    ShowMessage(kMessage, QStringLiteral("The picture has been copied to the Windows clipboard.\r\nYou can now paste it "
                                         "in any other Windows program."));
  }
}

// Never consumes the event; after the copy, the event goes on to Screen's filter.
bool RosterInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) CopyPicture();
  return Screen::eventFilter(watched, event);
}

}  // namespace vilmara
