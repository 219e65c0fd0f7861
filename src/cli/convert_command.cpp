/*
 * Runs the --convert-old tool: it takes the next two arguments that do not start with "--" as the
 * old and the new file and hands them to ConvertOldDatabase. The ConversionOptions carry the
 * pictures folder of the app folder chosen from --app-folder. They also carry an accept callback,
 * which opens the converted file read-only and checks its password as the other tools do. The
 * report's lines go to `out`, and on a ConversionError any report that has tables is printed
 * before the message.
 */
#include "cli/convert_command.h"

#include "cli/tool_password.h"
#include "core/base/app_paths.h"
#include "core/db/database.h"
#include "core/exchange/old_database.h"

namespace vilmara {

int RunConvertCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString option = QStringLiteral("--convert-old");
  int at = -1;
  QStringList files;
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == option) {
      at = i;
      // At most two file names are taken, and an option ends them early, so "--convert-old OLD
      // --password-stdin" gives one file and reaches the usage message below.
      for (int j = i + 1; j < arguments.size() && files.size() < 2 && !arguments[j].startsWith(QLatin1String("--")); ++j)
        files << arguments[j];
      break;
    }
  }
  if (at < 0) return -1;
  if (files.size() < 2 || files[0].isEmpty() || files[1].isEmpty()) {
    err << "vilmara: --convert-old needs the old database and the name of the new one:\n"
        << "  vilmara --convert-old OLD.dat NEW.dat\n";
    return 2;
  }
  const bool fromStdin = arguments.mid(1).contains(QStringLiteral("--password-stdin"));
  QString appFolder;
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--app-folder") && i + 1 < arguments.size()) appFolder = arguments[i + 1];
    // The "=" form: mid(13) skips the 13 characters of "--app-folder=". When --app-folder is given
    // more than once, the last one wins.
    if (arguments[i].startsWith(QLatin1String("--app-folder="))) appFolder = arguments[i].mid(13);
  }

  ConversionOptions options;
  // The picture counter is raised above the pictures of the app folder the new file is for.
  options.picturesFolder = ResolvePaths(ChooseAppFolder(appFolder)).picturesFolder;
  // The callback captures fromStdin and err by reference, so it must not outlive this call. A
  // DbError while opening or checking is printed and counts as a refusal.
  options.accept = [&](const QString& converted) {
    try {
      auto db = Database::Open(converted, Database::Mode::ReadOnly, QStringLiteral("Settings"));
      const bool accepted = ToolPasswordAccepted(*db, fromStdin, err);
      db->Close();
      return accepted;
    } catch (const DbError& e) {
      err << "vilmara: " << e.Message() << "\n";
      return false;
    }
  };
  try {
    const ConversionReport report = ConvertOldDatabase(files[0], files[1], options);
    for (const QString& line : report.Lines()) out << line << "\n";
    return 0;
  } catch (const ConversionError& e) {
    // A report without tables has nothing useful to show, so only the message is printed.
    if (!e.Report().tables.empty())
      for (const QString& line : e.Report().Lines()) out << line << "\n";
    err << "vilmara: " << e.Message() << "\n";
    return 1;
  }
}

}  // namespace vilmara
