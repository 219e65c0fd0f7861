/*
 * Supplies the communication screen with its list query, column header, caption and link tag, and
 * the cleanup run after a communication row is deleted. The cleanup counts linked Tax rows first
 * and throws a foreign-key DbError before touching anything, so a refused deletion also keeps the
 * row's clipboard notes.
 */
#include "core/contacts/communication.h"

#include <sqlite3.h>

#include "core/notes/clipboard_notes.h"

namespace vilmara {

ContactQuery CommunicationListQuery(qint64 contactId) {
  return {QStringLiteral("select * from view_comm where comm_con_id=? order by comm_date desc, comm_id desc"),
          {contactId}};
}

QString CommunicationColumns() { return QStringLiteral(";;Date;Type;Family member;&Notes;&Actions"); }

QString CommunicationCaption(const QString& name, int rows) {
  return QStringLiteral("My communication with %1 (%2)").arg(name.trimmed(), QString::number(rows));
}

void DeleteCommunicationDependents(Database& db, qint64 commId) {
  const auto linked =
      db.QueryValue(QStringLiteral("select count(*) from Tax where tax_type='M' and tax_ref_id=?"), {commId});
  // A missing result counts like a count of zero, so the notes are then deleted.
  if (linked && linked->toInt() > 0)
    throw DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                  QStringLiteral("Financial transactions are linked to this communication."));
  DeleteClipboardNotes(db, QStringLiteral("M"), commId);
}

QString CommunicationLinkTag(qint64 commId, const QString& contactName) {
  return QStringLiteral("M;%1;%2").arg(commId).arg(contactName.trimmed());
}

}  // namespace vilmara
