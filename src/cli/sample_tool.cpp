/*
 * Implements the sample tools. --sample-database writes a new database with a sample parish,
 * --sample-member-file writes a made-up member file, and PrepareDemo readies the demo's own app
 * folder. Both Run functions read their options with Option. They answer -1 when their main option
 * is absent, 2 for wrong values, and 1 when the file already exists or cannot be written.
 * PrepareDemo points the user settings at a file in the demo folder, and it creates the demo
 * database only at the default path and only when none is there.
 */
#include "cli/sample_tool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/sample/member_file.h"
#include "core/sample/sample_parish.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// The value after `name` or after "name=". `found` tells whether the option was given at all.
QString Option(const QStringList& args, const QString& name, bool* found) {
  *found = false;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == name) {
      *found = true;
      // A following "--option" is not taken as the value, so "--sample-database --size large"
      // counts as given with an empty value, which the callers refuse.
      return i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")) ? args[i + 1] : QString();
    }
    if (args[i].startsWith(name + QLatin1Char('='))) {
      *found = true;
      return args[i].mid(name.size() + 1);
    }
  }
  return {};
}

}  // namespace

bool DemoRequested(const QStringList& arguments) { return arguments.mid(1).contains(QStringLiteral("--demo")); }

int RunSampleDatabaseTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool wantsFile = false;
  bool wantsSize = false;
  bool wantsFolder = false;
  const QString file = Option(arguments, QStringLiteral("--sample-database"), &wantsFile);
  const QString sizeText = Option(arguments, QStringLiteral("--size"), &wantsSize);
  // Only whether --app-folder was given matters here, for the --demo check below.
  Option(arguments, QStringLiteral("--app-folder"), &wantsFolder);

  if (DemoRequested(arguments)) {
    if (wantsFile || wantsFolder) {
      err << "vilmara: --demo opens a demo database in a folder of its own; it cannot be combined with "
          << (wantsFile ? "--sample-database" : "--app-folder") << ".\n";
      return 2;
    }
    // --demo on its own is not this tool's to run, so -1 leaves it to other handlers.
    return -1;
  }
  if (!wantsFile) {
    // --size without --sample-database is refused rather than ignored.
    if (!wantsSize) return -1;
    err << "vilmara: --size goes with --sample-database FILE.\n";
    return 2;
  }
  if (file.isEmpty()) {
    err << "vilmara: --sample-database needs the name of the file to create.\n";
    return 2;
  }
  SampleOptions options;
  if (wantsSize) {
    const auto size = ParseSampleSize(sizeText);
    if (!size) {
      err << "vilmara: --size must be demo or large, not \"" << sizeText << "\".\n";
      return 2;
    }
    options.size = *size;
  }
  // The file is checked after all the options, so a mistake in the arguments answers 2 even when
  // the file exists.
  if (QFileInfo::exists(file)) {
    err << "vilmara: the file " << file << " already exists; it was left as it is.\n";
    return 1;
  }
  options.baseDate = Today();
  QElapsedTimer timer;
  timer.start();
  try {
    CreateSampleDatabase(file, options);
  } catch (const std::exception& e) {
    err << "vilmara: the sample database " << file << " could not be written: " << e.what() << "\n";
    return 1;
  }
  out << "Wrote a " << (options.size == SampleSize::Large ? "large" : "demo") << " sample parish to " << file << " in "
      << QString::number(static_cast<double>(timer.elapsed()) / 1000.0, 'f', 1) << " s.\n";
  return 0;
}

int RunSampleMemberFileTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool wantsFile = false;
  const QString file = Option(arguments, QStringLiteral("--sample-member-file"), &wantsFile);
  if (!wantsFile) return -1;
  if (file.isEmpty()) {
    err << "vilmara: --sample-member-file needs the name of the file to create.\n";
    return 2;
  }
  bool wantsLayout = false;
  bool wantsHouseholds = false;
  const QString layoutText = Option(arguments, QStringLiteral("--layout"), &wantsLayout).toLower();
  const QString householdsText = Option(arguments, QStringLiteral("--households"), &wantsHouseholds);
  MemberFileLayout layout = MemberFileLayout::Oyl;
  // The layout is matched without regard to case, and oyl is the default. A given --layout with
  // any other text, an empty one included, is refused.
  if (layoutText == QLatin1String("tarsin")) layout = MemberFileLayout::Tarsin;
  else if (layoutText == QLatin1String("contacts")) layout = MemberFileLayout::ContactsCsv;
  else if (wantsLayout && layoutText != QLatin1String("oyl")) {
    err << "vilmara: --layout must be oyl, tarsin or contacts, not \"" << layoutText << "\".\n";
    return 2;
  }
  MemberFileOptions options;
  options.baseDate = Today();
  if (wantsHouseholds) {
    bool ok = false;
    options.households = householdsText.toInt(&ok);
    // The range 1 to 100000 is checked only when --households is given; otherwise the value from
    // MemberFileOptions stays.
    if (!ok || options.households < 1 || options.households > 100000) {
      err << "vilmara: --households must be a number from 1 to 100000.\n";
      return 2;
    }
  }
  if (QFileInfo::exists(file)) {
    err << "vilmara: the file " << file << " already exists; it was left as it is.\n";
    return 1;
  }
  QString error;
  MemberFileSummary summary;
  if (!WriteMemberFile(file, layout, options, &error, &summary)) {
    err << "vilmara: the member file " << file << " could not be written: " << error << "\n";
    return 1;
  }
  // options.households is printed as it is set, which is the default when --households was not
  // given.
  out << "Wrote " << summary.lines << " lines of " << options.households << " households to " << file << ".\n";
  return 0;
}

// The path is built on the generic data location and cleaned. It ends with a slash so that file
// names can be appended directly, as PrepareDemo does.
QString DemoAppFolder() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Vilmara Demo")) +
         QLatin1Char('/');
}

QString PrepareDemo() {
  const QString folder = DemoAppFolder();
  // The folder is made first, so the settings file and the database can be written into it.
  QDir().mkpath(folder);
  SetUserSettingsFile(folder + QStringLiteral("user-settings.ini"));
  const AppPaths paths = ResolvePaths(folder);
  // Only the default database path is filled. When the paths point elsewhere, or the file is
  // already there, nothing is created.
  if (paths.databaseIsDefault && !QFileInfo::exists(paths.databasePath)) {
    SampleOptions options;
    options.baseDate = Today();
    options.picturesFolder = paths.picturesFolder;
    try {
      CreateSampleDatabase(paths.databasePath, options);
    } catch (const DbError&) {
      // A demo started at the same moment finished its file first: this one opens that.
      if (!QFileInfo::exists(paths.databasePath)) throw;
    }
  }
  return folder;
}

}  // namespace vilmara
