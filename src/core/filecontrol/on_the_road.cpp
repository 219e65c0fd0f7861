/*
 * Exports chosen parts of the database, namely actions, special days, agenda and contacts, into
 * one Excel workbook for reading on the road, using libxlsxwriter. The choices travel as a
 * "1|0|1|1" settings string through ParseOnTheRoadState and OnTheRoadState, and OnTheRoadPath
 * turns a typed name into a full .xlsx path. WriteOnTheRoadWorkbook builds one sheet per
 * OnTheRoadSheet, each a query over a view plus a list of header titles matched by position to the
 * view's columns. The workbook is written to a partial file and committed over the target only
 * after it has been closed.
 */
#include "core/filecontrol/on_the_road.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/db/file_moves.h"

namespace vilmara {
namespace {

// The number of days ahead of today for which special days are rebuilt.
constexpr int kSpecialDaysAhead = 31;
// Column widths grow with their text up to this many characters.
constexpr double kMaxColumnWidth = 50;

// Every write error becomes a std::runtime_error whose message names the target path in native
// separators.
[[noreturn]] void Fail(const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("The file %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

void Check(lxw_error error, const QString& path) {
  if (error != LXW_NO_ERROR) Fail(path, QString::fromUtf8(lxw_strerror(error)));
}

// Frees a workbook that was never closed; once workbook_close has it, the pointer has already been
// released.
struct WorkbookFree {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

}  // namespace

OnTheRoadChoices ParseOnTheRoadState(const QString& state) {
  const QStringList parts = state.split(QLatin1Char('|'));
  // A missing part counts as ticked, and so does any text other than "0": "1|0" gives contacts on,
  // agenda off, and days and actions on. An empty state ticks all four.
  auto ticked = [&parts](int i) { return i >= parts.size() || parts[i].trimmed() != QLatin1String("0"); };
  OnTheRoadChoices choices;
  choices.contacts = ticked(0);
  choices.agenda = ticked(1);
  choices.days = ticked(2);
  choices.actions = ticked(3);
  return choices;
}

// Writes the order ParseOnTheRoadState reads: contacts, agenda, days, actions.
QString OnTheRoadState(const OnTheRoadChoices& c) {
  auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  return QStringList{bit(c.contacts), bit(c.agenda), bit(c.days), bit(c.actions)}.join(QLatin1Char('|'));
}

// Blank input gives an empty path. "report.xls" loses ".xls" and becomes "report.xlsx";
// "Data.XLSX" is kept; "notes.txt" becomes "notes.txt.xlsx". A relative name is placed in
// documentsFolder.
QString OnTheRoadPath(const QString& typed, const QString& documentsFolder) {
  QString name = typed.trimmed();
  if (name.isEmpty()) return {};
  const QFileInfo info(name);
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("xls"))
    name.chop(4);
  if (suffix != QLatin1String("xlsx")) name += QStringLiteral(".xlsx");
  if (QFileInfo(name).isRelative()) name = QDir(documentsFolder).filePath(name);
  return QDir::cleanPath(name);
}

// Headers match the view's columns by position: an empty entry drops that column and a leading '$'
// marks a date column. For Actions, columns 0 to 2 are dropped, 3 and 4 are text, and 5 and 6 are
// dates. Sheets are added as actions, days, agenda, contacts, whatever order the choices came in.
QList<OnTheRoadSheet> OnTheRoadSheets(const OnTheRoadChoices& choices) {
  QList<OnTheRoadSheet> sheets;
  auto split = [](const char* list) { return QString::fromUtf8(list).split(QLatin1Char(';')); };
  if (choices.actions)
    sheets << OnTheRoadSheet{QStringLiteral("Actions"),
                             QStringLiteral("select * from view_actions where act_status_id<5 and (act_start is null "
                                            "or date(act_start)<=?) order by act_ranking desc, act_date asc"),
                             split(";;;Status;Actions;$Starts on;$Ready")};
  if (choices.days)
    sheets << OnTheRoadSheet{QStringLiteral("Days"),
                             QStringLiteral("select * from view_specialdays_list order by con_now, con_name"),
                             split(";Type of day;$Date now;$Date then;Name;Type of contact;Address;Place;Section;Tel "
                                   "home;Tel work;Tel mobile;Fax;Email")};
  if (choices.agenda)
    sheets << OnTheRoadSheet{QStringLiteral("Agenda"),
                             QStringLiteral("select * from view_agenda_rost where date(ag_date)>=? "
                                            "order by ag_date, ag_start, ag_end"),
                             split(";;$Date;Day;From;Until;Type;Contact;Subject;Location")};
  if (choices.contacts)
    sheets << OnTheRoadSheet{QStringLiteral("Contacts"), QStringLiteral("select * from view_contacts_list order by con_name"),
                             split(";Name;Partner;Address;Place;Section;Tel home;Tel work;Tel mobile;Fax;Email;Type")};
  return sheets;
}

void WriteOnTheRoadWorkbook(Database& db, const OnTheRoadChoices& choices, const QString& path,
                            const std::function<void(const QString&, int)>& progress) {
  if (!choices.Any()) throw std::runtime_error("No information was chosen.");
  const QDate today = Today();
  // Run only when the Days sheet is chosen, with today and 31 days ahead, before any sheet is
  // queried.
  if (choices.days) RebuildSpecialDays(db, today, kSpecialDaysAhead);

  // Written apart and renamed: a workbook the phone is synchronising is never half replaced.
  const QFileInfo target(path);
  // The target's folder is made first, since the partial file is created beside the target.
  if (!QDir().mkpath(target.absolutePath())) Fail(path, QStringLiteral("the folder cannot be made"));
  PartialFile partial(target.absoluteFilePath());
  if (!partial.Create()) Fail(path, partial.ErrorString());
  {
    const QByteArray fileName = QFile::encodeName(partial.Path());
    std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new(fileName.constData()));
    if (!workbook) Fail(path, QStringLiteral("the workbook cannot be made"));
    lxw_format* header = workbook_add_format(workbook.get());
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    format_set_bg_color(header, 0xDCE6F1);
    lxw_format* date = workbook_add_format(workbook.get());
    format_set_num_format(date, "dd-mmm-yyyy");

    const QList<OnTheRoadSheet> sheets = OnTheRoadSheets(choices);
    for (int s = 0; s < sheets.size(); ++s) {
      const OnTheRoadSheet& sheet = sheets[s];
      // Sheets report 20, 40, 60 and 80 in turn, then 90 for saving and 100 at the end.
      if (progress) progress(sheet.name, 20 * s + 20);
      // Any '?' in the query binds today's ISO date as its one parameter: Actions then keeps
      // actions starting on or before today, and Agenda keeps entries from today on.
      const bool bindsToday = sheet.sql.contains(QLatin1Char('?'));
      const RowSet rows = db.OpenRecords(sheet.sql, bindsToday ? SqlParams{IsoDate(today)} : SqlParams{});
      const QByteArray sheetName = sheet.name.toUtf8();
      lxw_worksheet* ws = workbook_add_worksheet(workbook.get(), sheetName.constData());
      if (!ws) Fail(path, QStringLiteral("the sheet %1 cannot be added").arg(sheet.name));

      // The columns the sheet keeps: a header that is not empty, for a column the view has.
      struct Column {
        int source;
        QString title;
        bool isDate;
        double width;
      };
      std::vector<Column> columns;
      // Headers beyond the view's column count are ignored, and so are view columns beyond the
      // headers.
      for (int c = 0; c < sheet.headers.size() && c < rows.ColumnCount(); ++c) {
        const QString& h = sheet.headers[c];
        if (h.isEmpty()) continue;
        const bool isDate = h.startsWith(QLatin1Char('$'));
        const QString title = isDate ? h.mid(1) : h;
        // Starting width: the title plus 2, but at least 12 for dates and 6 otherwise. "Starts on"
        // gives max(12, 11) = 12, and "Status" gives max(6, 8) = 8.
        columns.push_back({c, title, isDate, std::max<double>(isDate ? 12 : 6, title.size() + 2)});
      }
      for (size_t c = 0; c < columns.size(); ++c)
        Check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), columns[c].title.toUtf8().constData(), header),
              path);
      for (int r = 0; r < rows.Count(); ++r) {
        const auto sheetRow = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
          const QVariant value = rows.ValueAt(r, columns[c].source);
          if (value.isNull()) continue;
          const auto col = static_cast<lxw_col_t>(c);
          if (columns[c].isDate) {
            // A date that does not parse falls through and is written as text.
            const QDate d = ParseDate(value.toString());
            if (d.isValid()) {
              lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
              Check(worksheet_write_datetime(ws, sheetRow, col, &when, date), path);
              continue;
            }
          }
          QString text = value.toString();
          // A multi-line address reads better on one line on a small screen.
          text.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
          // Text is cut to 32767 characters, the most an Excel cell holds.
          Check(worksheet_write_string(ws, sheetRow, col, text.left(32767).toUtf8().constData(), nullptr), path);
          // Width follows the longest text up to 50 characters; dates keep their starting width.
          columns[c].width = std::min(kMaxColumnWidth, std::max(columns[c].width, text.size() + 2.0));
        }
      }
      for (size_t c = 0; c < columns.size(); ++c)
        Check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columns[c].width, nullptr),
              path);
      if (!columns.empty()) {
        // The filter spans the header and at least one row below it, so an empty sheet still gets
        // one.
        Check(worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(std::max(rows.Count(), 1)),
                                   static_cast<lxw_col_t>(columns.size() - 1)),
              path);
      }
      // Keeps the header row and the first column in view while scrolling.
      worksheet_freeze_panes(ws, 1, 1);
      // The first sheet written is the one shown when the workbook opens.
      if (s == 0) worksheet_activate(ws);
    }
    if (progress) progress(QStringLiteral("Save"), 90);
    // workbook_close writes the file and frees the workbook whatever its result, so ownership is
    // released before the call.
    Check(workbook_close(workbook.release()), path);
    // The target is replaced only after the workbook has been closed without error.
    if (!partial.Commit()) Fail(path, QStringLiteral("the file cannot be replaced: ") + partial.ErrorString());
  }
  if (progress) progress(QString(), 100);
}

}  // namespace vilmara
