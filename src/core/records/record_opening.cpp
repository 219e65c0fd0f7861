/*
 * Writes and reads the "mode;parent;id;extra" text. Parse accepts only I, U or D modes with a
 * sensible id. Text refuses a parent holding ";".
 */
#include "core/records/record_opening.h"

#include <stdexcept>

namespace vilmara {

QString RecordOpening::Text() const {
  if (parent.contains(QLatin1Char(';')))
    throw std::invalid_argument("the parent of a record opening cannot hold \";\"");
  // Edit(34, "12", "Caption") gives "U;12;34;Caption". Add() gives "I;;0;".
  return QStringLiteral("%1;%2;%3;%4").arg(mode).arg(parent).arg(id).arg(extra);
}

std::optional<RecordOpening> RecordOpening::Parse(const QString& text) {
  RecordOpening opening;
  const QString modeText = text.section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
  opening.mode = modeText.isEmpty() ? QLatin1Char('U') : modeText.at(0);
  // "UX" or "A" is rejected; case is ignored.
  if (modeText.size() > 1 || QStringLiteral("IUD").indexOf(opening.mode) < 0) return std::nullopt;
  opening.parent = text.section(QLatin1Char(';'), 1, 1);
  const QString idText = text.section(QLatin1Char(';'), 2, 2).trimmed();
  // A section from 3 to the end keeps every later ";" in the extra text.
  opening.extra = text.section(QLatin1Char(';'), 3);
  // An empty id is accepted as 0, so "I;5;;x" parses. The next check still refuses it for U and D.
  bool ok = idText.isEmpty();
  opening.id = idText.isEmpty() ? 0 : idText.toLongLong(&ok);
  if (!ok || opening.id < 0) return std::nullopt;
  if (opening.mode != QLatin1Char('I') && opening.id <= 0) return std::nullopt;
  return opening;
}

}  // namespace vilmara
