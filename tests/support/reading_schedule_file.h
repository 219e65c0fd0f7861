/*
 * Builds a Jet file with a ten-column table Vilmara, plus one two-column table per code from
 * LectionaryCodes(), named Vilmara followed by that code. Each table holds one row per Sunday,
 * seven days apart, starting at `first`. The first four Sundays get the Advent names in Dutch and
 * Latin, and later ones get numbered names. WriteJetFile writes the file and throws
 * std::runtime_error when it cannot.
 */
#pragma once
// A small reading-schedule side file for the tests and the bench: the table Vilmara and the
// five tables of the lectionaries, one row per Sunday from `first` on.
#include <QDate>
#include <QString>

#include "core/planning/reading_schedules.h"
#include "jet_writer.h"

namespace vilmara::testing {

// With `sundays` zero or less, every table is written with no rows.
inline void WriteReadingScheduleFile(const QString& path, const QDate& first, int sundays) {
  const QStringList advent = {"Eerste zondag van Advent", "Tweede zondag van Advent", "Derde zondag van Advent",
                              "Vierde zondag van Advent"};
  const QStringList latin = {"Dominica I Adventus", "Dominica II Adventus", "Dominica III Adventus",
                             "Dominica IV Adventus"};
  JetTable day{"Vilmara",
               {{"DatumLR", JetType::DateTime},
                {"Oecumenische benaming", JetType::Text, 100},
                {"Toelichting vignet", JetType::Memo},
                {"LKLV-id", JetType::LongInteger},
                {"NaamLKL", JetType::Text, 100},
                {"NaamMR", JetType::Text, 100},
                {"JaarOLM", JetType::Text, 10},
                {"KleurLKL", JetType::Text, 20},
                {"ProfetenlezingLKL", JetType::Memo},
                {"EvangelielezingLKL", JetType::Text, 100}},
               {},
               QString()};
  std::vector<JetTable> tables;
  for (int i = 0; i < sundays; ++i) {
    const QDate date = first.addDays(7 * i);
    // The i < 4 guard keeps the index inside the four-entry lists; i = 5 gives "Zondag 6".
    const QString name = i < 4 ? advent[i] : QStringLiteral("Zondag %1").arg(i + 1);
    // Values follow the column order, and each text must stay within its column's length, or the
    // writer throws std::length_error.
    day.rows.push_back({date, name, QStringLiteral("Vignet bij %1").arg(name), i + 1, name,
                        i < 4 ? latin[i] : QStringLiteral("Dominica %1").arg(i + 1), QStringLiteral("B"),
                        i < 4 ? QStringLiteral("Paars") : QStringLiteral("Groen"),
                        QStringLiteral("Jesaja %1:1-10\nmet een tweede regel").arg(i + 1),
                        QStringLiteral("Lucas %1:1-13").arg(i + 1)});
  }
  tables.push_back(day);
  for (const QString& code : LectionaryCodes()) {
    JetTable one{QStringLiteral("Vilmara") + code,
                 {{"DatumLR", JetType::DateTime}, {QStringLiteral("Naam") + code, JetType::Text, 100}},
                 {},
                 QString()};
    for (int i = 0; i < sundays; ++i) {
      const QString mr = i < 4 ? latin[i] : QStringLiteral("Dominica %1").arg(i + 1);
      // For MR the name repeats the Latin NaamMR of the Vilmara table; other codes get the code
      // followed by i + 1.
      one.rows.push_back({first.addDays(7 * i), code == QLatin1String("MR") ? mr : QStringLiteral("%1 %2").arg(code).arg(i + 1)});
    }
    tables.push_back(one);
  }
  // Tables are written with Vilmara first, then the per-code tables in the order LectionaryCodes()
  // gives.
  WriteJetFile(path, tables);
}

}  // namespace vilmara::testing
