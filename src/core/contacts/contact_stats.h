#pragma once
#include <QList>
#include <QString>
#include <array>

namespace vilmara {

class Database;

// The counts of the contact book: heads of family, partners and family members alive, by age
// range, gender, type, marital state, membership and section, with the age profile and the
// families. Every choice is bound, never pasted into SQL.
struct ContactStatsSelection {
  QString type;
  QString sex;
  QString marital;
  QString family;  // "", "Head of family", "Partner" or "Family"
  QString member;
  QString area;
};

struct StatsCount {
  QString description;
  qint64 count = 0;
  int percent = 0;  // rounded on its own: a grid may add up to 99 or 101
};

struct ContactStats {
  qint64 total = 0;
  QList<StatsCount> ages, sexes, types, maritals, members, areas;
  // Ten-year ranges "0-9" ... ">100": persons with both an age and the gender "Male" or
  // "Female". A birthday in the future counts as 0-9, and 110 or older as the last range.
  std::array<qint64, 11> male{};
  std::array<qint64, 11> female{};
  qint64 families = 0;
  double averageSize = 0;  // persons per family, two decimals
};

ContactStats ReadContactStats(Database& db, const ContactStatsSelection& selection);

// The label of a range of the profile: "0-9" ... "90-99", ">100".
QString AgeRangeLabel(int range);

}  // namespace vilmara
