#include "core/notes/clipboard_notes.h"

#include "core/db/database.h"

namespace vilmara {

bool HasClipboardNote(Database& db, const QString& letter, qint64 id) {
  if (id <= 0) return false;
  return db.QueryValue(QStringLiteral("select count(*) from Postit where post_type = ? and post_ref_id = ?"),
                       {letter, id})
             ->toLongLong() > 0;
}

int DeleteClipboardNotes(Database& db, const QString& letter, qint64 id) {
  if (id <= 0) return 0;
  db.RunSql(QStringLiteral("delete from Postit where post_type = ? and post_ref_id = ?"), {letter, id});
  return db.Changes();
}

}  // namespace vilmara
