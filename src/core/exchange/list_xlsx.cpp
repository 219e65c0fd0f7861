#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/file_moves.h"
#include "core/exchange/list_export.h"
#include "core/exchange/row_progress.h"

namespace vilmara {
namespace {

constexpr lxw_row_t kTitleRow = 0;   // A1
constexpr lxw_row_t kHeaderRow = 2;  // row 3; the data follow from row 4
constexpr int kMaxCellText = 32767;  // what a worksheet cell can hold
constexpr int kMaxDigits = 15;       // what a worksheet number keeps exactly

struct WorkbookFree {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

[[noreturn]] void FailWorkbook(const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("The spreadsheet %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

void CheckWorkbook(lxw_error error, const QString& path) {
  if (error != LXW_NO_ERROR) FailWorkbook(path, QString::fromUtf8(lxw_strerror(error)));
}

// A worksheet cell holds at most 32767 characters; a longer text keeps its beginning (never
// half of a surrogate pair) instead of failing the whole export.
QString CellText(QString text) {
  if (text.size() <= kMaxCellText) return text;
  qsizetype keep = kMaxCellText;
  if (text.at(keep - 1).isHighSurrogate()) --keep;
  text.truncate(keep);
  return text;
}

// A displayed text that reads back as exactly itself when written as a number with a fixed
// number of decimals: an optional minus, digits without a leading zero, optionally a point and
// decimals, at most 15 digits. So amounts and counts can be summed and sorted in the sheet,
// while "0612 345678", "007", "1.234,50", "1e5" and dates stay the texts they were.
bool PlainNumber(const QString& text, double* value, int* decimals) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  if (i < n && text[i] == QLatin1Char('-')) ++i;
  const qsizetype intStart = i;
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
  const qsizetype intDigits = i - intStart;
  if (intDigits == 0 || (intDigits > 1 && text[intStart] == QLatin1Char('0'))) return false;
  qsizetype fracDigits = 0;
  if (i < n && text[i] == QLatin1Char('.')) {
    const qsizetype fracStart = ++i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0) return false;
  }
  if (i != n || intDigits + fracDigits > kMaxDigits) return false;
  *value = text.toDouble();
  if (*value == 0 && intStart > 0) return false;  // "-0" would come back as "0"
  *decimals = static_cast<int>(fracDigits);
  return true;
}

// Table column names must be unique and not empty, or the spreadsheet program repairs the file.
QStringList TableHeaders(const QStringList& headers) {
  QStringList names;
  QSet<QString> taken;
  for (qsizetype c = 0; c < headers.size(); ++c) {
    QString name = CellText(WithoutCrLf(headers[c]).trimmed());
    if (name.isEmpty()) name = QStringLiteral("Column %1").arg(c + 1);
    const QString base = name;
    for (int k = 2; taken.contains(name.toLower()); ++k) name = base + QStringLiteral(" %1").arg(k);
    taken.insert(name.toLower());
    names << name;
  }
  return names;
}

}  // namespace

void WriteListXlsx(const ListExportData& list, const QString& path, const ExportProgress& progress) {
  const int columns = static_cast<int>(list.headers.size());
  if (kHeaderRow + 1 + static_cast<qint64>(list.rowCount) > LXW_ROW_MAX)
    FailWorkbook(path, QStringLiteral("a worksheet holds at most %1 rows, and this list has %2.")
                   .arg(LXW_ROW_MAX)
                   .arg(list.rowCount));
  if (columns > LXW_COL_MAX)
    FailWorkbook(path, QStringLiteral("a worksheet holds at most %1 columns, and this list has %2.").arg(LXW_COL_MAX).arg(columns));

  // The workbook is written aside and takes its name only when whole.
  PartialFile partial(path);
  if (!partial.Create()) FailWorkbook(path, partial.ErrorString());
  const QByteArray fileName = QFile::encodeName(partial.Path());
  std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new(fileName.constData()));
  if (!workbook) FailWorkbook(path, QStringLiteral("out of memory."));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), "Vilmara");
  if (!sheet) FailWorkbook(path, QStringLiteral("the worksheet could not be added."));
  worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);

  RowProgress rows(progress, list.rowCount);
  rows.Start();

  lxw_format* titleFormat = workbook_add_format(workbook.get());
  format_set_bold(titleFormat);
  format_set_font_size(titleFormat, 14);
  CheckWorkbook(worksheet_write_string(sheet, kTitleRow, 0, CellText(WithoutCrLf(list.title)).toUtf8().constData(), titleFormat),
        path);

  // Number formats that show as many decimals as the displayed text had.
  std::array<lxw_format*, kMaxDigits + 1> numberFormats{};
  auto numberFormat = [&](int decimals) {
    lxw_format*& format = numberFormats[decimals];
    if (!format) {
      format = workbook_add_format(workbook.get());
      const QByteArray pattern =
          decimals == 0 ? QByteArray("0") : QByteArray("0.") + QByteArray(decimals, '0');
      format_set_num_format(format, pattern.constData());
    }
    return format;
  };

  lxw_format* dates = nullptr;
  auto dateFormat = [&] {
    if (!dates) {
      dates = workbook_add_format(workbook.get());
      format_set_num_format(dates, "dd-mmm-yyyy");
    }
    return dates;
  };

  // Widths in characters, from the longest text of each column.
  std::vector<int> widths(columns, 0);
  auto measure = [&](int column, const QString& text) {
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const int length = static_cast<int>(lineEnd < 0 ? text.size() : lineEnd);
    if (length > widths[column]) widths[column] = length;
  };

  if (columns > 0) {
    // The table writes its header row itself, from the column names; an empty list keeps one
    // empty data row, as a table needs one.
    const QStringList names = TableHeaders(list.headers);
    std::vector<QByteArray> nameBytes;
    std::vector<lxw_table_column> tableColumns(columns);
    std::vector<lxw_table_column*> columnList;
    for (int c = 0; c < columns; ++c) {
      nameBytes.push_back(names[c].toUtf8());
      tableColumns[c] = lxw_table_column{};
      tableColumns[c].header = nameBytes.back().data();
      columnList.push_back(&tableColumns[c]);
      measure(c, names[c] + QStringLiteral("   "));  // room for the filter button
    }
    columnList.push_back(nullptr);
    lxw_table_options options{};
    options.columns = columnList.data();
    options.style_type = LXW_TABLE_STYLE_TYPE_MEDIUM;
    options.style_type_number = 2;
    const lxw_row_t lastRow = kHeaderRow + std::max(list.rowCount, 1);
    CheckWorkbook(worksheet_add_table(sheet, kHeaderRow, 0, lastRow, static_cast<lxw_col_t>(columns - 1), &options), path);
  }

  for (int row = 0; row < list.rowCount; ++row) {
    const lxw_row_t sheetRow = kHeaderRow + 1 + static_cast<lxw_row_t>(row);
    for (int c = 0; c < columns; ++c) {
      const QString text = CellText(WithoutCrLf(list.cell(row, c)));
      if (text.isEmpty()) continue;
      measure(c, text);
      double value = 0;
      int decimals = 0;
      const QDate date = list.date ? list.date(row, c) : QDate();
      if (date.isValid()) {
        // A real date, so that the sheet sorts and filters it as one; shown as the list shows it.
        lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
        CheckWorkbook(worksheet_write_datetime(sheet, sheetRow, static_cast<lxw_col_t>(c), &when, dateFormat()), path);
      } else if (PlainNumber(text, &value, &decimals)) {
        CheckWorkbook(worksheet_write_number(sheet, sheetRow, static_cast<lxw_col_t>(c), value, numberFormat(decimals)), path);
      } else {
        CheckWorkbook(worksheet_write_string(sheet, sheetRow, static_cast<lxw_col_t>(c), text.toUtf8().constData(), nullptr),
              path);
      }
    }
    rows.Row(row + 1);
  }

  for (int c = 0; c < columns; ++c)
    CheckWorkbook(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                               std::clamp(widths[c] + 2, 8, 60), nullptr),
          path);
  worksheet_freeze_panes(sheet, kHeaderRow + 1, 0);  // the headers stay in sight while scrolling

  rows.Finish();
  // workbook_close writes the file and frees the workbook, also when it fails.
  CheckWorkbook(workbook_close(workbook.release()), path);
  // The library does not always hear of the last writes failing: a whole workbook ends with
  // the zip's end record, one cut short by a full disk does not.
  {
    QFile written(partial.Path());
    const qint64 size = written.size();
    if (!written.open(QIODevice::ReadOnly) || size < 22 || !written.seek(size - 22) ||
        !written.read(4).startsWith(QByteArray("PK\x05\x06", 4)))
      FailWorkbook(path, QStringLiteral("it was not written whole: the disk may be full."));
  }
  if (!partial.Commit()) FailWorkbook(path, partial.ErrorString());
}

}  // namespace vilmara
