#pragma once
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace vilmara {

// The command-line tools for old .mdb files, for support and scripts:
//   --legacy-info FILE         each table with its row count and its columns
//   --legacy-dump FILE TABLE   the rows of one table as CSV (RFC 4180) with ISO dates
// Answers the exit status, or -1 when neither option was given.
int RunLegacyCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// One value as the dump writes it: "" for null, exact currency, the shortest form of a number.
QString LegacyValueText(const QVariant& value);

}  // namespace vilmara
