/*
 * Fills a pick list with the distinct non-empty values of a column and merges the picked value
 * into a field's text.
 */
#include "core/records/value_picker.h"

#include "core/db/database.h"

namespace vilmara {

QStringList PickValueChoices(Database& db, const QString& source, const QString& column) {
  const QString col = column.trimmed();
  // Any "where" in source, even inside a name, makes the filter an added condition; col<>'' also
  // drops nulls, since a comparison with null is never true.
  const QString joiner = source.contains(QLatin1String("where"), Qt::CaseInsensitive) ? QStringLiteral(" and ")
                                                                                        : QStringLiteral(" where ");
  const RowSet rows = db.OpenRecords(QStringLiteral("select distinct %1 as name from %2%3%1<>'' order by 1")
                                         .arg(col, source, joiner));
  QStringList values;
  for (int r = 0; r < rows.Count(); ++r) values << rows.At(r, 0).toString();
  return values;
}

QString ApplyPickedValue(const QString& fieldText, Dialogs::PickAnswer answer, const QString& value) {
  switch (answer) {
    // Adding "B" to "A" gives "A B"; an empty field gives just "B".
    case Dialogs::PickAnswer::Add: return (fieldText.trimmed() + QLatin1Char(' ') + value).trimmed();
    case Dialogs::PickAnswer::Replace: return value.trimmed().isEmpty() ? fieldText : value.trimmed();
    case Dialogs::PickAnswer::Back: return fieldText;
  }
  return fieldText;
}

}  // namespace vilmara
