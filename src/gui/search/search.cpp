/*
 * Searches one kind of record. There are kRows criterion rows, each with a field list, a "not" box
 * and, from the second row on, an and/or join. Each row also has a set of input pages, of which
 * only the one matching the chosen field's type is shown. A second tab sets the sort order and the
 * columns shown. Open sets the screen up for a kind once, or again when the opening text starts
 * with "*", and takes any pending search request with its action. BuildNow gathers rows and
 * presentation into a request, gets the query from BuildSearch and writes the rewritten bible
 * texts back. Count and Next both use BuildNow.
 */
#include "gui/search/search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/contacts/special_days.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "gui/framework/date_field.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/search/search_actions.h"

namespace vilmara {
namespace {

// These values are indices into each row's pages list, in the order the constructor appends them.
// kNothing is the empty placeholder page.
enum Page { kNothing, kTexts, kSmall, kDates, kList };
// The role that holds a column item's field index. Qt::UserRole is already used to hold values in
// the value-list pages.
constexpr int kFieldRole = Qt::UserRole + 1;

// The user setting, one per kind name, under which the presentation layout is stored and read
// back.
QString PreferenceKey(const SearchKindInfo& kind) { return QStringLiteral("pref_src_") + kind.name; }

}  // namespace

Search::Search(QWidget* parent) : Screen(QString::fromLatin1(screen::kSearch), QStringLiteral("Search"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_, 1);

  // Criteria.
  auto* criteria = new QWidget(tabs_);
  auto* criteriaLayout = new QVBoxLayout(criteria);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(3, 1);
  for (int r = 0; r < kRows; ++r) {
    Row row;
    // Row 0 gets no join box. Clear and BuildNow check join for null.
    if (r > 0) {
      row.join = new QComboBox(criteria);
      row.join->addItems({QStringLiteral("and"), QStringLiteral("or")});
      row.join->setObjectName(QStringLiteral("join%1").arg(r + 1));
      grid->addWidget(row.join, r, 0, Qt::AlignTop);
    }
    row.field = new QComboBox(criteria);
    row.field->setObjectName(QStringLiteral("field%1").arg(r + 1));
    row.field->setMinimumContentsLength(22);
    row.field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.field->setMaxVisibleItems(20);
    grid->addWidget(row.field, r, 1, Qt::AlignTop);
    row.negate = new QCheckBox(QStringLiteral("not"), criteria);
    row.negate->setObjectName(QStringLiteral("not%1").arg(r + 1));
    grid->addWidget(row.negate, r, 2, Qt::AlignTop);

    row.inputs = new QWidget(criteria);
    auto* pages = new QHBoxLayout(row.inputs);
    pages->setContentsMargins(0, 0, 0, 0);
    // Page 0 is an empty widget that stands for kNothing.
    row.pages << new QWidget(row.inputs);
    auto* texts = new QWidget(row.inputs);
    auto* textsLayout = new QHBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    row.from = new QLineEdit(texts);
    row.to = new QLineEdit(texts);
    auto* toLabel = new QLabel(QStringLiteral("to"), texts);
    textsLayout->addWidget(row.from, 1);
    textsLayout->addWidget(toLabel);
    textsLayout->addWidget(row.to, 1);
    // The label goes with its box: "to" only where there is a second text.
    toLabel->setObjectName(QStringLiteral("to_label"));
    row.pages << texts;
    auto* small = new QWidget(row.inputs);
    auto* smallLayout = new QHBoxLayout(small);
    smallLayout->setContentsMargins(0, 0, 0, 0);
    row.smallFrom = new QLineEdit(small);
    row.smallTo = new QLineEdit(small);
    for (QLineEdit* e : {row.smallFrom, row.smallTo}) e->setMaximumWidth(110);
    smallLayout->addWidget(row.smallFrom);
    smallLayout->addWidget(new QLabel(QStringLiteral("to"), small));
    smallLayout->addWidget(row.smallTo);
    smallLayout->addStretch(1);
    row.pages << small;
    auto* dates = new QWidget(row.inputs);
    auto* datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    row.dateFrom = new DateField(dates);
    row.dateTo = new DateField(dates);
    datesLayout->addWidget(row.dateFrom);
    datesLayout->addWidget(new QLabel(QStringLiteral("to"), dates));
    datesLayout->addWidget(row.dateTo);
    datesLayout->addStretch(1);
    row.pages << dates;
    row.list = new QListWidget(row.inputs);
    // Keeps a value list to about seven text lines, so one row does not push the others off
    // screen.
    row.list->setMaximumHeight(fontMetrics().height() * 7);
    row.pages << row.list;
    // Every page starts hidden. FieldChosen shows the one that fits the chosen field.
    for (QWidget* page : row.pages) {
      pages->addWidget(page, 1);
      page->hide();
    }
    grid->addWidget(row.inputs, r, 3);
    rows_ << row;
    // r is captured by value, so each field box reports its own row.
    connect(row.field, &QComboBox::currentIndexChanged, this, [this, r] { FieldChosen(r); });

  }
  criteriaLayout->addLayout(grid);
  switch_ = new QCheckBox(criteria);
  switch_->setObjectName(QStringLiteral("switch"));
  criteriaLayout->addWidget(switch_);
  showBible_ = new QCheckBox(QStringLiteral("Show all bible verses"), criteria);
  showBible_->setObjectName(QStringLiteral("switch_bible"));
  criteriaLayout->addWidget(showBible_);
  fullTextBox_ = new QGroupBox(QStringLiteral("Full text search"), criteria);
  auto* fullLayout = new QHBoxLayout(fullTextBox_);
  fullLayout->addWidget(new QLabel(QStringLiteral("Specify your search word(s):"), fullTextBox_));
  fullText_ = new QLineEdit(fullTextBox_);
  fullText_->setObjectName(QStringLiteral("fulltext"));
  fullText_->setToolTip(QStringLiteral("Words or \"a phrase\"; +word must be in the text, -word must not."));
  fullLayout->addWidget(fullText_, 1);
  criteriaLayout->addWidget(fullTextBox_);
  criteriaLayout->addStretch(1);
  tabs_->addTab(criteria, QStringLiteral(" &Search criteria"));

  // Presentation.
  presentationTab_ = new QWidget(tabs_);
  auto* pres = new QVBoxLayout(presentationTab_);
  auto* sortBox = new QGroupBox(QStringLiteral("How do you want to sort the list?"), presentationTab_);
  auto* sortLayout = new QGridLayout(sortBox);
  const char* const sortLabels[] = {"first on", "and then", "and then"};
  for (int i = 0; i < 3; ++i) {
    sortLayout->addWidget(new QLabel(QLatin1String(sortLabels[i]), sortBox), i, 0);
    sort_[i] = new QComboBox(sortBox);
    sort_[i]->setObjectName(QStringLiteral("sort%1").arg(i + 1));
    sort_[i]->setMinimumContentsLength(24);
    sortLayout->addWidget(sort_[i], i, 1);
  }
  sortLayout->setColumnStretch(2, 1);
  pres->addWidget(sortBox);
  auto* fieldsBox = new QGroupBox(QStringLiteral("Which fields do you want to include in the list?"), presentationTab_);
  auto* fieldsLayout = new QHBoxLayout(fieldsBox);
  columns_ = new QListWidget(fieldsBox);
  columns_->setObjectName(QStringLiteral("columns"));
  fieldsLayout->addWidget(columns_, 1);
  auto* moves = new QVBoxLayout();
  auto* up = new QToolButton(fieldsBox);
  up->setArrowType(Qt::UpArrow);
  up->setToolTip(QStringLiteral("Move the selected field up."));
  auto* down = new QToolButton(fieldsBox);
  down->setArrowType(Qt::DownArrow);
  down->setToolTip(QStringLiteral("Move the selected field down."));
  moves->addWidget(up);
  moves->addWidget(down);
  moves->addStretch(1);
  fieldsLayout->addLayout(moves);
  pres->addWidget(fieldsBox, 1);
  remember_ = new QCheckBox(QStringLiteral("Remember this layout."), presentationTab_);
  remember_->setChecked(true);
  pres->addWidget(remember_);
  tabs_->addTab(presentationTab_, QStringLiteral("&Presentation"));
  connect(up, &QToolButton::clicked, this, [this] { MoveField(-1); });
  connect(down, &QToolButton::clicked, this, [this] { MoveField(1); });
  connect(columns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Number is always in the list.
    if (columns_->row(item) == 0 && item->checkState() != Qt::Checked) item->setCheckState(Qt::Checked);
  });

  // Buttons.
  auto* buttons = new QHBoxLayout();
  auto add = [&](const char* text, const char* name, const char* tip) {
    auto* b = new QPushButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QLatin1String(tip));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* back = add("&Back", "back", "Back to the previous screen.");
  buttons->addStretch(1);
  QPushButton* clear = add("&Clear", "clear", "Clear all search criteria.");
  QPushButton* standard = add("&Default", "default", "Show all fields, sorted on the first fields.");
  QPushButton* count = add("&Count", "count", "Count the records that meet your search criteria.");
  QPushButton* next = add("&Next >>", "next", "Show the list of records that meet your search criteria.");
  QPushButton* help = add("&Help", "help", "Show the help for this screen.");
  layout->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
  connect(standard, &QPushButton::clicked, this, [this] { Default(); });
  // Count and Next query the database, so both run inside RunGuarded.
  connect(count, &QPushButton::clicked, this, [this] { RunGuarded([this] { Count(); }); });
  connect(next, &QPushButton::clicked, this, [this] { RunGuarded([this] { Next(); }); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  // Toggling the switch sets the whole screen up again, for the same kind with or without
  // "_extra".
  connect(switch_, &QCheckBox::clicked, this, [this](bool on) { RunGuarded([this, on] { SwitchToggled(on); }); });
  // The bible choice is stored as "1" or "0" straight away, and SetUpKind reads it back for each
  // library search.
  connect(showBible_, &QCheckBox::clicked, this, [](bool on) {
    UserSetting(UserSettingOp::Store, QStringLiteral("switch_bible"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  resize(820, 470);
}

bool Search::Open() {
  QString opening = OpeningText().trimmed();
  // Without a leading "*", a screen that is already set up keeps its criteria and returns at once.
  const bool fresh = opening.startsWith(QLatin1Char('*'));
  if (!fresh && setUp_) return true;
  if (fresh) opening.remove(0, 1);
  // A search for a purpose brings its action; one opened from a menu or a button has none.
  request_ = HasPendingSearch() ? TakePendingSearch() : FoundRecords{};
  // The kind name is the text before the first ';'. When that is empty, the kind of the pending
  // request is used.
  const QString kindName = opening.section(QLatin1Char(';'), 0, 0).trimmed();
  SetUpKind(kindName.isEmpty() ? KindName(request_.kind) : kindName);
  // kAdHoc is what comes back when no kind fits the name. Open then fails, and setUp_ keeps its
  // earlier value.
  if (kind_.kind == SearchKind::kAdHoc) {
    ShowMessage(kProblem, QStringLiteral("There is no search for \"%1\".").arg(kindName));
    return false;
  }
  setUp_ = true;
  return true;
}

// Sets up the whole screen for one kind: rebuilds the field and sort lists, resets all rows, and
// loads the stored or default presentation.
void Search::SetUpKind(const QString& name) {
  kind_ = SearchKindFor(name, Settings().FreeFieldLabels());
  request_.kind = kind_.kind;
  const bool plain = request_.action == FoundAction::kList;
  // The presentation tab is only offered when the action is a plain list.
  tabs_->setTabVisible(1, plain);
  tabs_->setCurrentIndex(0);
  setWindowTitle(SearchCaption(kind_, request_.action));

  for (int r = 0; r < kRows; ++r) {
    QComboBox* field = rows_[r].field;
    // Blocking stops FieldChosen from running for each item added. Clear resets every row once,
    // after the lists are filled.
    const QSignalBlocker block(field);
    field->clear();
    // Item data: -1 for the empty choice, kAllFields for "All fields", and otherwise the field's
    // index in kind_.fields. FieldChosen and BuildNow read these values.
    field->addItem(QString(), -1);
    field->addItem(QStringLiteral("All fields"), SearchCriterion::kAllFields);
    for (int f = 0; f < kind_.fields.size(); ++f) field->addItem(kind_.fields[f].caption, f);
  }
  for (QComboBox* sort : sort_) {
    sort->clear();
    sort->addItem(QString(), -1);
    for (int f = 0; f < kind_.fields.size(); ++f) sort->addItem(kind_.fields[f].caption, f);
  }
  Clear();
  {
    // Setting the switch here must not fire SwitchToggled, which would call SetUpKind again.
    const QSignalBlocker block(switch_);
    switch_->setChecked(kind_.extra);
  }
  switch_->setVisible(kind_.IsLibrary() || kind_.IsContacts());
  switch_->setText(kind_.IsLibrary() ? QStringLiteral("Only search library records that have been used in services")
                                     : QStringLiteral("Only search contacts with family members"));
  showBible_->setVisible(kind_.IsLibrary());
  showBible_->setChecked(UserSetting(UserSettingOp::Read, QStringLiteral("switch_bible")) == QLatin1String("1"));
  fullTextBox_->setVisible(kind_.IsLibrary());
  const QString stored = UserSetting(UserSettingOp::Read, PreferenceKey(kind_));
  // A stored layout is read for the current number of fields. Without one, the default layout for
  // that number is used.
  ApplyPresentation(stored.isEmpty() ? SearchPresentation::Default(int(kind_.fields.size()))
                                     : SearchPresentation::FromText(stored, int(kind_.fields.size())));
}

void Search::SwitchToggled(bool on) {
  SetUpKind(KindName(kind_.kind) + (on ? QStringLiteral("_extra") : QString()));
}

void Search::Clear() {
  // The field is reset with its signals blocked, and FieldChosen is then called directly, so each
  // row's inputs are cleared exactly once. The row number is the pointer's distance from the start
  // of rows_.
  for (Row& row : rows_) {
    {
      const QSignalBlocker block(row.field);
      row.field->setCurrentIndex(0);
    }
    FieldChosen(int(&row - rows_.data()));
    if (row.join) row.join->setCurrentIndex(0);
    row.negate->setChecked(false);
  }
  fullText_->clear();
  // For an "_extra" kind, the switch stays checked after clearing.
  if (kind_.extra) {
    const QSignalBlocker block(switch_);
    switch_->setChecked(true);
  }
}

void Search::Default() { ApplyPresentation(SearchPresentation::Default(int(kind_.fields.size()))); }

void Search::ChooseField(int row, const QString& caption) {
  QComboBox* field = rows_[row].field;
  field->setCurrentIndex(field->findText(caption));
}

// Clears every input of the row, then shows the page that fits the chosen field's type.
void Search::FieldChosen(int r) {
  Row& row = rows_[r];
  const int f = row.field->currentData().toInt();
  for (QLineEdit* e : {row.from, row.to, row.smallFrom, row.smallTo}) e->clear();
  row.list->clear();
  // "All fields" takes a single text, so the second box and its "to" label are hidden.
  if (f == SearchCriterion::kAllFields) {
    row.to->hide();
    row.to->parentWidget()->findChild<QLabel*>(QStringLiteral("to_label"))->hide();
    ShowPage(r, kTexts);
    return;
  }
  // The empty choice (-1), or an index beyond the kind's fields, shows no inputs.
  if (f < 0 || f >= kind_.fields.size()) {
    ShowPage(r, kNothing);
    return;
  }
  const SearchField& field = kind_.fields[f];
  switch (field.type) {
    case FieldType::kText:
    case FieldType::kTextRange:
      // Only a range shows the second box. isVisibleTo is used for the label because the page
      // itself may still be hidden at this point.
      row.to->setVisible(field.type == FieldType::kTextRange);
      row.to->parentWidget()->findChild<QLabel*>(QStringLiteral("to_label"))->setVisible(row.to->isVisibleTo(row.to->parentWidget()));
      ShowPage(r, kTexts);
      break;
    case FieldType::kNumber:
    case FieldType::kBible:
      ShowPage(r, kSmall);
      break;
    case FieldType::kDate:
      // A date criterion starts as today to today.
      row.dateFrom->SetDate(Today());
      row.dateTo->SetDate(Today());
      ShowPage(r, kDates);
      break;
    case FieldType::kList:
      // Loads the list's values from the database. An empty value is shown as "(empty)", but its
      // data stays empty, so the search uses the real value.
      RunGuarded([&] {
        for (const QString& value : ValueListChoices(CurrentDatabase(), field.list)) {
          auto* item = new QListWidgetItem(value.isEmpty() ? QStringLiteral("(empty)") : value, row.list);
          item->setData(Qt::UserRole, value);
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(Qt::Unchecked);
        }
      });
      ShowPage(r, kList);
      break;
  }
}

void Search::ShowPage(int r, int page) {
  Row& row = rows_[r];
  // Only the inputs of the chosen field take room: each row is as high as what it shows.
  for (int i = 0; i < row.pages.size(); ++i) row.pages[i]->setVisible(i == page && page != kNothing);
  // BuildNow reads the remembered page to decide which pair of boxes holds the texts.
  row.page = page;
}

void Search::ApplyPresentation(const SearchPresentation& presentation) {
  // A sort field that is not in the list (findData gives -1) falls back to index 0, the empty
  // choice.
  for (int i = 0; i < 3; ++i) sort_[i]->setCurrentIndex(qMax(0, sort_[i]->findData(presentation.sort[i])));
  // Blocking keeps the itemChanged handler out while the list is rebuilt.
  const QSignalBlocker block(columns_);
  columns_->clear();
  for (const SearchPresentation::Entry& entry : presentation.entries) {
    auto* item = new QListWidgetItem(kind_.fields[entry.field].caption, columns_);
    item->setData(kFieldRole, entry.field);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(entry.shown ? Qt::Checked : Qt::Unchecked);
  }
}

// Reads the sorts and the columns in their shown order and check state, then has Normalize fit
// them to the kind's field count.
SearchPresentation Search::PresentationNow() const {
  SearchPresentation p;
  for (int i = 0; i < 3; ++i) p.sort[i] = sort_[i]->currentData().toInt();
  for (int i = 0; i < columns_->count(); ++i) {
    const QListWidgetItem* item = columns_->item(i);
    p.entries << SearchPresentation::Entry{item->data(kFieldRole).toInt(), item->checkState() == Qt::Checked};
  }
  p.Normalize(int(kind_.fields.size()));
  return p;
}

void Search::MoveField(int step) {
  const int from = columns_->currentRow();
  const int to = from + step;
  // Number stays first: nothing moves it, nothing takes its place.
  if (from <= 0 || to <= 0 || to >= columns_->count()) return;
  QListWidgetItem* item = columns_->takeItem(from);
  columns_->insertItem(to, item);
  // A moved field is checked, so it also appears in the list.
  item->setCheckState(Qt::Checked);
  columns_->setCurrentRow(to);
}

SearchBuild Search::BuildNow() {
  SearchRequest request;
  // Every row gives a criterion, including empty ones, whose field is -1.
  for (int r = 0; r < kRows; ++r) {
    const Row& row = rows_[r];
    SearchCriterion c;
    c.field = row.field->currentData().toInt();
    c.negate = row.negate->isChecked();
    // Join index 1 is "or". Row 0 has no join and so always counts as "and".
    c.orWithPrevious = row.join && row.join->currentIndex() == 1;
    const bool small = row.page == kSmall;
    c.from = small ? row.smallFrom->text() : row.from->text();
    // A hidden second text box gives no upper value, as for "All fields" or a plain text field.
    c.to = small ? row.smallTo->text() : (row.to->isHidden() ? QString() : row.to->text());
    c.dateFrom = row.dateFrom->Date();
    c.dateTo = row.dateTo->Date();
    for (int i = 0; i < row.list->count(); ++i)
      if (row.list->item(i)->checkState() == Qt::Checked) c.chosen << row.list->item(i)->data(Qt::UserRole).toString();
    request.criteria << c;
  }
  request.presentation = PresentationNow();
  request.showBibleVerses = showBible_->isChecked();
  if (kind_.IsLibrary()) request.fullText = fullText_->text();
  Database& db = CurrentDatabase();
  SearchBuild build = BuildSearch(&db, kind_, request, ViewColumns(db, kind_.view));
  // Each refusal is shown as a note, and the build still goes on.
  for (const QString& refusal : build.refusals) ShowMessage(kNote, refusal);
  // bibleRows names the rows whose texts BuildSearch rewrote. value() gives an empty string when
  // an entry has fewer than two texts.
  for (int i = 0; i < build.bibleRows.size(); ++i) {
    const Row& row = rows_[build.bibleRows[i]];
    row.smallFrom->setText(build.bibleTexts[i].value(0));
    row.smallTo->setText(build.bibleTexts[i].value(1));
  }
  // The presentation is saved only while "Remember this layout." is checked, under the kind's
  // preference key.
  if (remember_->isChecked())
    UserSetting(UserSettingOp::Store, PreferenceKey(kind_), request.presentation.ToText());
  // The results carry the pending request's action, file, list format and mailing name, so the
  // next screen can finish that task.
  build.found.title = FoundTitle(windowTitle());
  build.found.action = request_.action;
  build.found.filePath = request_.filePath;
  build.found.listFormat = request_.listFormat;
  build.found.mailingName = request_.mailingName;
  return build;
}

qint64 Search::CountNow() {
  // Special days are rebuilt for the next 365 days from today before counting, so the count sees
  // current data.
  if (kind_.kind == SearchKind::kSpecialDays) RebuildSpecialDays(CurrentDatabase(), Today(), 365);
  return CountFound(CurrentDatabase(), BuildNow());
}

void Search::Count() {
  const qint64 count = CountNow();
  ShowMessage(kMessage, QStringLiteral("There are %f records that meet your search criteria."), QString::number(count));
}

void Search::Next() {
  // Same rebuild as in CountNow, because Next counts as well.
  if (kind_.kind == SearchKind::kSpecialDays) RebuildSpecialDays(CurrentDatabase(), Today(), 365);
  const SearchBuild build = BuildNow();
  // The result screen opens only when at least one record matches. Otherwise the user gets a
  // message and stays on the criteria.
  if (CountFound(CurrentDatabase(), build) <= 0) {
    ShowMessage(kMessage, QStringLiteral("There is no information that meets your search criteria.\r\n"
                                         "Try expanding your search criteria."));
    return;
  }
  OpenSearchResults(build.found);
}

}  // namespace vilmara
