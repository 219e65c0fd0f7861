// Speed of the RTF codec on a sermon-sized text: reading into a document, plain-text
// extraction for the full-text search, and writing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextDocument>

#include "core/notes/rtf_plain_text.h"
#include "core/notes/rtf_reader.h"
#include "core/notes/rtf_writer.h"

namespace {

// Documents need fonts, and fonts need an application object; the bench has no main of
// its own to make one.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vilmara_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// About 200 KB of RTF as a word processor writes a sermon: headings, paragraphs of a few
// hundred characters with accented letters as \'xx escapes, some bold and italic words,
// quotes as \u, and now and then a bullet list.
QByteArray SermonRtf(qsizetype targetSize = 200 * 1024) {
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1043"
      "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}"
      "{\\f2\\froman\\fcharset0 Times New Roman;}}\r\n"
      "{\\colortbl ;\\red192\\green0\\blue0;}\r\n\\viewkind4\\uc1\r\n";
  int paragraph = 0;
  while (rtf.size() < targetSize) {
    ++paragraph;
    if (paragraph % 20 == 1) {
      rtf += "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f2\\fs32 Deel " +
             QByteArray::number(paragraph / 20 + 1) + ": de goede herder\\b0\\f0\\fs22\\par\r\n";
      continue;
    }
    if (paragraph % 15 == 0) {
      for (int i = 0; i < 3; ++i)
        rtf += "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
               "\\fi-360\\li720\\sa200\\sl276\\slmult1 Een punt over het geloof en de "
               "gemeente\\par\r\n";
      continue;
    }
    rtf += "\\pard\\sa200\\sl276\\slmult1\\qj ";
    for (int sentence = 0; sentence < 4; ++sentence) {
      rtf += "De Heer is mijn herder, het ontbreekt mij aan niets. Hij doet mij neerliggen in "
             "groene weiden; \\i hij\\i0  voert mij naar rustige wateren. Co\\'f6rdinatie en "
             "\\b geloof\\b0  gaan samen: \\ldblquote \\'e9\\'e9n\\rdblquote  kudde, "
             "\\u8216\\'91\\cf1 \\'e9\\'e9n herder\\cf0\\u8217\\'92. ";
    }
    rtf += "\\par\r\n";
  }
  rtf += "}\r\n";
  return rtf;
}

void BM_RtfReadSermon(benchmark::State& state) {
  EnsureGuiApplication();
  const QByteArray rtf = SermonRtf();
  for (auto _ : state) {
    QTextDocument doc;
    vilmara::ReadRtf(rtf, doc);
    benchmark::DoNotOptimize(doc.characterCount());
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
  state.counters["rtf_kb"] = rtf.size() / 1024.0;
}
BENCHMARK(BM_RtfReadSermon)->Unit(benchmark::kMillisecond);

void BM_RtfPlainText(benchmark::State& state) {
  // One large text of 10 MB, for a steady figure of throughput.
  const QByteArray one = SermonRtf(10 * 1024 * 1024);
  for (auto _ : state) {
    QString text = vilmara::RtfToPlainText(one);
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(state.iterations() * one.size());
}
BENCHMARK(BM_RtfPlainText)->Unit(benchmark::kMillisecond);

void BM_RtfPlainTextSermon(benchmark::State& state) {
  const QByteArray rtf = SermonRtf();
  for (auto _ : state) {
    QString text = vilmara::RtfToPlainText(rtf);
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfPlainTextSermon)->Unit(benchmark::kMicrosecond);

void BM_RtfWriteSermon(benchmark::State& state) {
  EnsureGuiApplication();
  QTextDocument doc;
  vilmara::ReadRtf(SermonRtf(), doc);
  for (auto _ : state) {
    QByteArray rtf = vilmara::WriteRtf(doc);
    benchmark::DoNotOptimize(rtf.size());
  }
}
BENCHMARK(BM_RtfWriteSermon)->Unit(benchmark::kMillisecond);

// 100 MB of damaged or hostile RTF, capped by the reader: one endless paragraph, endless
// paragraphs, endless formatting changes, one endless picture. Aim: well under 30 s each.
void BM_RtfReadHuge(benchmark::State& state) {
  EnsureGuiApplication();
  const struct {
    QByteArray head, pattern, tail;
  } cases[] = {
      {"{\\rtf1 ", "word ", "}"},
      {"{\\rtf1 ", "x\\par ", "}"},
      {"{\\rtf1 ", "{\\b a}{\\i b}", "}"},
      {"{\\rtf1 a{\\pict\\pngblip ", "89504e470d0a1a0a", "}b}"},
  };
  const auto& c = cases[state.range(0)];
  QByteArray rtf = c.head;
  const qsizetype size = 100 * 1024 * 1024;
  rtf.reserve(size + 16);
  while (rtf.size() < size) rtf += c.pattern;
  rtf += c.tail;
  for (auto _ : state) {
    QTextDocument doc;
    benchmark::DoNotOptimize(vilmara::ReadRtf(rtf, doc).damaged);
  }
}
BENCHMARK(BM_RtfReadHuge)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
