#pragma once
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <cstdint>

namespace vilmara {

// A made-up export of a church's member administration, for trying the household import and
// for measuring it: households with a head, often a partner and children, a few passive
// households and deceased members, names with accents and prefixes ("van der"), notes with the
// separator and line breaks in them. The same options always give the same bytes.
enum class MemberFileLayout {
  Oyl,          // the member administration's newer layout (with the personal note)
  Tarsin,       // its older layout
  ContactsCsv,  // the program's own contacts file (FamCode;RelationCode;...)
};

struct MemberFileOptions {
  int households = 100;
  std::uint64_t seed = 20240229;
  int firstCode = 500001;              // household codes count up from here
  QDate baseDate = QDate(2025, 6, 1);  // ages are counted back from this day
  QChar separator = QLatin1Char(';');
};

// What a file holds, to check an import against.
struct MemberFileSummary {
  int lines = 0;       // lines past the header
  int households = 0;  // active households (their heads are on active lines)
  int partners = 0;    // living partners of active households
  int children = 0;    // living children of active households
  int passive = 0;     // lines of passive households
  int deceased = 0;    // lines of deceased members
  // The contacts file holds neither passive households nor the deceased: both are 0 there.
};

// The file's bytes: UTF-8 without byte order mark, a header line, lines ending in CR LF.
QByteArray MemberFileText(MemberFileLayout layout, const MemberFileOptions& options,
                          MemberFileSummary* summary = nullptr);

// Writes the file; false, with the reason in `error`, when it cannot be written.
bool WriteMemberFile(const QString& path, MemberFileLayout layout, const MemberFileOptions& options,
                     QString* error = nullptr, MemberFileSummary* summary = nullptr);

}  // namespace vilmara
