/*
 * Computes the contact statistics. Build turns the non-blank choices into a parameterized where
 * clause. ReadContactStats loads the matching persons from view_stats_contacts once and tallies
 * them per description and per age range. Sorted and Percent turn each tally into rows with a
 * rounded share of the total.
 */
#include "core/contacts/contact_stats.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/db/database.h"

namespace vilmara {
namespace {

SqlCondition Build(const ContactStatsSelection& s, bool withFamily) {
  QStringList parts;
  SqlCondition c;
  const std::pair<const QString*, const char*> choices[] = {{&s.type, "type"},     {&s.sex, "sex"},
                                                           {&s.marital, "marital"}, {&s.member, "member"},
                                                           {&s.area, "area"},       {&s.family, "family"}};
  for (const auto& [text, column] : choices) {
    if (text->trimmed().isEmpty()) continue;
    // With withFamily false, the family choice adds neither a condition nor a parameter, so the
    // placeholders and params stay aligned.
    if (!withFamily && text == &s.family) continue;
    parts << QString::fromLatin1(column) + QStringLiteral(" = ?");
    c.params << *text;
  }
  if (!parts.isEmpty()) c.where = QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
  return c;
}

int Percent(qint64 count, qint64 total) {
  // Rounded half up: 1 of 3 (33.33) gives 33, 1 of 8 (12.5) gives 13, and a zero total gives 0.
  return total > 0 ? static_cast<int>(std::floor(static_cast<double>(count) / static_cast<double>(total) * 100 + 0.5))
                   : 0;
}

// Counts per description, sorted as the texts compare.
QList<StatsCount> Sorted(const QMap<QString, qint64>& counts, qint64 total) {
  QList<StatsCount> list;
  // QMap iterates its keys in ascending QString order, and that is what sorts the list;
  // "(unknown)" sorts before digits and letters.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) list << StatsCount{it.key(), it.value(), Percent(it.value(), total)};
  return list;
}

QString Known(const QVariant& value) {
  const QString text = value.toString();
  return text.isEmpty() ? QStringLiteral("(unknown)") : text;
}

}  // namespace

QString AgeRangeLabel(int range) {
  // Range r labels r*10 to r*10+9, so 3 gives "30-39"; 10 or more gives ">100".
  return range >= 10 ? QStringLiteral(">100") : QStringLiteral("%1-%2").arg(range * 10).arg(range * 10 + 9);
}

ContactStats ReadContactStats(Database& db, const ContactStatsSelection& selection) {
  // One pass over the persons: every count is made from the same rows. The place in the
  // family is chosen here rather than in SQL, because the number of families (heads of
  // family) does not depend on it.
  const SqlCondition c = Build(selection, false);
  const RowSet rows = db.OpenRecords(
      QStringLiteral("select type, sex, marital, family, member, area, age from view_stats_contacts") + c.where,
      c.params);
  const QString family = selection.family.trimmed().isEmpty() ? QString() : selection.family;
  QMap<QString, qint64> ages, sexes, types, maritals, members, areas;
  ContactStats stats;
  for (int r = 0; r < rows.Count(); ++r) {
    const QString place = rows.ValueAt(r, 3).toString();
    // This is counted before the place filter below, so a chosen place narrows total but not
    // families.
    if (place == QLatin1String("Head of family")) ++stats.families;
    if (!family.isEmpty() && place != family) continue;
    ++stats.total;
    const QString sex = Known(rows.ValueAt(r, 1));
    ++sexes[sex];
    ++types[Known(rows.ValueAt(r, 0))];
    ++maritals[Known(rows.ValueAt(r, 2))];
    ++members[Known(rows.ValueAt(r, 4))];
    ++areas[Known(rows.ValueAt(r, 5))];
    const QVariant age = rows.ValueAt(r, 6);
    if (age.isNull()) {
      ++ages[QStringLiteral("(unknown)")];
      continue;
    }
    // A birthday in the future counts as 0-9, and 110 or older in the last range.
    const int range = static_cast<int>(std::clamp<qint64>(age.toLongLong(), 0, 10));
    ++ages[AgeRangeLabel(range)];
    // Only "Male" and "Female" reach the pyramids; other or unknown sexes appear in sexes alone.
    if (sex == QLatin1String("Male")) ++stats.male[static_cast<size_t>(range)];
    else if (sex == QLatin1String("Female")) ++stats.female[static_cast<size_t>(range)];
  }
  stats.ages = Sorted(ages, stats.total);
  stats.sexes = Sorted(sexes, stats.total);
  stats.types = Sorted(types, stats.total);
  stats.maritals = Sorted(maritals, stats.total);
  stats.members = Sorted(members, stats.total);
  stats.areas = Sorted(areas, stats.total);
  // Rounded to two decimals: 7 persons in 3 families give 2.333..., which becomes 2.33.
  stats.averageSize =
      stats.families > 0 ? std::round(static_cast<double>(stats.total) / static_cast<double>(stats.families) * 100) / 100
                         : 0;
  return stats;
}

}  // namespace vilmara
