/*
 * Translates each SearchKind except kAdHoc to its stored name and back through one table, so both
 * directions always agree.
 */
#include "core/search/found_records.h"

#include <array>
#include <utility>

namespace vilmara {

namespace {

// Both lookups scan this table in order. KindName of kAdHoc finds no entry and answers "". Names
// are compared case-sensitively, so "Library" gives kAdHoc.
constexpr std::array<std::pair<SearchKind, const char*>, 10> kKindNames{{
    {SearchKind::kLibrary, "library"},
    {SearchKind::kNotes, "notes"},
    {SearchKind::kContacts, "contacts"},
    {SearchKind::kCommunication, "comm"},
    {SearchKind::kAgenda, "agenda"},
    {SearchKind::kRoster, "roster"},
    {SearchKind::kSpecialDays, "specialdays"},
    {SearchKind::kActions, "actions"},
    {SearchKind::kLending, "lending"},
    {SearchKind::kTax, "tax"},
}};

}  // namespace

QString KindName(SearchKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return QString::fromLatin1(name);
  }
  return {};
}

SearchKind KindFromName(const QString& name) {
  for (const auto& [k, kindName] : kKindNames) {
    if (name == QLatin1String(kindName)) return k;
  }
  return SearchKind::kAdHoc;
}

}  // namespace vilmara
