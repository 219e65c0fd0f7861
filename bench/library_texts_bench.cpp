// The full texts of the library on the large parish: making the index once, storing a long
// sermon with its index entry, and searching every text for a rare and for a common word,
// beside the engine reading all the plain words itself.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "common/parish.h"
#include "core/db/database.h"
#include "core/library/library_texts.h"

namespace {

using vilmara::Database;

// About 200 KB of RTF: paragraphs of a sermon, some in bold.
QByteArray LongSermon() {
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
  int paragraph = 0;
  while (rtf.size() < 200 * 1024) {
    rtf += (paragraph % 5 == 0) ? "{\\b Grace upon grace.} " : "";
    rtf += "And the Word became flesh and dwelt among us, and we have seen his glory, glory as of the only Son "
           "from the Father, full of grace and truth. Paragraph " +
           QByteArray::number(++paragraph) + ".\\par ";
  }
  return rtf + "}";
}

void BM_StoreLongText(benchmark::State& state) {
  Database& db = vilmara::bench::IndexedParish();
  const qint64 libId = db.QueryValue("select min(lib_id) from Library")->toLongLong();
  const QByteArray sermon = LongSermon();
  int round = 0;
  for (auto _ : state) {
    // A different last word each time, so the words and the index really change.
    vilmara::StoreLibraryText(db, libId, sermon.left(sermon.size() - 1) + QByteArray::number(++round) + "}");
  }
  state.counters["kb"] = sermon.size() / 1024.0;
}
BENCHMARK(BM_StoreLongText)->Unit(benchmark::kMillisecond);

void BM_FindRareWord(benchmark::State& state) {
  Database& db = vilmara::bench::IndexedParish();
  qsizetype found = 0;
  for (auto _ : state) found = vilmara::FindInLibraryTexts(db, QStringLiteral("zzyzx")).size();
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindRareWord)->Unit(benchmark::kMillisecond);

void BM_FindCommonWord(benchmark::State& state) {
  Database& db = vilmara::bench::IndexedParish();
  qsizetype found = 0;
  for (auto _ : state) found = vilmara::FindInLibraryTexts(db, QStringLiteral("the")).size();
  state.counters["found"] = static_cast<double>(found);
  state.counters["texts"] = db.QueryValue("select count(*) from LibraryDocs")->toDouble();
}
BENCHMARK(BM_FindCommonWord)->Unit(benchmark::kMillisecond);

// The yardstick: the engine reading every text's words and testing them for a part of a word.
void BM_BareScanOfTheWords(benchmark::State& state) {
  vilmara::bench::IndexedParish();
  for (auto _ : state)
    benchmark::DoNotOptimize(vilmara::bench::BareRead(
        vilmara::bench::BareConnection(),
        "select libdoc_lib_id from LibraryDocs where instr(lower(libdoc_plain), 'the') > 0"));
}
BENCHMARK(BM_BareScanOfTheWords)->Unit(benchmark::kMillisecond);

}  // namespace
