#include "core/contacts/contact_stats.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/db/database.h"

namespace vilmara {
namespace {

struct Condition {
  QString where;
  SqlParams params;
};

Condition Build(const ContactStatsSelection& s, bool withFamily) {
  QStringList parts;
  Condition c;
  const std::pair<const QString*, const char*> choices[] = {{&s.type, "type"},     {&s.sex, "sex"},
                                                           {&s.marital, "marital"}, {&s.member, "member"},
                                                           {&s.area, "area"},       {&s.family, "family"}};
  for (const auto& [text, column] : choices) {
    if (text->trimmed().isEmpty()) continue;
    if (!withFamily && text == &s.family) continue;
    parts << QString::fromLatin1(column) + QStringLiteral(" = ?");
    c.params << *text;
  }
  if (!parts.isEmpty()) c.where = QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
  return c;
}

int Percent(qint64 count, qint64 total) {
  return total > 0 ? static_cast<int>(std::floor(static_cast<double>(count) / static_cast<double>(total) * 100 + 0.5))
                   : 0;
}

QList<StatsCount> Grouped(Database& db, const QString& label, const QString& group, const Condition& c,
                          qint64 total) {
  const RowSet rows = db.OpenRecords(QStringLiteral("select %1 as tmp, count(*) from view_stats_contacts%2 group by %3")
                                         .arg(label, c.where, group),
                                     c.params);
  QList<StatsCount> counts;
  for (int r = 0; r < rows.Count(); ++r) {
    const qint64 count = rows.At(r, 1).toLongLong();
    counts << StatsCount{rows.At(r, 0).toString(), count, Percent(count, total)};
  }
  return counts;
}

}  // namespace

QString AgeRangeLabel(int range) {
  return range >= 10 ? QStringLiteral(">100") : QStringLiteral("%1-%2").arg(range * 10).arg(range * 10 + 9);
}

ContactStats ReadContactStats(Database& db, const ContactStatsSelection& selection) {
  ContactStats stats;
  const Condition c = Build(selection, true);
  stats.total =
      db.QueryValue(QStringLiteral("select count(*) from view_stats_contacts") + c.where, c.params).value_or(0).toLongLong();
  stats.ages = Grouped(db,
                       QStringLiteral("case when age is null then '(unknown)' when age >= 10 then '>100' "
                                      "when age <= 0 then '0-9' else age || '0-' || age || '9' end"),
                       QStringLiteral("tmp"), c, stats.total);
  auto known = [](const char* column) {
    return QStringLiteral("case when coalesce(%1, '') = '' then '(unknown)' else %1 end").arg(QString::fromLatin1(column));
  };
  stats.sexes = Grouped(db, known("sex"), QStringLiteral("tmp"), c, stats.total);
  stats.types = Grouped(db, known("type"), QStringLiteral("tmp"), c, stats.total);
  stats.maritals = Grouped(db, known("marital"), QStringLiteral("tmp"), c, stats.total);
  stats.members = Grouped(db, known("member"), QStringLiteral("tmp"), c, stats.total);
  stats.areas = Grouped(db, known("area"), QStringLiteral("tmp"), c, stats.total);

  const RowSet profile = db.OpenRecords(
      QStringLiteral("select min(max(age, 0), 10), sex, count(*) from view_stats_contacts%1"
                     "%2 age is not null group by 1, sex")
          .arg(c.where, c.where.isEmpty() ? QStringLiteral(" where") : QStringLiteral(" and")),
      c.params);
  for (int r = 0; r < profile.Count(); ++r) {
    const int range = std::clamp(profile.At(r, 0).toInt(), 0, 10);
    const QString sex = profile.At(r, 1).toString();
    if (sex == QLatin1String("Male")) stats.male[static_cast<size_t>(range)] += profile.At(r, 2).toLongLong();
    else if (sex == QLatin1String("Female")) stats.female[static_cast<size_t>(range)] += profile.At(r, 2).toLongLong();
  }

  // Families: the heads of family under the other choices; the place in family does not apply.
  const Condition other = Build(selection, false);
  SqlParams params = other.params;
  params << QStringLiteral("Head of family");
  stats.families = db.QueryValue(QStringLiteral("select count(*) from view_stats_contacts") +
                                     (other.where.isEmpty() ? QStringLiteral(" where") : other.where + QStringLiteral(" and")) +
                                     QStringLiteral(" family = ?"),
                                 params)
                       .value_or(0)
                       .toLongLong();
  stats.averageSize =
      stats.families > 0 ? std::round(static_cast<double>(stats.total) / static_cast<double>(stats.families) * 100) / 100
                         : 0;
  return stats;
}

}  // namespace vilmara
