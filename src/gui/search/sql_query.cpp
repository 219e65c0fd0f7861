/*
 * Lets the user type SQL and either run it as commands or show its rows as search results. Open
 * lays out any non-blank text it is given, so a statement sent from the results screen arrives
 * formatted. RunSearch first flattens the text to one line. Command text is split, confirmed, run
 * with a backups folder and a log path, and then a fixed list of tables is announced. Any other
 * text gets a read-only test run and, if that succeeds, is handed to the results screen as a
 * kAdHoc FoundRecords.
 */
#include "gui/search/sql_query.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/search/sql_commands.h"
#include "gui/framework/guard.h"
#include "gui/search/search_actions.h"

namespace vilmara {
namespace {

// The shared first line of both error messages; the database's own message follows it after a
// blank line.
const QString kErrors = QStringLiteral("This command contains errors and cannot be executed.");

}  // namespace

SqlQuery::SqlQuery(QWidget* parent) : Screen(QString::fromLatin1(screen::kSqlQuery), QStringLiteral("Search"), parent) {
  setWindowTitle(QStringLiteral("Advanced search"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* intro = new QLabel(QStringLiteral(
      "Vilmara stores all information in a relational database and by using SQL commands you can execute compex "
      "queries. This function is only for advanced users and for search actions that cannot be run in the normal "
      "search screens."), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("sql"));
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen."));
  auto* search = new QPushButton(QStringLiteral("&Search"), this);
  search->setObjectName(QStringLiteral("search"));
  search->setToolTip(QStringLiteral("Execute the command and show the list with results."));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  // Turned off on all three, so no button becomes the default for Enter.
  for (QPushButton* b : {back, search, help}) b->setAutoDefault(false);
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(search);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // The search runs inside RunGuarded, which covers errors raised outside the try block below.
  connect(search, &QPushButton::clicked, this, [this] { RunGuarded([this] { RunSearch(); }); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  resize(720, 480);
}

bool SqlQuery::Open() {
  // Blank opening text, as from the search menu, keeps what was typed before.
  if (!OpeningText().trimmed().isEmpty()) text_->setPlainText(LayOutSql(OpeningText()));
  return true;
}

void SqlQuery::RunSearch() {
  const QString sql = SqlOnOneLine(text_->toPlainText()).trimmed();
  // Empty or blank input does nothing.
  if (sql.isEmpty()) return;
  if (IsCommandText(sql)) {
    const QStringList commands = SplitCommands(sql);
    // Text that splits into no commands does nothing, and no confirmation is asked.
    if (commands.isEmpty()) return;
    if (!ShowMessage(kConfirmDestructive,
                     QStringLiteral("Are you sure you want to start this command? It cannot be undone.")))
      return;
    try {
      Database& db = CurrentDatabase();
      // The app folder's Backups, or beside the database when no app folder is set.
      const QString folder = Paths().appFolder.isEmpty() ? QFileInfo(db.Path()).absolutePath() : Paths().appFolder;
      RunCommands(db, commands, QDir(folder).filePath(QStringLiteral("Backups")), Paths().logPath);
    } catch (const DbError& e) {
      ShowMessage(kProblem, kErrors + QStringLiteral("\r\n\r\n") + e.Message());
      return;
    }
    // Any list may show what the commands changed.
    for (const char* table : {"Library", "Contacts", "Agenda", "Notes", "Communication", "Roster", "Actions",
                              "Lending", "Tax", "Family", "Postit", "Pics"})
      DataEvents::Instance().Announce(QLatin1String(table), 0);
    ShowMessage(kMessage, QStringLiteral("The command has been executed."));
    return;
  }
  // A test run prepares the statement only; the results list reads it.
  const ReadOnlyResult test = RunReadOnlyStatement(CurrentDatabase().Path(), sql, true);
  if (!test.Ok()) {
    ShowMessage(kProblem, kErrors + QStringLiteral("\r\n\r\n") + test.message);
    return;
  }
  FoundRecords found;
  // kAdHoc makes the results screen run the statement once, read-only, and keep Detail disabled.
  found.kind = SearchKind::kAdHoc;
  found.statement = sql;
  found.title = QStringLiteral("Advanced search");
  OpenSearchResults(found);
}

}  // namespace vilmara
