#pragma once
#include <QChar>
#include <QDate>
#include <QString>

#include "core/db/database.h"

// The lending register: what the user lent out or borrowed, to or from whom, and when it came
// back. An entry is outstanding while it has no actual return date and is not lost.
namespace vilmara {

// The register's owner, from "number;letter;title": "L" a library record, "C" a contact, "X"
// (also for an empty letter or number 0) every entry.
struct LendingOwner {
  qint64 id = 0;
  QChar letter = QLatin1Char('X');
  QString title;
  static LendingOwner Parse(const QString& text);
  bool All() const { return id <= 0 || (letter != QLatin1Char('L') && letter != QLatin1Char('C')); }
};

struct LendingQuery {
  QString sql;
  SqlParams params;
};
// The owner's entries (view_lending), newest first; with `outstandingOnly` those still out.
LendingQuery LendingListQuery(const LendingOwner& owner, bool outstandingOnly);
QString LendingColumns();  // ";;;Date;Status;Description;From/to who;Reason;Expected;Actual"
// "My lending register for [title] (3)", without "for [...]" when there is no title.
QString LendingCaption(const QString& title, int rows);

// Why the dates cannot be stored, or "": neither return date lies before the lending date.
QString LendingDateRefusal(const QDate& lent, const QDate& expected, const QDate& actual);

// What the entry stores as the object and the person when they are chosen from the library or
// the contacts: "Type: title author (Nr.12)" and the contact's name, cut to 50 characters.
QString LendingObjectName(Database& db, qint64 libId);
QString LendingPersonName(Database& db, qint64 conId);
// "Lending register 13-Dec-2026": the caption of the entry's notes and transactions.
QString LendingLinkCaption(const QDate& lent);

// Deletes an entry with its clipboard notes, in one transaction (transactions keep their row).
void DeleteLending(Database& db, qint64 lendId);

}  // namespace vilmara
