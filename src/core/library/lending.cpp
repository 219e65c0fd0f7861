/*
 * Turns the stored owner text into a LendingOwner and builds the register's statement from it. It
 * also supplies the captions, the date check and the stored object and person names that an entry
 * uses. The names are read from the library and contacts views and cut to 50 characters. Deleting
 * an entry removes its clipboard notes first, in the same transaction.
 */
#include "core/library/lending.h"

#include <QStringList>

#include "core/base/dates.h"

namespace vilmara {

LendingOwner LendingOwner::Parse(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(';'));
  LendingOwner owner;
  // A missing or non-numeric first part gives id 0, which All() treats as every entry.
  owner.id = parts.value(0).trimmed().toLongLong();
  const QString letter = parts.value(1).trimmed().toUpper();
  // Only the first character of the second part counts, so "12;lib;x" gives letter L.
  owner.letter = letter.isEmpty() ? QLatin1Char('X') : letter.front();
  // The title is the rest: a ";" in it stays part of it.
  owner.title = parts.size() > 2 ? text.section(QLatin1Char(';'), 2) : QString();
  return owner;
}

LendingQuery LendingListQuery(const LendingOwner& owner, bool outstandingOnly) {
  LendingQuery q{QStringLiteral("select * from view_lending"), {}};
  QStringList conditions;
  if (!owner.All()) {
    // Any owner that is not All() has letter L or C, so every letter other than L selects by
    // contact here.
    conditions << (owner.letter == QLatin1Char('L') ? QStringLiteral("lend_lib_id=?") : QStringLiteral("lend_con_id=?"));
    q.params.push_back(owner.id);
  }
  if (outstandingOnly) conditions << QStringLiteral("lend_date_act is null and lend_lost=0");
  // The conditions are joined with "and". Owner C 5 with outstandingOnly gives "where
  // lend_con_id=? and lend_date_act is null and lend_lost=0" and params {5}.
  if (!conditions.isEmpty()) q.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
  q.sql += QStringLiteral(" order by lend_date desc, lend_id desc");
  return q;
}

QString LendingColumns() { return QStringLiteral(";;;Date;Status;Description;From/to who;Reason;Expected;Actual"); }

QString LendingCaption(const QString& title, int rows) {
  return QStringLiteral("My lending register ") +
         (title.isEmpty() ? QString() : QStringLiteral("for [") + title + QStringLiteral("] ")) +
         QStringLiteral("(%1)").arg(rows);
}

QString LendingDateRefusal(const QDate& lent, const QDate& expected, const QDate& actual) {
  // Without a lending date there is nothing to compare, so there is no refusal. Dates equal to the
  // lending date pass. The expected date is checked first, so only its message shows when both
  // dates are early.
  if (!lent.isValid()) return {};
  if (expected.isValid() && expected < lent) return QStringLiteral("The expected return date cannot be before the lending date.");
  if (actual.isValid() && actual < lent) return QStringLiteral("The actual return date cannot be before the lending date.");
  return {};
}

QString LendingObjectName(Database& db, qint64 libId) {
  // coalesce keeps a null title or author from making the whole concatenation null.
  const auto name = db.QueryValue(
      QStringLiteral("select type || ': ' || coalesce(lib_title,'') || ' ' || coalesce(lib_author,'') || ' (Nr.' || "
                     "lib_id || ')' from view_library where lib_id=?"),
      {libId});
  // No matching row gives "".
  return name ? name->toString().left(50) : QString();
}

QString LendingPersonName(Database& db, qint64 conId) {
  const auto name = db.QueryValue(QStringLiteral("select con_name from view_contacts_names where con_id=?"), {conId});
  return name ? name->toString().trimmed().left(50) : QString();
}

QString LendingLinkCaption(const QDate& lent) { return QStringLiteral("Lending register ") + DisplayDate(lent); }

void DeleteLending(Database& db, qint64 lendId) {
  Transaction transaction(db);
  // The notes go first and then the entry, and the one Commit stores both.
  db.RunSql(QStringLiteral("delete from Postit where post_type='G' and post_ref_id=?"), {lendId});
  db.RunSql(QStringLiteral("delete from Lending where lend_id=?"), {lendId});
  transaction.Commit();
}

}  // namespace vilmara
