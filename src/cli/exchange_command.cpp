/*
 * Implements --import and --export of vCard, iCalendar and camt files. RunExchangeCommand checks
 * the arguments with ReadExchangeArguments, works out the database path and then takes one of two
 * routes. An export opens the database through OpenToolDatabase, checks the password and writes
 * every contact or appointment with ExportCards. An import first takes the lock file beside the
 * database, opens it read-write and checks the password. It then runs ReadImportFile and RunImport
 * inside one Transaction, which it commits only when this is not a dry run. Mistakes in the
 * arguments give status 2, and a refused file or database gives 1.
 */
#include "cli/exchange_command.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "cli/tool_database.h"
#include "cli/tool_password.h"
#include "core/db/database.h"
#include "core/exchange/card_export.h"
#include "core/exchange/import_files.h"
#include "core/exchange/import_kinds.h"
#include "core/search/search_statement.h"

namespace vilmara {
namespace {

// One kind the tools know: its command-line name, the import it runs and the search kind its
// export uses. Camt has kAdHoc, which ReadExchangeArguments refuses for --export.
struct ExchangeKind {
  const char* name;
  ImportKind import;
  SearchKind exportKind;  // kAdHoc: no export of this kind
};
const ExchangeKind kExchangeKinds[] = {
    {"vcard", ImportKind::ContactsVCard, SearchKind::kContacts},
    {"icalendar", ImportKind::AgendaICalendar, SearchKind::kAgenda},
    {"camt", ImportKind::TransactionsCamt, SearchKind::kAdHoc},
};

struct ExchangeArguments {
  bool importing = false;
  const ExchangeKind* kind = nullptr;
  QString file;
  QString className;
  QString typeName;
  bool dryRun = false;
  ToolArguments tool;
};

// The arguments, or a mistake in `error`.
ExchangeArguments ReadExchangeArguments(const QStringList& args, QString* error) {
  ExchangeArguments a;
  bool seenAction = false;
  // Stores the option's value in `into` and moves *i past it. A missing value, or one starting
  // with "--", sets `error` instead, and that ends the loop below because its condition checks the
  // error.
  auto value = [&](int* i, const QString& name, QString* into) {
    if (*i + 1 >= args.size() || args[*i + 1].startsWith(QLatin1String("--"))) {
      *error = name + QStringLiteral(" needs a value.");
      return;
    }
    *into = args[++*i];
  };
  for (int i = 1; i < args.size() && error->isEmpty(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--import") || arg == QLatin1String("--export")) {
      if (seenAction) {
        *error = QStringLiteral("give one --import or --export.");
        break;
      }
      seenAction = true;
      a.importing = arg == QLatin1String("--import");
      // The kind and the file must both follow the action, and neither may start with "--":
      // "--import vcard" alone or "--import vcard --dry-run" is a mistake.
      if (i + 2 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) ||
          args[i + 2].startsWith(QLatin1String("--"))) {
        *error = arg + QStringLiteral(" needs a kind (vcard, icalendar, camt) and a file.");
        break;
      }
      // Kinds are matched without regard to case, so "VCard" finds "vcard".
      const QString kind = args[++i].toLower();
      for (const ExchangeKind& k : kExchangeKinds)
        if (kind == QLatin1String(k.name)) a.kind = &k;
      if (!a.kind) *error = QStringLiteral("unknown kind %1: vcard, icalendar or camt.").arg(kind);
      // The file is taken even when the kind is unknown, so the loop ends on the error with its
      // index past both values.
      a.file = args[++i];
    } else if (arg == QLatin1String("--class")) {
      value(&i, arg, &a.className);
    } else if (arg == QLatin1String("--type")) {
      value(&i, arg, &a.typeName);
    } else if (arg == QLatin1String("--dry-run")) {
      a.dryRun = true;
    } else if (arg == QLatin1String("--database")) {
      value(&i, arg, &a.tool.database);
    } else if (arg == QLatin1String("--app-folder")) {
      value(&i, arg, &a.tool.appFolder);
    } else if (arg == QLatin1String("--password-stdin")) {
      a.tool.passwordStdin = true;
    } else {
      *error = (arg.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option ")
                                                 : QStringLiteral("unexpected argument ")) +
               arg;
    }
  }
  if (!error->isEmpty()) return a;
  // These checks need the whole command line: they refuse an export of camt, the import-only
  // options with --export, and --class with any kind but camt.
  if (!a.importing && a.kind->exportKind == SearchKind::kAdHoc)
    *error = QStringLiteral("there is no export of kind %1.").arg(QLatin1String(a.kind->name));
  else if (!a.importing && (a.dryRun || !a.className.isEmpty() || !a.typeName.isEmpty()))
    *error = QStringLiteral("--dry-run, --class and --type go with --import.");
  else if (!a.className.isEmpty() && a.kind->import != ImportKind::TransactionsCamt)
    *error = QStringLiteral("--class goes with the kind camt.");
  return a;
}

int Export(Database& db, const ExchangeArguments& a, QTextStream& out, QTextStream& err) {
  // Contacts are exported in id order, and appointments by date and then id, so appointments on
  // the same date keep a fixed order.
  const char* const sql = a.kind->exportKind == SearchKind::kContacts ? "select con_id from Contacts order by con_id"
                                                                      : "select ag_id from Agenda order by ag_date, ag_id";
  QList<qint64> ids;
  // The lambda turns a failing id query into the same CardExportResult that ExportCards answers,
  // so a single check below reports both kinds of failure.
  const CardExportResult result = [&] {
    try {
      const RowSet rows = db.OpenRecords(QString::fromLatin1(sql));
      for (int r = 0; r < rows.Count(); ++r) ids << rows.At(r, 0).toLongLong();
    } catch (const DbError& e) {
      CardExportResult failed;
      failed.error = e.Message();
      return failed;
    }
    // The file name is made absolute against the current directory before it is passed on.
    return ExportCards(db, a.kind->exportKind, ids, QFileInfo(a.file).absoluteFilePath());
  }();
  if (!result.ok) {
    err << "vilmara: nothing was exported: " << result.error << "\n";
    return 1;
  }
  out << "The export file has been created: " << QDir::toNativeSeparators(a.file) << "\n"
      << "Written: " << result.written << "\n";
  if (result.skipped > 0) out << "Left out (no name or no date): " << result.skipped << "\n";
  return 0;
}

// The id of a list's entry by its text, as the import screen's list offers them; the first
// of the list when no name is given.
std::optional<qint64> TypeId(Database& db, ImportKind kind, const QString& name) {
  // ImportTypeQuery's rows are read as id in column 0 and text in column 1. The match trims both
  // sides and ignores case, so " Gift " finds "gift".
  const RowSet rows = db.OpenRecords(ImportTypeQuery(kind));
  for (int r = 0; r < rows.Count(); ++r)
    if (name.isEmpty() || rows.At(r, 1).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
      return rows.At(r, 0).toLongLong();
  // With no name given and an empty list, every kind but camt falls back to id 1. For camt there
  // is then no type, and the import is refused.
  if (name.isEmpty() && kind != ImportKind::TransactionsCamt) return 1;
  return std::nullopt;
}

int Import(Database& db, const ExchangeArguments& a, QTextStream& out, QTextStream& err) {
  ImportJob job{a.kind->import, QFileInfo(a.file).absoluteFilePath()};
  try {
    // --class is looked up in the TaxTypes list, and an unknown name stops the import before the
    // file is read.
    if (!a.className.isEmpty()) {
      const auto found = LookUpListValue(db, QStringLiteral("TaxTypes"), a.className);
      if (!found) {
        err << "vilmara: the class " << a.className << " is not in the list of classes.\n";
        return 1;
      }
      job.classId = *found;
    }
    const auto type = TypeId(db, job.kind, a.typeName);
    if (!type) {
      err << "vilmara: " << (a.typeName.isEmpty() ? QStringLiteral("there is no type to import into.")
                                                  : QStringLiteral("the type %1 is not in the list.").arg(a.typeName))
          << "\n";
      return 1;
    }
    ImportReading reading = ReadImportFile(db, job);
    for (const QString& note : reading.notes) out << "Note: " << note << "\n";
    if (!reading.Ok()) {
      err << "vilmara: the file is refused; nothing was imported:\n";
      for (const QString& e : reading.errors) err << "  " << e << "\n";
      return 1;
    }
    if (reading.records.isEmpty()) {
      err << "vilmara: the file holds nothing to import.\n";
      return 1;
    }
    // Every record that was read is marked, so the import takes all of them rather than a
    // selection.
    for (ImportRecord& r : reading.records) r.marked = true;
    // A dry run imports inside a transaction of its own and rolls it back: the counts are the
    // import's own, and nothing stays.
    Transaction dryRun(db);
    const ImportOutcome outcome = RunImport(db, job, reading, *type);
    if (!outcome.committed) {
      err << "vilmara: nothing was imported: " << outcome.error << "\n";
      return 1;
    }
    if (a.dryRun) out << "Dry run: nothing was written. The import would give:\n";
    for (const QString& note : outcome.notes) out << note << "\n";
    for (const QString& count : outcome.counts) out << count << "\n";
    // Only a real import commits, and it does so after all output is written. A dry run returns
    // with the transaction still uncommitted.
    if (!a.dryRun) dryRun.Commit();
  } catch (const DbError& e) {
    err << "vilmara: nothing was imported: " << e.Message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunExchangeCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // Only the presence of --import or --export is checked here; their values are checked by
  // ReadExchangeArguments.
  if (!arguments.contains(QStringLiteral("--import")) && !arguments.contains(QStringLiteral("--export"))) return -1;
  QString error;
  const ExchangeArguments a = ReadExchangeArguments(arguments, &error);
  if (!error.isEmpty()) {
    err << "vilmara: " << error << "\n";
    return 2;
  }
  const QString path = ToolDatabasePath(a.tool);
  if (!a.importing) {
    // An export only reads, as the other tools do: the window program may have the database open.
    auto db = OpenToolDatabase(path, err);
    if (!db || !ToolPasswordAccepted(*db, a.tool.passwordStdin, err)) return 1;
    return Export(*db, a, out, err);
  }
  // An import needs an existing database and never creates one.
  if (!QFileInfo::exists(path)) {
    err << "vilmara: Vilmara cannot find the database [" << QDir::toNativeSeparators(path) << "].\n";
    return 1;
  }
  // The window program holds the lock file beside its database while it runs; an import takes
  // it too, so neither writes while the other does.
  QLockFile lock(path + QStringLiteral(".lock"));
  // A stale time of 0 turns off the stale-lock check, and tryLock(0) does not wait. Only
  // LockFailedError, meaning another process holds the lock, refuses; any other lock error lets
  // the import go on.
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
    err << "vilmara: the database [" << QDir::toNativeSeparators(path)
        << "] is open in the Vilmara window; close Vilmara and import again.\n";
    return 1;
  }
  std::unique_ptr<Database> db;
  try {
    // Unlike the export, the import opens read-write. Any std::exception here is reported as a
    // damaged database. The lock lives in this scope, so it is held until the import returns.
    db = Database::Open(path, Database::Mode::ReadWrite, QStringLiteral("Settings"));
  } catch (const std::exception& e) {
    err << "vilmara: " << DamagedDatabaseMessage(QString::fromUtf8(e.what())) << "\n";
    return 1;
  }
  if (!ToolPasswordAccepted(*db, a.tool.passwordStdin, err)) return 1;
  return Import(*db, a, out, err);
}

}  // namespace vilmara
