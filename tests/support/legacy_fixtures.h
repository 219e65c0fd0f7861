#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "jet_writer.h"

// An old parish file, written for the tests as the earlier versions' engine kept it (Jet 4),
// and damaged copies of it.
//
//   Households  850 rows over many pages, a column of every kind the reader maps and an OLE
//               column that it leaves out; Name, City and Notes compressed, the other texts
//               not. Row by row (i = 1..850):
//                 HouseholdID 1000 + i; Name "Family i" (332: "Mère Paillarde");
//                 Street "Kerkstraat i" (331: "12, rue des Bouchers");
//                 City Zwolle/Kampen/Deventer by i % 3, null when i % 10 == 0 (332: "Montréal");
//                 Region null (332: "Québec"); Members i % 7 + 1; Floor i % 5 - 1;
//                 Member yes unless i % 4 == 0; Contribution i * 2.5 (332: 12.7500);
//                 Since 1994-11-16 + i days, null when i % 13 == 0 (5: 1899-12-29 06:00);
//                 Distance 0.05 (2: 0.15);
//                 Latitude 52 + i / 1000; Photo bytes when i is odd; Notes "Note i" when
//                 i % 3 == 0 (1: two lines with quotes; 2: LongNote(), on a page of its own;
//                 4: VeryLongNote(), over several pages).
//   Umsätze     40 amounts booked with a time of day, some negative.
//   Day Types   3 rows, a name with a space.
//   Archive     no rows.
namespace vilmara::testing {

inline QString LongNote() {
  QString text;
  for (int i = 1; text.size() < 1500; ++i) text += QStringLiteral("Visit %1 went well. ").arg(i);
  return text;
}

// Longer than one page, and than libmdb's own buffer for a value.
inline QString VeryLongNote() {
  QString text;
  for (int i = 1; text.size() < 20000; ++i) text += QStringLiteral("Mère Paillarde asked for visit %1. ").arg(i);
  return text;
}

inline std::vector<JetTable> LegacyParishTables() {
  const QVariant null;
  JetTable households{QStringLiteral("Households"),
                      {{"HouseholdID", JetType::LongInteger},
                       {"Name", JetType::Text, 50, true},
                       {"Street", JetType::Text, 60},
                       {"City", JetType::Text, 30, true},
                       {"Region", JetType::Text, 20},
                       {"Members", JetType::Byte},
                       {"Floor", JetType::Integer},
                       {"Member", JetType::Boolean},
                       {"Contribution", JetType::Currency},
                       {"Since", JetType::DateTime},
                       {"Distance", JetType::Single},
                       {"Latitude", JetType::Double},
                       {"Photo", JetType::Ole},
                       {"Notes", JetType::Memo, 0, true}},
                      {},
                      QStringLiteral("The households of the parish")};
  const QStringList cities = {"Zwolle", "Kampen", "Deventer"};
  for (int i = 1; i <= 850; ++i) {
    QVariant notes = i % 3 == 0 ? QVariant(QStringLiteral("Note %1").arg(i)) : null;
    if (i == 1) notes = QStringLiteral("Visited after the move.\r\nAsks for \"the small hymn book\".");
    if (i == 2) notes = LongNote();
    if (i == 4) notes = VeryLongNote();
    households.rows.push_back({
        1000 + i,
        i == 332 ? QStringLiteral("Mère Paillarde") : QStringLiteral("Family %1").arg(i),
        i == 331 ? QStringLiteral("12, rue des Bouchers") : QStringLiteral("Kerkstraat %1").arg(i),
        i == 332 ? QVariant(QStringLiteral("Montréal")) : i % 10 == 0 ? null : QVariant(cities[i % 3]),
        i == 332 ? QVariant(QStringLiteral("Québec")) : null,
        i % 7 + 1,
        i % 5 - 1,
        i % 4 != 0,
        QVariant::fromValue(Money::FromUnits(i == 332 ? 127500 : i * 25000)),
        i == 5      ? QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))
        : i % 13 == 0 ? null
                      : QVariant(QDate(1994, 11, 16).addDays(i)),
        i == 2 ? 0.15 : 0.05,
        52.0 + i / 1000.0,
        i % 2 ? QVariant(QByteArray("\x15\x1c\x32\x00", 4)) : null,
        notes,
    });
  }

  JetTable amounts{QStringLiteral("Umsätze"),
                   {{"ID", JetType::LongInteger},
                    {"HouseholdID", JetType::LongInteger},
                    {"Booked", JetType::DateTime},
                    {"Amount", JetType::Currency},
                    {"Purpose", JetType::Text, 40}},
                   {},
                   {}};
  for (int i = 1; i <= 40; ++i)
    amounts.rows.push_back({i, 1000 + i * 20, QDateTime(QDate(1995, 1, 1).addDays(i * 9), QTime(10, 30)),
                            QVariant::fromValue(Money::FromUnits(i % 8 == 0 ? -12345 : i * 100000 + 99)),
                            i == 3 ? QStringLiteral("Collecte Bolívar") : QStringLiteral("Gift %1").arg(i)});

  JetTable dayTypes{QStringLiteral("Day Types"),
                    {{"DayTypeID", JetType::Byte}, {"Name", JetType::Text, 30}, {"Shown", JetType::Boolean}},
                    {{1, "Birthday", true}, {2, "Wedding day", true}, {3, "Day of death", false}},
                    {}};

  JetTable archive{QStringLiteral("Archive"), {{"ID", JetType::LongInteger}, {"Note", JetType::Text, 10}}, {}, {}};
  return {households, amounts, dayTypes, archive};
}

// The parish file in `dir`.
inline QString LegacyParishFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("parish.mdb"));
  if (!QFile::exists(path)) WriteJetFile(path, LegacyParishTables());
  return path;
}

// A copy of the parish file in `dir` under `name`, cut to `fraction` of its length.
inline QString TruncatedCopy(const QTemporaryDir& dir, const char* name, double fraction) {
  const QString copy = dir.filePath(QString::fromLatin1(name));
  QFile::copy(LegacyParishFile(dir), copy);
  QFile file(copy);
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.resize(static_cast<qint64>(file.size() * fraction));
  return copy;
}

// A copy of the parish file in `dir` under `name` with `bytes` written at `offset`.
inline QString PatchedCopy(const QTemporaryDir& dir, const char* name, qint64 offset, const QByteArray& bytes) {
  const QString copy = TruncatedCopy(dir, name, 1.0);
  QFile file(copy);
  if (file.open(QIODevice::ReadWrite) && file.seek(offset)) file.write(bytes);
  return copy;
}

}  // namespace vilmara::testing
