#pragma once
#include <QDate>
#include <QString>

#include "core/db/database.h"

namespace vilmara {

// The log of talks and correspondence with one contact, newest first.
struct ContactQuery {
  QString sql;
  SqlParams params;
};
ContactQuery CommunicationListQuery(qint64 contactId);
QString CommunicationColumns();  // ";;Date;Type;Family member;&Notes;&Actions"
// "My communication with Anna Visser (3)".
QString CommunicationCaption(const QString& name, int rows);

// The rows that go with a deleted communication row: its clipboard notes. Refused (DbError, a
// constraint) while financial transactions name the row, which would otherwise point at
// nothing. Runs in the caller's transaction, after the row itself was deleted.
void DeleteCommunicationDependents(Database& db, qint64 commId);

// The tag a communication row gives the transactions and the clipboard note screens:
// "M;<id>;<contact's name>".
QString CommunicationLinkTag(qint64 commId, const QString& contactName);

}  // namespace vilmara
