/*
 * Keeps a trigram FTS5 index over the plain words of LibraryDocs in step with that table, and
 * searches it. EnsureLibraryTextIndex adds the words column when it is absent, and recreates the
 * index and all its triggers when any of them is missing. It also fills null words from the RTF
 * and rebuilds the index when its document count differs from the table's. StoreLibraryText writes
 * the RTF before the words, so the triggers move each change into the index. FindInLibraryTexts
 * parses the typed search, collects record ids per term and combines them by each term's kind.
 */
#include "core/library/library_texts.h"

#include "core/db/database.h"
#include "core/notes/rtf_plain_text.h"

namespace vilmara {
namespace {

// The index's shadow table LibraryDocsIndex_docsize has one row per indexed text; the count checks
// compare it with LibraryDocs.
const QString kIndex = QStringLiteral("LibraryDocsIndex");

// Column names are compared without case, as SQLite treats them; a table that does not exist gives
// no rows and so false.
bool HasColumn(Database& db, const QString& table, const QString& column) {
  const RowSet rows = db.OpenRecords(QStringLiteral("select name from pragma_table_info(?)"), {table});
  for (int r = 0; r < rows.Count(); ++r)
    if (rows.At(r, 0).toString().compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Only whether a row comes back matters, not its value.
bool HasObject(Database& db, const QString& type, const QString& name) {
  return db.QueryValue(QStringLiteral("select 1 from sqlite_master where type = ? and name = ?"), {type, name})
      .has_value();
}

qint64 Count(Database& db, const QString& sql) { return db.QueryValue(sql).value_or(0).toLongLong(); }

// The triggers that keep the index in step with LibraryDocs. A change of the RTF that leaves
// the words as they were (a writer that does not know them) empties the words, so that they
// are never stale: the next start fills them in. The index follows changes of the words only,
// so for any one statement at most one of the two update triggers does anything, in whatever
// order they fire.
const char* const kTriggers[][2] = {
    {"LibraryDocs_index_insert",
     "create trigger LibraryDocs_index_insert after insert on LibraryDocs begin "
     "insert into LibraryDocsIndex (rowid, libdoc_plain) values (new.libdoc_id, new.libdoc_plain); end"},
    {"LibraryDocs_index_delete",
     "create trigger LibraryDocs_index_delete after delete on LibraryDocs begin "
     "insert into LibraryDocsIndex (LibraryDocsIndex, rowid, libdoc_plain) "
     "values ('delete', old.libdoc_id, old.libdoc_plain); end"},
    {"LibraryDocs_index_update",
     "create trigger LibraryDocs_index_update after update of libdoc_plain on LibraryDocs "
     "when old.libdoc_plain is not new.libdoc_plain begin "
     "insert into LibraryDocsIndex (LibraryDocsIndex, rowid, libdoc_plain) "
     "values ('delete', old.libdoc_id, old.libdoc_plain); "
     "insert into LibraryDocsIndex (rowid, libdoc_plain) values (new.libdoc_id, new.libdoc_plain); end"},
    {"LibraryDocs_words_stale",
     "create trigger LibraryDocs_words_stale after update of libdoc_rtext on LibraryDocs "
     "when new.libdoc_plain is not null and new.libdoc_plain is old.libdoc_plain begin "
     "update LibraryDocs set libdoc_plain = null where libdoc_id = new.libdoc_id; end"},
};

// The ids are read first, and each RTF is then fetched and converted one at a time. Progress is
// reported at the first text, at every 50th and at the last: 120 texts report 1, 51, 101 and 120.
void FillMissingWords(Database& db, TextIndexRepair& repair, const std::function<void(int, int)>& progress) {
  const RowSet missing = db.OpenRecords(
      QStringLiteral("select libdoc_id from LibraryDocs where libdoc_plain is null and libdoc_rtext is not null"));
  for (int r = 0; r < missing.Count(); ++r) {
    const qint64 id = missing.At(r, 0).toLongLong();
    const QByteArray rtf =
        db.QueryValue(QStringLiteral("select libdoc_rtext from LibraryDocs where libdoc_id = ?"), {id})
            .value_or(QVariant())
            .toByteArray();
    db.RunSql(QStringLiteral("update LibraryDocs set libdoc_plain = ? where libdoc_id = ?"),
              {RtfToPlainText(rtf), id});
    ++repair.textsFilled;
    if (progress && (r % 50 == 0 || r + 1 == missing.Count())) progress(r + 1, missing.Count());
  }
}

}  // namespace

// The checks run from cheapest to dearest: the column, the index table, each trigger, texts that
// have RTF but no words, and finally the document counts. The first check that fails answers true.
bool LibraryTextIndexNeedsRepair(Database& db) {
  if (!HasColumn(db, QStringLiteral("LibraryDocs"), QStringLiteral("libdoc_plain"))) return true;
  if (!HasObject(db, QStringLiteral("table"), kIndex)) return true;
  for (const auto& trigger : kTriggers)
    if (!HasObject(db, QStringLiteral("trigger"), QString::fromLatin1(trigger[0]))) return true;
  if (Count(db, QStringLiteral("select count(*) from LibraryDocs where libdoc_plain is null and libdoc_rtext is not null")) > 0)
    return true;
  return Count(db, QStringLiteral("select count(*) from LibraryDocsIndex_docsize")) !=
         Count(db, QStringLiteral("select count(*) from LibraryDocs"));
}

TextIndexRepair EnsureLibraryTextIndex(Database& db, const std::function<void(int, int)>& progress) {
  TextIndexRepair repair;
  if (!LibraryTextIndexNeedsRepair(db)) return repair;
  // Every repair up to the Commit below belongs to this one transaction.
  Transaction transaction(db);
  if (!HasColumn(db, QStringLiteral("LibraryDocs"), QStringLiteral("libdoc_plain")))
    db.RunSql(QStringLiteral("alter table LibraryDocs add column libdoc_plain text"));
  // One missing trigger is enough to drop and recreate the index and all four triggers.
  bool complete = HasObject(db, QStringLiteral("table"), kIndex);
  for (const auto& trigger : kTriggers)
    complete = complete && HasObject(db, QStringLiteral("trigger"), QString::fromLatin1(trigger[0]));
  if (!complete) {
    // Made anew: the words are filled in first, with no trigger telling an index that does
    // not hold them yet, and the index is then built from them in one go.
    for (const auto& trigger : kTriggers)
      db.RunSql(QStringLiteral("drop trigger if exists ") + QString::fromLatin1(trigger[0]));
    db.RunSql(QStringLiteral("drop table if exists LibraryDocsIndex"));
    FillMissingWords(db, repair, progress);
    // With external content the index keeps no copy of the words; it reads libdoc_plain by
    // libdoc_id. The trigram tokenizer matches any three-character part of a word.
    db.RunSql(QStringLiteral("create virtual table LibraryDocsIndex using fts5(libdoc_plain, content='LibraryDocs', "
                             "content_rowid='libdoc_id', tokenize='trigram')"));
    // The triggers exist before the 'rebuild', so later writes keep the index in step; the
    // 'rebuild' then reads every row of LibraryDocs.
    for (const auto& trigger : kTriggers) db.RunSql(QString::fromLatin1(trigger[1]));
    db.RunSql(QStringLiteral("insert into LibraryDocsIndex (LibraryDocsIndex) values ('rebuild')"));
    repair.rebuilt = true;
  } else {
    // The index holds every text, those without words as empty: the triggers replace them.
    FillMissingWords(db, repair, progress);
    // Differing counts mean rows came or went without the triggers, and only a full rebuild
    // restores the index.
    if (Count(db, QStringLiteral("select count(*) from LibraryDocsIndex_docsize")) !=
        Count(db, QStringLiteral("select count(*) from LibraryDocs"))) {
      db.RunSql(QStringLiteral("insert into LibraryDocsIndex (LibraryDocsIndex) values ('rebuild')"));
      repair.rebuilt = true;
    }
  }
  transaction.Commit();
  return repair;
}

// Only the record's lowest-numbered text row is read; no row or a null RTF gives an empty array.
QByteArray ReadLibraryText(Database& db, qint64 libId) {
  return db
      .QueryValue(QStringLiteral("select libdoc_rtext from LibraryDocs where libdoc_lib_id = ? order by libdoc_id limit 1"),
                  {libId})
      .value_or(QVariant())
      .toByteArray();
}

// A blank RTF deletes all of the record's text rows. So does an RTF whose words are blank and that
// has no \pict group, while an RTF holding only a picture keeps its row with empty words.
// Otherwise the first row is updated, or a new row is inserted and its trigger indexes it.
void StoreLibraryText(Database& db, qint64 libId, const QByteArray& rtf) {
  Transaction transaction(db);
  const auto existing = db.QueryValue(
      QStringLiteral("select libdoc_id from LibraryDocs where libdoc_lib_id = ? order by libdoc_id limit 1"), {libId});
  const QString words = RtfToPlainText(rtf);
  if (rtf.trimmed().isEmpty() || (words.trimmed().isEmpty() && !rtf.contains("\\pict"))) {
    db.RunSql(QStringLiteral("delete from LibraryDocs where libdoc_lib_id = ?"), {libId});
  } else if (existing) {
    const qint64 id = existing->toLongLong();
    // The RTF first (its trigger empties the words), then the words, which the index follows.
    db.RunSql(QStringLiteral("update LibraryDocs set libdoc_rtext = ? where libdoc_id = ?"), {rtf, id});
    // The first update made the stale trigger null the words, which removed the old words from the
    // index; this update differs from that null, so the index trigger adds the new words.
    db.RunSql(QStringLiteral("update LibraryDocs set libdoc_plain = ? where libdoc_id = ?"), {words, id});
  } else {
    db.RunSql(QStringLiteral("insert into LibraryDocs (libdoc_lib_id, libdoc_rtext, libdoc_plain) values (?, ?, ?)"),
              {libId, rtf, words});
  }
  transaction.Commit();
}

// Lower-cases the input and joins a sign to the word after it. It then splits at blanks outside
// double quotes, keeping the quotes until flush so a phrase stays one term. '+ Grace "holy spirit"
// -law' gives Must "grace", Plain "holy spirit" and MustNot "law"; a lone sign or empty quotes
// give no term.
QList<FullTextTerm> ParseFullTextSearch(const QString& typed) {
  QString text = typed.trimmed().toLower();
  // "+ word" and "- word" belong together.
  text.replace(QStringLiteral("+ "), QStringLiteral("+"));
  text.replace(QStringLiteral("- "), QStringLiteral("-"));
  QList<FullTextTerm> terms;
  QString current;
  bool quoted = false;
  // The sign is read before the quotes are stripped, so '+"a b"' is a Must phrase while '"+a"'
  // stays Plain "+a".
  auto flush = [&] {
    FullTextTerm term;
    QString t = current;
    current.clear();
    if (t.startsWith(QLatin1Char('+'))) {
      term.kind = FullTextTerm::Kind::Must;
      t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('-'))) {
      term.kind = FullTextTerm::Kind::MustNot;
      t.remove(0, 1);
    }
    t.remove(QLatin1Char('"'));
    if (t.isEmpty()) return;
    term.text = t;
    terms << term;
  };
  for (const QChar c : text) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      current += c;
    } else if (c.isSpace() && !quoted) {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return terms;
}

// Plain and Must ids are the candidates. MustNot ids are removed from them, and each Must set must
// contain the id, so a search made only of "-" terms finds nothing.
QSet<qint64> FindInLibraryTexts(Database& db, const QString& typed, const QSet<qint64>& within) {
  const QList<FullTextTerm> terms = ParseFullTextSearch(typed);
  auto holding = [&db](const QString& term) {
    QSet<qint64> ids;
    RowSet rows;
    if (term.size() >= 3) {
      // Three letters or more: the index finds the part of a word.
      QString phrase = term;
      // Inner quotes are doubled and the term is wrapped in quotes, so FTS5 reads it as one phrase
      // rather than as query syntax: a"b becomes "a""b".
      phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      rows = db.OpenRecords(QStringLiteral("select d.libdoc_lib_id from LibraryDocsIndex i join LibraryDocs d "
                                           "on d.libdoc_id = i.rowid where LibraryDocsIndex match ?"),
                            {QLatin1Char('"') + phrase + QLatin1Char('"')});
    } else {
      // Shorter than a trigram: the words are read through.
      rows = db.OpenRecords(
          QStringLiteral("select libdoc_lib_id from LibraryDocs where instr(lcase(libdoc_plain), ?) > 0"), {term});
    }
    for (int r = 0; r < rows.Count(); ++r) ids.insert(rows.At(r, 0).toLongLong());
    return ids;
  };
  QSet<qint64> included;
  QSet<qint64> excluded;
  QList<QSet<qint64>> required;
  for (const FullTextTerm& term : terms) {
    const QSet<qint64> ids = holding(term.text);
    switch (term.kind) {
      case FullTextTerm::Kind::MustNot: excluded.unite(ids); break;
      case FullTextTerm::Kind::Must:
        required << ids;
        included.unite(ids);
        break;
      case FullTextTerm::Kind::Plain: included.unite(ids); break;
    }
  }
  QSet<qint64> found;
  for (qint64 id : std::as_const(included)) {
    if (excluded.contains(id)) continue;
    if (!within.isEmpty() && !within.contains(id)) continue;
    bool all = true;
    for (const QSet<qint64>& must : std::as_const(required))
      if (!must.contains(id)) {
        all = false;
        break;
      }
    if (all) found.insert(id);
  }
  return found;
}

}  // namespace vilmara
