/*
 * Shows the records a search found, or the rows of a typed statement, in the list screen's grid.
 * Open takes a waiting hand-over only when its opening text starts with "*". It fills the grid
 * through ListScreen::Open and, for a bulk action, asks once and runs it. FillGrid runs the search
 * statement with its columns and bound values; for kAdHoc it runs the statement once through the
 * read-only runner and keeps the rows. Detail opens the record screen that OpeningFor names, and
 * the Filled handler keeps it disabled for typed statements.
 */
#include "gui/search/search_results.h"

#include <QLocale>
#include <QPushButton>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/search/search_statement.h"
#include "core/search/sql_commands.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "gui/search/search_actions.h"

namespace vilmara {
namespace {

// The record screen of a kind and the mode it is opened in from the list.
struct Opening {
  const char* screen;
  const char* mode;
  const char* parameter;
};

// Library, contacts, special days and notes open in mode "V"; the other kinds open their edit
// screens in mode "U" with parameter "0". kAdHoc gets null pointers, which Detail takes to mean
// there is no record screen.
Opening OpeningFor(SearchKind kind) {
  switch (kind) {
    case SearchKind::kLibrary: return {screen::kLibrary, "V", ""};
    case SearchKind::kContacts:
    case SearchKind::kSpecialDays: return {screen::kContacts, "V", ""};
    case SearchKind::kNotes: return {screen::kNotes, "V", ""};
    case SearchKind::kAgenda: return {screen::kAgendaEdit, "U", "0"};
    case SearchKind::kCommunication: return {screen::kCommEdit, "U", "0"};
    case SearchKind::kRoster: return {screen::kRosterEdit, "U", "0"};
    case SearchKind::kActions: return {screen::kActionEdit, "U", "0"};
    case SearchKind::kLending: return {screen::kLendEdit, "U", "0"};
    case SearchKind::kTax: return {screen::kTaxEdit, "U", "0"};
    case SearchKind::kAdHoc: break;
  }
  return {nullptr, nullptr, nullptr};
}

// Uses the singular wording only for exactly one record; any other count is formatted by the
// default locale, so 1234 can show with a group separator.
QString FoundCountLine(int count) {
  if (count == 1) return QStringLiteral("The search found 1 record; it is listed in the window behind this message.");
  return QStringLiteral("The search found %1 records; they are listed in the window behind this message.")
      .arg(QLocale().toString(count));
}

}  // namespace

SearchResults::SearchResults(QWidget* parent)
    : ListScreen(QString::fromLatin1(screen::kSearchResults), QStringLiteral("Search"), parent) {
  SetTitle(QStringLiteral("Based on your search critera the following results were found. You can view and edit the "
                          "detail of each record by selecting that record and clicking on <Detail>. Or click on a "
                          "column header to sort the list on that column."));
  detail_ = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a line and view its details."), true);
  detail_->setObjectName(QStringLiteral("detail"));
  auto* title = AddButton(QStringLiteral("&Title"), QStringLiteral("Specify the title of this list."));
  title->setObjectName(QStringLiteral("title"));
  auto* advanced = AddButton(QStringLiteral("Advanced search ..."),
                             QStringLiteral("Show the statement of this search on the SQL screen."));
  advanced->setObjectName(QStringLiteral("advanced"));
  AddStandardButtons();
  // The back button comes from AddStandardButtons and is looked up by name; if none is found, no
  // tooltip is set.
  if (auto* back = findChild<QPushButton*>(QStringLiteral("back")))
    back->setToolTip(QStringLiteral("Back to the screen with search criteria. You can then amend your criteria and "
                                    "search again."));
  connect(detail_, &QPushButton::clicked, this, [this] { Detail(); });
  connect(Grid(), &GridList::OpenRequested, this, [this] { Detail(); });
  connect(title, &QPushButton::clicked, this, [this] { AskTitle(); });
  // A search's bound values are written into its statement before it goes to the SQL screen; a
  // typed statement goes on as typed.
  connect(advanced, &QPushButton::clicked, this, [this] {
    const QString sql = found_.kind == SearchKind::kAdHoc ? found_.statement
                                                          : StatementWithValues(found_.statement, found_.values);
    OpenScreen(screen::kSqlQuery, sql);
  });
  // Filled carries the row count; Detail is enabled only with at least one row and a kind that has
  // a record screen.
  connect(Grid(), &GridList::Filled, this,
          [this](int rows) { detail_->setEnabled(rows > 0 && found_.kind != SearchKind::kAdHoc); });
  resize(900, 560);
}

bool SearchResults::Open() {
  // Only an opening text starting with "*", as OpenSearchResults sends, can replace the current
  // list; any other opening keeps the list and its title.
  const bool fresh = OpeningText().startsWith(QLatin1Char('*'));
  if (fresh && HasPendingResults()) {
    found_ = TakePendingResults();
    // A new hand-over drops the user's title and makes a typed statement run again.
    userTitle_.clear();
    adHocFilled_ = false;
  }
  // Clearing the text means a later activation is not taken for a fresh one.
  SetOpeningText(QString());
  // With no statement at all, Open returns false before filling anything.
  if (found_.statement.isEmpty()) return false;
  ListScreen::Open();
  // Only a fresh opening whose action is not kList goes on to the action.
  if (!fresh || found_.action == FoundAction::kList) return true;
  // The action runs once: a later activation only shows the list.
  const bool done = CarryOutAction();
  // Set to kList before the outcome is checked, so a refused or failed action is never asked
  // again.
  found_.action = FoundAction::kList;
  if (!done) return true;
  // Once an action has been carried out, the criteria screen and this list are both hidden and
  // Open returns false; otherwise the list stays shown.
  if (Screen* criteria = LoadedScreen(QString::fromLatin1(screen::kSearch))) criteria->hide();
  hide();
  return false;
}

// Takes the user's title first, then the hand-over's title, then "Advanced search".
QString SearchResults::CaptionBase() const {
  if (!userTitle_.isEmpty()) return userTitle_;
  return found_.title.isEmpty() ? QStringLiteral("Advanced search") : found_.title;
}

void SearchResults::FillGrid() {
  if (found_.kind != SearchKind::kAdHoc) {
    // FillList takes the columns as one ';'-joined string, e.g. "Title;Author".
    Grid()->FillList(found_.statement, found_.columns.join(QLatin1Char(';')), found_.values);
    return;
  }
  // A typed statement runs once, through the read-only guard, on a connection of its own.
  if (!adHocFilled_) {
    constexpr int kMostRows = 200000;
    // false here runs the statement for its rows, where the SQL screen's test run passes true; the
    // rows are capped at kMostRows.
    ReadOnlyResult result = RunReadOnlyStatement(CurrentDatabase().Path(), found_.statement, false, kMostRows);
    // A refusal is raised as a DbError, the same type other database failures use.
    if (!result.Ok()) throw DbError(0, result.message);
    if (result.truncated)
      ShowMessage(kNote, QStringLiteral("The statement gives more than %f rows; the list shows the first of them."),
                  QLocale().toString(kMostRows));
    // The rows are moved into the model and kept; adHocFilled_ then stops later fills from running
    // the statement again.
    Grid()->Model()->SetRows(std::move(result.rows));
    Grid()->SetupColumns(QString());
    adHocFilled_ = true;
  }
  // Emitted on every fill, including those that reuse the kept rows, so the Detail button is
  // updated each time.
  emit Grid()->Filled(Grid()->RowCount());
}

void SearchResults::Detail() {
  const Opening opening = OpeningFor(found_.kind);
  // Does nothing for kAdHoc or an empty grid.
  if (!opening.screen || Grid()->RowCount() == 0) return;
  Grid()->OpenFromList(QLatin1String(opening.mode), QLatin1String(opening.screen), QLatin1String(opening.parameter));
}

void SearchResults::AskTitle() {
  QString title;
  // Cancel, or a title that is blank after trimming, keeps the current title.
  if (!CurrentDialogs().InputText(QStringLiteral("Title"), QStringLiteral("What is the title of this list?"), &title))
    return;
  if (title.trimmed().isEmpty()) return;
  userTitle_ = title.trimmed();
  // Refreshes the caption at once with the row count in brackets, e.g. "Members (12)".
  setWindowTitle(CaptionBase() + QStringLiteral(" (%1)").arg(Grid()->RowCount()));
}

bool SearchResults::CarryOutAction() {
  // An empty list runs no action; Open then keeps the list shown.
  if (Grid()->RowCount() == 0) return false;
  QString question;
  switch (found_.action) {
    case FoundAction::kMailing:
      question = QStringLiteral("Do you want to generate the mailing for these contacts?");
      break;
    case FoundAction::kDelete:
      question = QStringLiteral("Do you want to delete the selected records?\r\n\r\nNOTE: this action cannot be undone. "
                                "Please check the information carefully and make a backup first!");
      break;
    case FoundAction::kExchangeExport:
      question = QStringLiteral("Do you want to export the selected information to an exchange file?");
      break;
    case FoundAction::kMailClientExport:
      question = found_.kind == SearchKind::kContacts
                     ? QStringLiteral("Do you want to export the selected information to a vCard file?")
                     : QStringLiteral("Do you want to export the selected information to an iCalendar file?");
      break;
    case FoundAction::kListExport:
      question = QStringLiteral("Do you want to export the selected information to the export file?");
      break;
    case FoundAction::kList:
      return false;
  }
  // A Yes that deletes or makes a letter for every contact found has No as the default.
  const bool destructive = found_.action == FoundAction::kDelete || found_.action == FoundAction::kMailing;
  // From the letter and envelope screen the mailing was asked for already.
  const Screen* letters = LoadedScreen(QString::fromLatin1(screen::kEnvelop));
  // The question is skipped only for a mailing while the letter and envelope screen is visible.
  const bool asked = found_.action == FoundAction::kMailing && letters && letters->isVisible();
  FoundRecords handed = found_;
  // The mailing and the exchange get every column of the view; the list export writes the
  // list as it is shown. Every action gets the found records' numbers, once each, in order.
  handed.ids = FoundIds(CurrentDatabase(), found_);
  if (!asked) {
    // A Yes that deletes or writes letters acts on what the user can see: the list is shown
    // behind the question, which says how many it holds. No leaves the list open.
    if (destructive) {
      // showNormal and raise bring the list forward so it stands behind the question.
      showNormal();
      raise();
      // With 3 records found, the question opens "The search found 3 records; they are listed
      // ...", then a blank line, then the action's question.
      question = FoundCountLine(static_cast<int>(handed.ids.size())) + QStringLiteral("\r\n\r\n") + question;
    }
    // No returns false, which leaves the list open.
    if (!ShowMessage(destructive ? kConfirmDestructive : kConfirm, question)) return false;
  }
  // List export and delete keep the statement as listed; the other actions get ActionStatement of
  // it, which the comment above ties to every column of the view.
  if (found_.action != FoundAction::kListExport && found_.action != FoundAction::kDelete)
    handed.statement = ActionStatement(found_.statement);
  // The registered action's result decides whether Open hides the screens.
  return RunFoundAction(handed);
}

}  // namespace vilmara
