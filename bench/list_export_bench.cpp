// The list exports on a large list: 60,000 rows of 10 columns, as a grid hands them over.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QVector>

#include "core/exchange/list_export.h"

namespace {

struct LargeList {
  static constexpr int kRows = 60000;
  static constexpr int kColumns = 10;
  QVector<QString> cells;

  // Cells are stored flat in row-major order, so cell (row, column) sits at row * kColumns +
  // column. Row 30, for example, gets date 03-Dec-2026 (1 + 30 % 28) and time 8:30 (8 + 30 % 10,
  // then 30 % 60).
  LargeList() {
    // The names bring in non-ASCII letters, an apostrophe and embedded double quotes, and rows 0,
    // 7, 14 and so on carry a CRLF in Notes, so both writers must escape their contents.
    const QStringList names = {QStringLiteral("Zoë Ødegård"), "Mary O'Neill", "Jan de Vries",
                               QStringLiteral("Anna Brück"), "Peter \"Piet\" Jansen"};
    cells.reserve(kRows * kColumns);
    for (int r = 0; r < kRows; ++r) {
      cells << QString::number(r + 1) << names[r % names.size()]
            << QStringLiteral("%1-Dec-2026").arg(1 + r % 28, 2, 10, QLatin1Char('0'))
            << QStringLiteral("%1:%2").arg(8 + r % 10).arg(r % 60, 2, 10, QLatin1Char('0'))
            << QStringLiteral("Visit about the baptism, row %1").arg(r)
            << QString::number((r % 5000) * 1.25, 'f', 2) << QStringLiteral("Church street %1").arg(r % 300)
            << (r % 7 == 0 ? QStringLiteral("two\r\nlines") : QString()) << QString::number(r % 9)
            << QStringLiteral("Pending");
    }
  }
  vilmara::ListExportData Data() const {
    vilmara::ListExportData data;
    data.title = vilmara::ListExportTitle(QStringLiteral("Anna"), QStringLiteral("Agenda (60000)"));
    data.headers = {"Nr", "Contact", "Date", "Time", "Description", "Amount", "Address", "Notes", "Priority", "Status"};
    data.widthsPx = QList<int>(kColumns, 100);
    data.rowCount = kRows;
    // The lambda reads through this, so the data must not outlive its LargeList.
    data.cell = [this](int row, int column) { return cells[row * kColumns + column]; };
    return data;
  }
};

// Built once on first call, before any timed loop, so making the 600,000 cells is never measured.
const LargeList& List() {
  static const LargeList list;
  return list;
}

void BM_ListCsv60k(benchmark::State& state) {
  QTemporaryDir dir;
  const vilmara::ListExportData data = List().Data();
  // Every iteration overwrites the same file in a folder that lives for the whole benchmark.
  for (auto _ : state) vilmara::WriteListCsv(data, dir.filePath("list.csv"));
}
BENCHMARK(BM_ListCsv60k)->Unit(benchmark::kMillisecond);

void BM_ListXlsx60k(benchmark::State& state) {
  QTemporaryDir dir;
  const vilmara::ListExportData data = List().Data();
  for (auto _ : state) vilmara::WriteListXlsx(data, dir.filePath("list.xlsx"));
}
BENCHMARK(BM_ListXlsx60k)->Unit(benchmark::kMillisecond);

}  // namespace
