#pragma once
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace vilmara {

class Database;

// A sample parish: a made-up but realistic database for trying the program (demo) and for
// measuring it (large). The same seed and base date always give the same rows.
enum class SampleSize {
  Demo,   // about 150 households, a few years of agenda: pleasant to explore
  Large,  // 5,000 households and twenty years of work: the benchmark's database
};

struct SampleOptions {
  SampleSize size = SampleSize::Demo;
  QDate baseDate;  // the sample's "today": ages, past and coming agenda
  std::uint64_t seed = 20240229;
  QString picturesFolder;  // when set, a small image file per picture row goes there
};

// "demo" or "large" (any letter case).
std::optional<SampleSize> ParseSampleSize(const QString& text);

// Fills a database that has the schema and nothing else: every table, the lists of values and
// the settings (user name, version caption, free-field labels), so that opening it runs no
// upgrade and shows no welcome screen. One transaction: all of it lands or none of it.
void FillSampleParish(Database& db, const SampleOptions& options);

// Writes a new database file with the schema and the sample parish, in one transaction.
// Throws DbError when the file exists or cannot be written; a half-made file is removed.
void CreateSampleDatabase(const QString& path, const SampleOptions& options);

}  // namespace vilmara
