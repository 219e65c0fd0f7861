/*
 * Shows and edits the user's settings on three tabs: a settings form, the editable lists of
 * values, and the free field captions. Load fills every tab from Settings(). Back validates the
 * form, stores it and offers a restart. The lists tab shows one table at a time in a grid. A
 * changed line is marked through kEditedRole on its id cell and written when the current row moves
 * away, another list is chosen, a line is added or the screen is left; a failed write keeps the
 * cursor on that line. The flags filling_ and moving_ silence the grid handlers while the code
 * itself changes cells or the current row.
 */
#include "gui/mainwindow/setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/filecontrol/auto_backup.h"
#include "core/exchange/list_export.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/error_report.h"
#include "core/records/lists_of_values.h"
#include "core/records/money.h"
#include "core/db/schema.h"
#include "core/records/settings.h"
#include "core/records/settings_form.h"
#include "gui/mainwindow/app_control.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {

// The editor of a grid cell: a line edit limited like its column, and remembered, so that Back
// or New can end an edit that is still open.
class ListGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Maximum length of a description typed in any list. It is 50 until BuildListsTab sets it from
  // the LibraryTypes column, and that one value then applies to every list.
  int descriptionLimit = 50;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Only the description column is limited; the sort, tax and rate cells take any length here
    // and are checked when the line is stored.
    if (index.column() == 1) editor->setMaxLength(descriptionLimit);
    // Remembered so that EndEdit and DropEdit can reach the open editor. The member is mutable
    // because createEditor is const.
    editor_ = editor;
    return editor;
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // The pointer is cleared only when the remembered editor is the one being destroyed, so
    // destroying an older editor does not make the delegate forget a newer one.
    if (editor_ == editor) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  // Takes over what is typed in an open editor and closes it.
  void EndEdit() {
    if (!editor_) return;
    QWidget* editor = editor_;
    editor_ = nullptr;
    // commitData goes first, so the grid item takes the typed text, raises itemChanged and marks
    // the line edited before the editor closes.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  // Closes an open editor and drops what was typed in it.
  void DropEdit() {
    if (!editor_) return;
    QWidget* editor = editor_;
    editor_ = nullptr;
    // RevertModelCache without commitData discards the typed text, so the line keeps its earlier
    // value and its edited mark.
    emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }

 private:
  // The QPointer turns null if the editor widget is deleted elsewhere, so EndEdit and DropEdit
  // find nothing rather than a deleted widget.
  mutable QPointer<QWidget> editor_;
};

namespace {

// A flag on the id cell of a line, set while the line has changes not yet stored; it is kept apart
// from the text the cell shows.
constexpr int kEditedRole = Qt::UserRole + 1;

const QString kInUse = QStringLiteral(
    "It is not possible to delete this item, because it is in use in your data.\r\n\r\nPlease amend this data first.");
const QString kRestart = QStringLiteral(
    "Any changes in the settings will only take effect when Vilmara has been restarted.\r\n"
    "Vilmara can do this automatically, but all open windows will be closed. Do you want to do this now?\r\n\r\n"
    "Can Vilmara restart now?");

// The toolbar window comes later; until then its name is all the settings screen needs.
void CloseToolbarWindow() {
  // Closes by object name and only windows that are visible, so no toolbar class is needed here.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("toolbar") && w->isVisible()) w->close();
}

void OpenToolbarWindow() {
  // When the toolbar is not registered, nothing opens and nothing is reported.
  if (IsScreenRegistered(screen::kToolbar)) OpenScreen(screen::kToolbar);
}

// A grid cell; the numbers stand to the right.
QTableWidgetItem* Cell(int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Columns 2 and up, the sort and the tax columns, are right-aligned; the id and description
  // columns keep the default alignment.
  if (column >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

Setup::Setup(QWidget* parent) : Screen(QStringLiteral("setup"), QStringLiteral("Settings"), parent) {
  setWindowTitle(QStringLiteral("My Settings"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  auto* title = new QLabel(
      QStringLiteral("You can edit your preferences, settings, and the various lists of values. In addition, you "
                     "can define your own fields."),
      this);
  title->setWordWrap(true);
  layout->addWidget(title);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->addTab(BuildSettingsTab(), QStringLiteral("Settings"));
  tabs_->addTab(BuildListsTab(), QStringLiteral("Lists of values"));
  tabs_->addTab(BuildFreeFieldsTab(), QStringLiteral("Free fields"));
  layout->addWidget(tabs_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(6);
  auto button = [this, buttons](const QString& name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* add = button(QStringLiteral("new"), QStringLiteral("&New"), QStringLiteral("Add a new line to this list of values."));
  QPushButton* remove = button(QStringLiteral("delete"), QStringLiteral("&Delete"),
                               QStringLiteral("Select a line in the lists of values and delete it."));
  buttons->addStretch(1);
  QPushButton* exportIt = button(QStringLiteral("export"), QStringLiteral("E&xport"), QStringLiteral("Export this list to a file."));
  QPushButton* printIt = button(QStringLiteral("print"), QStringLiteral("&Print"), QStringLiteral("Print this list."));
  QPushButton* help = button(QStringLiteral("help"), QStringLiteral("&Help"), QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("back"), QStringLiteral("&Back"), QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);
  // These four act on the grid only and are shown just on the lists tab.
  listButtons_ = {add, remove, exportIt, printIt};

  connect(add, &QPushButton::clicked, this, &Setup::NewLine);
  connect(remove, &QPushButton::clicked, this, &Setup::DeleteLine);
  connect(exportIt, &QPushButton::clicked, this, [this] { ExportLines(); });
  // Printing is an export of kind "prt", with the same rows and columns as a file export.
  connect(printIt, &QPushButton::clicked, this, [this] { ExportLines(QStringLiteral("prt")); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Setup::Back);
  connect(tabs_, &QTabWidget::currentChanged, this, &Setup::TabChanged);
  // currentChanged fires only on a change, so the first tab's button state is set by hand; without
  // this call the list buttons would show on the settings tab.
  TabChanged(0);
  resize(760, 560);
}

QWidget* Setup::BuildSettingsTab() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);
  // Each group is a form of its own; the fields are read and stored with the settings form
  // (Load and Back), not bound to a row.
  auto group = [page](const QString& title) { return new QGroupBox(title, page); };

  QGroupBox* myData = group(QStringLiteral("My Data"));
  FormBuilder data(myData, {});
  name_ = data.Text(QStringLiteral("name"), QStringLiteral("My &name"));
  name_->setMaxLength(UserNameLimit());
  address_ = data.Lines(QStringLiteral("address"), QStringLiteral("&Address"), 4);
  auto* password = new QPushButton(QStringLiteral("&Password"), myData);
  password->setObjectName(QStringLiteral("password"));
  password->setToolTip(QStringLiteral("Protect access to Vilmara with a password."));
  password->setAutoDefault(false);
  // The opening text "*" puts the password screen into set mode rather than the check made at
  // start-up.
  connect(password, &QPushButton::clicked, this, [] { OpenScreen(screen::kPassword, QStringLiteral("*"), true); });
  data.AddRow(QString(), password);

  QGroupBox* other = group(QStringLiteral("Settings"));
  FormBuilder shows(other, {});
  showTips_ = shows.Check(QStringLiteral("show_tips"), QStringLiteral("Show tips at startup"));
  showToolbar_ = shows.Check(QStringLiteral("show_toolbar"), QStringLiteral("Show the taskbar"));
  // The toolbar window comes later: say so rather than let the tick do nothing.
  connect(showToolbar_, &QCheckBox::clicked, this, [](bool on) {
    // The check uses the literal name "toolbar", and only ticking, not unticking, shows the
    // message.
    if (on && !IsScreenRegistered(QStringLiteral("toolbar")))
      ShowMessage(kMessage, QStringLiteral("This part of Vilmara is not available yet."));
  });

  // A per-user switch, stored as soon as it is ticked.
  QCheckBox* autoBackup = shows.Check(QStringLiteral("automatic_backup"),
                                      QStringLiteral("Make a backup when Vilmara closes after changes"));
  autoBackup->setToolTip(QStringLiteral("The last ten backups, and one of every month for a year, are kept in the "
                                        "folder Backups of the app folder."));
  // Set before the connection below, so the initial state is not written back. The switch is kept
  // outside the settings form: it is stored on each toggle, whatever Back later validates or
  // refuses.
  autoBackup->setChecked(AutomaticBackupsOn());
  connect(autoBackup, &QCheckBox::toggled, this, [](bool on) { SetAutomaticBackupsOn(on); });

  QGroupBox* days = group(QStringLiteral("Special days"));
  FormBuilder remind(days, {});
  // The words after a field, in its row.
  auto after = [](FormBuilder& form, const QString& text, bool hint = false) {
    auto* label = new QLabel(text, form.Area());
    // Hint texts are drawn disabled, greyed, to set them apart from units such as "days ahead".
    label->setEnabled(!hint);
    form.AddToRow(label);
  };
  birthdays_ = remind.ShortText(QStringLiteral("birthdays"), QStringLiteral("Remind me of &birthdays as of"), 7);
  after(remind, QStringLiteral("year (age)"));
  deceased_ = remind.ShortText(QStringLiteral("deceased"), QStringLiteral("Remind me of &deceased until"), 7);
  after(remind, QStringLiteral("year after death"));
  anniversaries_ =
      remind.ShortText(QStringLiteral("anniversaries"), QStringLiteral("Remind me of these a&nniversaries"), 20);
  after(remind, QStringLiteral("(enter: year, year, etc)"), true);
  daysAhead_ = remind.ShortText(QStringLiteral("days_ahead"), QStringLiteral("Remind me of &special days"), 7);
  after(remind, QStringLiteral("days ahead"));

  QGroupBox* agenda = group(QStringLiteral("Agenda and schedules"));
  FormBuilder plan(agenda, {});
  dayFrom_ = plan.ShortText(QStringLiteral("day_from"), QStringLiteral("My &working day is from"), 7);
  // Beside places the next field in the same row as the previous one, so the working day reads
  // from, to and interval on one line.
  dayTo_ = plan.Beside().ShortText(QStringLiteral("day_to"), QStringLiteral("&to"), 7);
  interval_ = plan.Beside().ShortText(QStringLiteral("interval"), QStringLiteral("&interval (min)"), 7);
  monthsAhead_ = plan.ShortText(QStringLiteral("months_ahead"), QStringLiteral("I &plan my schedule"), 7);
  after(plan, QStringLiteral("months ahead"));

  grid->addWidget(myData, 0, 0);
  grid->addWidget(other, 0, 1);
  grid->addWidget(days, 1, 0, 1, 2);
  grid->addWidget(agenda, 2, 0, 1, 2);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* Setup::BuildListsTab() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  box->setSpacing(8);
  auto* text = new QLabel(
      QStringLiteral("Most screens in Vilmara use lists of values to facilitate consistent data-entry. You can "
                     "customize these lists of values here. The order column determines to sort order in the lists. "
                     "If you do not enter an order, the lists will be sorted on the description column."),
      page);
  text->setWordWrap(true);
  box->addWidget(text);

  auto* choiceRow = new QWidget(page);
  FormBuilder choose(choiceRow, {});
  listChoice_ = choose.FixedChoice(QStringLiteral("lists"), QStringLiteral("&Which list do you want to edit?"),
                                   EditableListChoices());
  // All entries, separators included, fit in the open list without scrolling.
  listChoice_->setMaxVisibleItems(EditableLists().size());
  box->addWidget(choiceRow);

  grid_ = new QTableWidget(page);
  grid_->setObjectName(QStringLiteral("list_grid"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets typing on a selected cell start an edit directly, which creates an editor
  // through the delegate.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 10);
  grid_->setAlternatingRowColors(true);
  delegate_ = new ListGridDelegate(grid_);
  // One limit for every list, taken from the description column of the LibraryTypes table.
  delegate_->descriptionLimit = ColumnLimit(QStringLiteral("LibraryTypes"), QStringLiteral("type_val"));
  grid_->setItemDelegate(delegate_);
  box->addWidget(grid_, 1);

  connect(listChoice_, &QComboBox::currentIndexChanged, this, &Setup::ChooseList);
  // Any change to a cell marks its line, unless filling_ is set; see LineEdited.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { LineEdited(item->row()); });
  connect(grid_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) { CurrentLineChanged(row, previousRow); });
  return page;
}

QWidget* Setup::BuildFreeFieldsTab() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(10, 10, 10, 10);
  box->setSpacing(10);
  auto* text = new QLabel(
      QStringLiteral("Vilmara features free used-defined fields in most of the screens. You can define these fields "
                     "here."),
      page);
  text->setWordWrap(true);
  box->addWidget(text);

  const struct {
    const char* caption;
    int first;
    int count;
    int row;
    int column;
  } frames[] = {{"Library", 0, 4, 0, 0},       {"Contacts", 4, 3, 0, 1}, {"Appointments", 7, 2, 1, 0},
                {"Schedule", 9, 2, 1, 1},      {"Financial", 11, 2, 2, 0}};
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);
  for (const auto& frame : frames) {
    auto* group = new QGroupBox(QString::fromLatin1(frame.caption), page);
    FormBuilder form(group, {});
    for (int i = 0; i < frame.count; ++i) {
      QLineEdit* field = form.ShortText(QStringLiteral("free_field%1").arg(frame.first + i + 1),
                                        QStringLiteral("Field %1").arg(i + 1), 15);
      // The display width of 15 characters and the typing limit match.
      field->setMaxLength(15);
      freeFields_ << field;
    }
    grid->addWidget(group, frame.row, frame.column);
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  box->addLayout(grid);
  box->addStretch(1);
  return page;
}

bool Setup::Open() {
  // Loading only while the screen is hidden lets a reopening of the visible screen, for example to
  // switch tabs, keep what was typed and not yet stored.
  if (!isVisible()) Load();
  const auto opening = SetupOpening::Parse(OpeningText());
  if (!opening) return true;  // an opening of no tab leaves the screen as it stands
  // A tab number beyond the last tab is ignored and the current tab stays.
  if (opening->tab < tabs_->count()) tabs_->setCurrentIndex(opening->tab);
  // Changing the index runs ChooseList, which can refuse the change if an edited line cannot be
  // stored. Every list is compared, so the last match wins.
  for (int i = 0; i < EditableLists().size() && !opening->list.isEmpty(); ++i)
    if (EditableLists()[i].table == opening->list) listChoice_->setCurrentIndex(i);
  return true;
}

void Setup::Load() {
  // With chosen_ at -1, ChooseList does not try to finish edits of the grid being replaced. Going
  // through index -1, which ChooseList ignores, makes the change to 0 fire even if 0 was already
  // current, so the grid is always refilled.
  chosen_ = -1;
  listChoice_->setCurrentIndex(-1);
  listChoice_->setCurrentIndex(0);  // fills the grid with the first list
  tabs_->setCurrentIndex(0);
  const SettingsForm form = ReadSettingsForm(Settings());
  name_->setText(form.name);
  address_->setPlainText(form.address);
  birthdays_->setText(form.birthdaysFrom);
  deceased_->setText(form.deceasedUntil);
  anniversaries_->setText(form.anniversaries);
  daysAhead_->setText(form.daysAhead);
  dayFrom_->setText(form.dayFrom);
  dayTo_->setText(form.dayTo);
  interval_->setText(form.interval);
  monthsAhead_->setText(form.monthsAhead);
  showTips_->setChecked(form.showTips);
  showToolbar_->setChecked(form.showToolbar);
  for (int i = 0; i < freeFields_.size(); ++i) freeFields_[i]->setText(form.freeFields.value(i));
  // From here on, closing asks for confirmation until Back stores the settings.
  active_ = true;
}

void Setup::TabChanged(int tab) {
  // Index 1 is the lists of values tab, the only one where the grid buttons apply.
  for (QPushButton* b : listButtons_) b->setVisible(tab == 1);
}

// ---- the lists of values --------------------------------------------------------------

void Setup::ChooseList(int index) {
  if (index < 0 || index >= EditableLists().size()) return;
  const ValueList& list = EditableLists()[index];
  // A separator, or a line that still has to be corrected, keeps the list that was chosen.
  if (list.IsSeparator() || (chosen_ >= 0 && !FinishListEdit())) {
    // The blocker keeps resetting the index from calling ChooseList again. If no list was ever
    // shown, chosen_ is -1 and the choice goes back to empty.
    QSignalBlocker block(listChoice_);
    listChoice_->setCurrentIndex(chosen_);
    return;
  }
  if (!FillGrid(list.table)) {
    QSignalBlocker block(listChoice_);
    listChoice_->setCurrentIndex(chosen_);
    return;
  }
  chosen_ = index;
}

bool Setup::FillGrid(const QString& table) {
  RowSet rows;
  try {
    // The query runs before anything in the grid changes, so a failure leaves the grid, table_ and
    // chosen_ as they were.
    rows = OpenRecords(EditableRowsSql(table));
  } catch (const DbError& e) {
    // The grid keeps the list it shows, and its lines keep going to their own table.
    ShowMessage(kProblem, QStringLiteral("The list cannot be shown.\r\n\r\nThe error is: ") + e.Message());
    return false;
  }
  table_ = table;
  const bool tax = IsTaxList(table_);
  // While filling_ is set, itemChanged marks nothing and a change of the current cell writes
  // nothing.
  filling_ = true;
  // An editor still open on an old cell is closed without taking its text before the grid is
  // cleared.
  delegate_->DropEdit();
  grid_->clear();
  // Tax lists get six columns, other lists three; the headers give the column order, with the id
  // and group columns hidden.
  grid_->setColumnCount(tax ? 6 : 3);
  QStringList headers = {QStringLiteral("type_id"), QStringLiteral("Description"), QStringLiteral("Sort")};
  if (tax) headers << QStringLiteral("type_group") << QStringLiteral("Taxed%") << QStringLiteral("Rate");
  grid_->setHorizontalHeaderLabels(headers);
  grid_->setColumnHidden(kId, true);
  if (tax) grid_->setColumnHidden(kGroup, true);
  grid_->setRowCount(rows.Count());
  for (int r = 0; r < rows.Count(); ++r) {
    // The record set counts from 1, so grid row r shows record r+1.
    rows.MoveTo(r + 1);
    QStringList cells = {rows.Text(QStringLiteral("type_id")), rows.Text(QStringLiteral("type_val")),
                         rows.Text(QStringLiteral("type_srt"))};
    if (tax)
      cells << rows.Text(QStringLiteral("type_group")) << rows.Text(QStringLiteral("type_tax"))
            << RateText(Money::FromDouble(rows.Value(QStringLiteral("type_rate")).toDouble()).Units());
    for (int c = 0; c < cells.size(); ++c) grid_->setItem(r, c, Cell(c, cells[c]));
  }
  QHeaderView* header = grid_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(kDescription, QHeaderView::Stretch);
  // The sort and later columns get the width of ten zeros plus 16 pixels; only the description
  // column stretches.
  const int narrow = grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16;
  for (int c = kSort; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, narrow);
  // Done while filling_ is still set, so putting the cursor on the first line writes nothing.
  if (rows.Count() > 0) grid_->setCurrentCell(0, kDescription);
  filling_ = false;
  return true;
}

ListRow Setup::LineAt(int row) const {
  auto text = [this, row](int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    // A missing cell reads as empty, so a line without an id cell has id 0 through toLongLong.
    return item ? item->text() : QString();
  };
  ListRow line;
  line.id = text(kId).toLongLong();
  line.description = text(kDescription);
  line.sort = text(kSort);
  // The group, taxed and rate fields are filled only for tax lists and stay at their defaults
  // otherwise.
  if (IsTaxList(table_)) {
    line.group = text(kGroup).toInt();
    line.taxed = text(kTaxed);
    line.rate = text(kRate);
  }
  return line;
}

bool Setup::IsLineEdited(int row) const {
  const QTableWidgetItem* item = grid_->item(row, kId);
  return item && item->data(kEditedRole).toBool();
}

void Setup::SetLineEdited(int row, bool edited) {
  if (QTableWidgetItem* item = grid_->item(row, kId)) {
    // setData raises itemChanged, which would run LineEdited and mark the line again, undoing a
    // clear. The earlier value of filling_ is restored because callers may already have set it.
    const bool was = filling_;
    filling_ = true;
    item->setData(kEditedRole, edited);
    filling_ = was;
  }
}

void Setup::LineEdited(int row) {
  // Changes made by the code itself and signals without a row are ignored.
  if (filling_ || row < 0) return;
  SetLineEdited(row, true);
}

void Setup::SetCurrentLine(int row) {
  // moving_ keeps CurrentLineChanged from writing while the code moves the cursor, for example
  // back onto a line that failed to store.
  moving_ = true;
  // The column stays unless it is the id column or there is none, in which case the cursor lands
  // on the description.
  grid_->setCurrentCell(row, grid_->currentColumn() > 0 ? grid_->currentColumn() : kDescription);
  moving_ = false;
}

void Setup::CurrentLineChanged(int row, int previousRow) {
  // No write is needed on a fill or a move by the code, with no previous row, within the same row,
  // or when the previous row no longer exists after a removal.
  if (filling_ || moving_ || previousRow < 0 || previousRow == row || previousRow >= grid_->rowCount()) return;
  // The line left behind is stored; if that fails, the cursor returns to it so it can be
  // corrected.
  if (IsLineEdited(previousRow) && !WriteLine(previousRow)) SetCurrentLine(previousRow);
}

bool Setup::WriteLine(int row) {
  ListRow line = LineAt(row);
  QString problem;
  try {
    StoreListRow(CurrentDatabase(), table_, line);
  } catch (const std::invalid_argument& e) {
    // An invalid_argument message goes to the user as it is; a database error gets a lead-in.
    problem = QString::fromUtf8(e.what());
  } catch (const DbError& e) {
    problem = QStringLiteral("The error is: ") + e.Message();
  }
  if (!problem.isEmpty()) {
    ShowMessage(kProblem, QStringLiteral("This line cannot be stored.\r\n\r\n") + problem +
                              QStringLiteral("\r\n\r\nPlease correct it, or delete it."));
    // The line keeps its edited mark, so the next move or leave tries to store it again.
    return false;
  }
  filling_ = true;
  // The id left in line after storing goes into the hidden id cell, so the next write of this line
  // carries that id; a new line starts at 0. filling_ keeps this change from marking the line
  // again.
  grid_->item(row, kId)->setText(QString::number(line.id));
  filling_ = false;
  SetLineEdited(row, false);
  return true;
}

bool Setup::FinishListEdit() {
  // Text still in an open editor is committed first, so it counts as an edit and is stored with
  // the line.
  delegate_->EndEdit();
  const int row = grid_->currentRow();
  if (row < 0 || !IsLineEdited(row)) return true;
  if (WriteLine(row)) return true;
  // On failure the lists tab is brought forward, since Back calls this from the settings tab too.
  tabs_->setCurrentIndex(1);
  return false;
}

void Setup::NewLine() {
  if (!FinishListEdit()) return;
  const bool tax = IsTaxList(table_);
  filling_ = true;
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  // Id 0 marks a line that is not yet stored. The line is not marked edited, so it is written only
  // after something is typed in it.
  QStringList cells = {QStringLiteral("0"), QStringLiteral("<New ..>"), QStringLiteral("0")};
  // The income and expense rows show what the table gives a row that says nothing else.
  if (tax) cells << QString::number(NewRowGroup(table_)) << QStringLiteral("100") << RateText(0);
  for (int c = 0; c < cells.size(); ++c) grid_->setItem(row, c, Cell(c, cells[c]));
  filling_ = false;
  // The previous line was already stored by FinishListEdit, and moving_ inside SetCurrentLine
  // keeps the move from writing again.
  SetCurrentLine(row);
  grid_->setFocus();
}

void Setup::DeleteLine() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // An open editor is dropped before the question, so its text is not committed to a line about to
  // go.
  delegate_->DropEdit();
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Are you sure you want to delete this item?"))) return;
  const qint64 id = LineAt(row).id;
  // A line with id 0 was never stored and only leaves the grid.
  if (id > 0) {
    try {
      DeleteListRow(CurrentDatabase(), table_, id);
    } catch (const DbError& e) {
      // A foreign key error means other data still refers to the item.
      if (e.IsForeignKey())
        ShowMessage(kProblem, kInUse);
      else
        ShowMessage(kProblem, QStringLiteral("It is not possible to delete this item.\r\n\r\nThe error is: ") +
                                  e.Message());
      return;
    }
  }
  // The current row moves when a row is removed, and moving_ keeps that move from writing a
  // neighbouring line.
  moving_ = true;
  grid_->removeRow(row);
  moving_ = false;
}

void Setup::ExportLines(const QString& kind) {
  ListExportData data;
  QList<int> columns;
  // Only visible columns are exported; columns maps each exported column to its grid column, so
  // the hidden id and group never appear.
  for (int c = 0; c < grid_->columnCount(); ++c) {
    if (grid_->isColumnHidden(c)) continue;
    columns << c;
    data.headers << grid_->horizontalHeaderItem(c)->text();
    data.widthsPx << grid_->columnWidth(c);
  }
  // The title combines settings slot 1 with the name of the shown list.
  data.title = ListExportTitle(Settings().Slot(1), listChoice_->currentText());
  data.rowCount = grid_->rowCount();
  data.cell = [this, columns](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, columns.value(column));
    return item ? item->text() : QString();
  };
  // An empty kind is the file export; "prt" prints.
  ExportRows(this, data, QString(), kind);
}

// ---- leaving ----------------------------------------------------------------------------

void Setup::Back() {
  // An edited line that cannot be stored keeps the user on the lists tab, and nothing of the form
  // is stored.
  if (!FinishListEdit()) return;
  SettingsForm form;
  form.name = name_->text();
  form.address = address_->toPlainText();
  form.birthdaysFrom = birthdays_->text();
  form.deceasedUntil = deceased_->text();
  form.anniversaries = anniversaries_->text();
  form.daysAhead = daysAhead_->text();
  form.dayFrom = dayFrom_->text();
  form.dayTo = dayTo_->text();
  form.interval = interval_->text();
  form.monthsAhead = monthsAhead_->text();
  form.showTips = showTips_->isChecked();
  form.showToolbar = showToolbar_->isChecked();
  for (QLineEdit* field : freeFields_) form.freeFields << field->text();

  if (const QString problem = SettingsFormProblem(form); !problem.isEmpty()) {
    // Nothing is stored: the screen stays on the settings, with what was typed.
    tabs_->setCurrentIndex(0);
    ShowMessage(kNote, problem);
    return;
  }
  // The toolbar stores its place when it closes; the flag written after that keeps it.
  if (!form.showToolbar) CloseToolbarWindow();
  try {
    SaveSettingsForm(CurrentDatabase(), Settings(), form);
  } catch (const DbError& e) {
    ShowMessage(kProblem, QStringLiteral("The settings cannot be stored.\r\n\r\nThe error is: ") + e.Message());
    return;
  }
  // Cleared before close(), so closeEvent does not ask to confirm closing a screen whose settings
  // were just stored.
  active_ = false;
  close();

  // On a yes, every visible top-level window except the one named "mainmenu" is closed.
  if (ShowMessage(kConfirm, kRestart)) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() != QLatin1String("mainmenu")) w->close();
  }
  // The toolbar is reopened from the per-user flag, not from the form, after it was closed above
  // when unticked.
  if (ShowFlagOn(UserSetting(UserSettingOp::Read, QStringLiteral("toolbar")))) OpenToolbarWindow();
}

void Setup::closeEvent(QCloseEvent* event) {
  // While the screen holds loaded values that Back has not stored, a close asks first, unless
  // ClosingFlag() is 1; an ignored event keeps the window open.
  if (active_ && ClosingFlag() != 1 && !ConfirmClose(windowTitle())) {
    event->ignore();
    return;
  }
  // A plain close stores nothing: an open grid editor is discarded, and the form's typed values
  // are reloaded by the next Open.
  delegate_->DropEdit();
  active_ = false;
  event->accept();
}

}  // namespace vilmara
