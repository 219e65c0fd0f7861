#pragma once
#include <QString>

namespace vilmara {

// Turns SQL written in the old dialect into SQLite's, outside string literals and quoted
// names: left( and right( calls become "left"( and "right"(; a & b becomes a concatenation
// that treats null as empty; a bare now becomes now(); true / false become -1 / 0;
// #...# dates become ISO text; delete * from becomes delete from; select top N becomes
// limit N. A form that cannot be rewritten exactly gives an error instead of a guess.
struct RewriteResult {
  QString sql;
  QString error;  // empty when the rewrite succeeded
  bool Ok() const { return error.isEmpty(); }
};

RewriteResult RewriteDialect(const QString& sql);

}  // namespace vilmara
