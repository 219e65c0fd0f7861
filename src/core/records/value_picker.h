#pragma once
#include <QString>
#include <QStringList>

#include "core/base/dialogs.h"

namespace vilmara {

class Database;

// The values used before in a column: distinct, not empty. `source` is a table or view,
// optionally followed by a where clause, and `column` a column of it; both are the
// program's own texts, never the user's.
QStringList PickValueChoices(Database& db, const QString& source, const QString& column);

// The field's text after the picker answered: Add appends the value after a blank,
// Replace puts it in place, Back leaves the field as it was.
QString ApplyPickedValue(const QString& fieldText, Dialogs::PickAnswer answer, const QString& value);

}  // namespace vilmara
