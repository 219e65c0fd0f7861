#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vilmara {

// The kinds of record a search can find. The names (KindName) are the ones stored in users'
// settings for the presentation of each kind.
enum class SearchKind {
  kAdHoc,          // a statement typed on the SQL screen: no record screen to open
  kLibrary,
  kNotes,
  kContacts,
  kCommunication,
  kAgenda,
  kRoster,
  kSpecialDays,
  kActions,
  kLending,
  kTax,
};

// What is done with the found records right after the results list is filled.
enum class FoundAction {
  kList,              // only list them
  kMailing,           // merge letters for the found contacts (mailingName)
  kDelete,            // the bulk delete
  kExchangeExport,    // library records into the exchange file (filePath)
  kMailClientExport,  // contacts, appointments or actions as vCard / iCalendar (filePath)
  kListExport,        // the grid as a delimited file or a spreadsheet (filePath, listFormat)
};

enum class ListFormat { kCsv, kXlsx };

// The one hand-over from a search to the results list, the mailing, the exports and the bulk
// delete. It is a structure, never a text: the statement keeps its values bound, and a path or
// a mailing name can contain any character.
struct FoundRecords {
  SearchKind kind = SearchKind::kAdHoc;
  QString statement;       // one SELECT with "?" placeholders
  QVariantList values;     // bound to the placeholders, in order
  QStringList columns;     // the result columns the list shows, in order
  QString title;
  QList<qint64> ids;       // the rows the user chose; empty means every found row
  FoundAction action = FoundAction::kList;
  QString filePath;        // for the exports
  ListFormat listFormat = ListFormat::kCsv;
  QString mailingName;     // for the mailing
};

// "library", "notes", "contacts", "comm", "agenda", "roster", "specialdays", "actions",
// "lending", "tax"; empty for an ad-hoc statement.
QString KindName(SearchKind kind);
// The kind of a name; kAdHoc for an empty or unknown one.
SearchKind KindFromName(const QString& name);

}  // namespace vilmara
