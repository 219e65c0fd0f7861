/*
 * Explorer screen with two tabs over library and contact records. On the Selection tab, the kind
 * buttons and the short-list box choose the list. LoadList refills five filter combos and the
 * grid, and ApplyFilters turns the combos, the text and the keywords into conditions that filter
 * the grid. The Browse tab holds a tree of root, category, value and record, each level read when
 * first opened, with a preview of the chosen record. chosenId_ and chosenKind_ carry that record
 * to Detail. The kind and the tab are stored in a user setting on Back and read again on Open.
 */
#include "gui/library/explorer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/records/settings.h"
#include "core/search/found_records.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// Key of the user setting that keeps the kind and the tab between openings.
QString StateKey() { return QStringLiteral("explorer_list.state"); }

}  // namespace

Explorer::Explorer(QWidget* parent) : Screen(screen::kExplorer, QStringLiteral("Explore"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Introduction(
      QStringLiteral("The explorer allows you to find library and contacts information in a fast and simple manner. "
                     "You can filter the list on several key fields, or browse through your information via a tree "
                     "structure."),
      this));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(tabs_, 1);

  // The selection tab: the kind, the filters, and the list.
  auto* selection = new QWidget(tabs_);
  auto* selectionLayout = new QVBoxLayout(selection);
  auto* kinds = new QHBoxLayout();
  library_ = new QRadioButton(QStringLiteral("My &Library"), selection);
  library_->setObjectName(QStringLiteral("opt_library"));
  library_->setChecked(true);
  contacts_ = new QRadioButton(QStringLiteral("My &Contacts"), selection);
  contacts_->setObjectName(QStringLiteral("opt_contacts"));
  shortList_ = new QCheckBox(QStringLiteral("&Short list"), selection);
  shortList_->setObjectName(QStringLiteral("short_list"));
  shortList_->setToolTip(QStringLiteral("Select the extensive or short list."));
  shortList_->setChecked(true);
  kinds->addWidget(library_);
  kinds->addWidget(contacts_);
  kinds->addSpacing(24);
  kinds->addWidget(shortList_);
  kinds->addStretch(1);
  selectionLayout->addLayout(kinds);

  auto* filterGrid = new QGridLayout();
  // LoadList reads defs[i] for each of these five combos, so ExplorerFilters must give at least
  // five entries for every kind.
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(selection);
    auto* choice = new QComboBox(selection);
    choice->setObjectName(QStringLiteral("filter%1").arg(i + 1));
    choice->setMinimumContentsLength(16);
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMaxVisibleItems(25);
    label->setBuddy(choice);
    filterLabels_ << label;
    filters_ << choice;
    filterGrid->addWidget(label, 0, i);
    filterGrid->addWidget(choice, 1, i);
    // Every index change filters at once. LoadList blocks these signals while it refills the
    // combos.
    connect(choice, &QComboBox::currentIndexChanged, this, Guarded([this] { ApplyFilters(); }));
  }
  textLabel_ = new QLabel(selection);
  text_ = new QLineEdit(selection);
  text_->setObjectName(QStringLiteral("filter_text"));
  textLabel_->setBuddy(text_);
  auto* keywordLabel = new QLabel(QStringLiteral("&Keywords"), selection);
  keywords_ = new QLineEdit(selection);
  keywords_->setObjectName(QStringLiteral("filter_keywords"));
  keywordLabel->setBuddy(keywords_);
  // The free text spans columns 0 to 2, and the keywords span columns 3 and 4.
  filterGrid->addWidget(textLabel_, 2, 0);
  filterGrid->addWidget(text_, 3, 0, 1, 3);
  filterGrid->addWidget(keywordLabel, 2, 3);
  filterGrid->addWidget(keywords_, 3, 3, 1, 2);
  for (int c = 0; c < 5; ++c) filterGrid->setColumnStretch(c, 1);
  selectionLayout->addLayout(filterGrid);
  grid_ = new GridList(selection, QStringLiteral("grid"));
  selectionLayout->addWidget(grid_, 1);
  tabs_->addTab(selection, QStringLiteral("Selection"));

  // The browse tab: the tree beside the preview.
  auto* browse = new QSplitter(Qt::Horizontal, tabs_);
  tree_ = new QTreeWidget(browse);
  tree_->setObjectName(QStringLiteral("tree"));
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  preview_ = new QPlainTextEdit(browse);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The preview pads its captions to 15 characters and puts the colons at a tab: in a font
  // of even width every colon stands at the same place, whatever the caption.
  preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The tab stop is 21 character widths in the fixed font, past the captions padded to 15
  // characters.
  preview_->setTabStopDistance(preview_->fontMetrics().horizontalAdvance(QString(21, QLatin1Char(' '))));
  browse->addWidget(tree_);
  browse->addWidget(preview_);
  browse->setStretchFactor(0, 3);
  browse->setStretchFactor(1, 2);
  tabs_->addTab(browse, QStringLiteral("Browse"));

  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  detail_ = button(QStringLiteral("&Detail"), "goto_detail", QStringLiteral("Select a line and view its details."));
  title_ = button(QStringLiteral("&Title"), "title", QStringLiteral("Specify the tile of this list."));
  clear_ = button(QStringLiteral("C&lear"), "clear", QStringLiteral("Clear all criteria, so that the full list is shown."));
  QPushButton* search = button(QStringLiteral("&Search"), "searchit",
                               QStringLiteral("If you want to search on more criteria, please go to Search."));
  days_ = button(QStringLiteral("Special &days"), "goto_days",
                 QStringLiteral("Search special days as per the selected baseline date."));
  age_ = button(QStringLiteral("Search on &Age"), "goto_age", QStringLiteral("Search contacts by their age at a certain base date."));
  buttons->addStretch(1);
  exportList_ = button(QStringLiteral("E&xport"), "exportit", QStringLiteral("Export this list to a file."));
  print_ = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this list."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Show the help for this screen."));
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);

  // Only the button being switched on reloads, so one change of kind loads the list once and not
  // twice.
  connect(library_, &QRadioButton::toggled, this, Guarded([this](bool on) {
            if (on) LoadList();
          }));
  connect(contacts_, &QRadioButton::toggled, this, Guarded([this](bool on) {
            if (on) LoadList();
          }));
  connect(shortList_, &QCheckBox::toggled, this, Guarded([this] { LoadList(); }));
  // The text filters apply when the field is left or Enter is pressed, not at each key.
  connect(text_, &QLineEdit::editingFinished, this, Guarded([this] { ApplyFilters(); }));
  connect(keywords_, &QLineEdit::editingFinished, this, Guarded([this] { ApplyFilters(); }));
  connect(grid_, &GridList::OpenRequested, this, Guarded([this] { Detail(); }));
  connect(tree_, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* item) { FillNode(item); }));
  connect(tree_, &QTreeWidget::itemClicked, this, Guarded([this](QTreeWidgetItem* item, int) { NodeChosen(item); }));
  // Walking the tree with the keys previews records; a level is read when it is opened.
  connect(tree_, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (item && item->data(0, kNodeRole).toInt() == kRecord) NodeChosen(item);
          }));
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, Guarded([this](QTreeWidgetItem* item, int) {
            // Only record nodes open their details. On other nodes, Qt's own double click opens or
            // closes the node.
            if (item && item->data(0, kNodeRole).toInt() == kRecord) Detail();
          }));
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
  connect(detail_, &QPushButton::clicked, this, Guarded([this] { Detail(); }));
  connect(title_, &QPushButton::clicked, this, Guarded([this] { AskTitle(); }));
  connect(clear_, &QPushButton::clicked, this, Guarded([this] { ClearFilters(); }));
  connect(search, &QPushButton::clicked, this, Guarded([this] {
            bool contacts = contacts_->isChecked();
            // On the Browse tab, the kind comes from the current tree item: kind 2 searches
            // contacts. No item, or any other kind, searches the library.
            if (tabs_->currentIndex() == 1) {
              QTreeWidgetItem* item = tree_->currentItem();
              contacts = item && item->data(0, kKindRole).toInt() == 2;
            }
            FoundRecords request;
            request.kind = contacts ? SearchKind::kContacts : SearchKind::kLibrary;
            StartSearch(request);
          }));
  connect(days_, &QPushButton::clicked, this, Guarded([] { OpenScreen(screen::kSpecialdaysList, QStringLiteral("*")); }));
  connect(age_, &QPushButton::clicked, this, Guarded([] { OpenScreen(screen::kContactsAge, QStringLiteral("*")); }));
  // An empty second argument exports the list, and "prt" prints it.
  connect(exportList_, &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QString()); });
  connect(print_, &QPushButton::clicked, this, [this] { grid_->ExportList(QString(), QStringLiteral("prt")); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // Each fill of the grid updates the caption with its new row count.
  connect(grid_, &GridList::Filled, this, [this] { UpdateCaption(); });
  resize(1100, 700);
}

QStringList Explorer::Labels() const {
  QStringList labels = Settings().FreeFieldLabels();
  while (labels.size() < 13) labels << QString();
  return labels;
}

ExplorerKind Explorer::Kind() const {
  return contacts_->isChecked() ? ExplorerKind::Contacts : ExplorerKind::Library;
}

bool Explorer::Open() {
  userTitle_.clear();
  BuildTree();
  const ExplorerState state = ExplorerState::Parse(UserSetting(UserSettingOp::Read, StateKey(), QStringLiteral("1|0|0")));
  {
    // Blocked so that setting the button does not start LoadList; it runs once, just below.
    const QSignalBlocker a(library_), b(contacts_);
    (state.contacts ? contacts_ : library_)->setChecked(true);
  }
  LoadList();
  tabs_->setCurrentIndex(state.tab);
  // Called directly because currentChanged does not fire when the stored tab is already the
  // current one.
  TabChanged();
  return true;
}

void Explorer::Back() {
  ExplorerState state;
  state.contacts = contacts_->isChecked();
  state.tab = tabs_->currentIndex();
  // Only the kind and the tab are stored; the short-list box and the filters start afresh at each
  // opening.
  UserSetting(UserSettingOp::Store, StateKey(), state.Text());
  userTitle_.clear();
  Screen::Back();
}

void Explorer::LoadList() {
  // loading_ keeps ApplyFilters out while the combos and the grid are refilled. It runs once at
  // the end instead.
  loading_ = true;
  const ExplorerKind kind = Kind();
  const QList<ExplorerFilter> defs = ExplorerFilters(kind);
  const ExplorerList list = ExplorerListOf(kind, shortList_->isChecked(), Labels());
  for (int i = 0; i < filters_.size(); ++i) {
    QComboBox* choice = filters_[i];
    const QSignalBlocker quiet(choice);
    filterLabels_[i]->setText(defs[i].caption);
    choice->clear();
    // The empty first entry means no filter on that column.
    choice->addItem(QString());
    const RowSet values = OpenRecords(defs[i].valuesSql);
    for (int r = 0; r < values.Count(); ++r) {
      const QString value = values.At(r, 0).toString();
      // Blank values are not offered; they would look like the empty entry.
      if (!value.trimmed().isEmpty()) choice->addItem(value);
    }
    choice->setEnabled(true);
  }
  // The short lists lack some columns: their filters cannot be used.
  if (shortList_->isChecked()) {
    // Library short lists disable filter 3, and contact short lists disable filters 1 and 2.
    if (kind == ExplorerKind::Library) filters_[3]->setEnabled(false);
    else {
      filters_[1]->setEnabled(false);
      filters_[2]->setEnabled(false);
    }
  }
  textLabel_->setText(ExplorerTextCaption(kind));
  // A reload, whether a change of kind, of short list or Clear, starts with no text criteria.
  text_->clear();
  keywords_->clear();
  grid_->SetTag(list.tag);
  grid_->FillList(list.sql, list.columns);
  days_->setVisible(kind == ExplorerKind::Contacts);
  age_->setVisible(kind == ExplorerKind::Contacts);
  loading_ = false;
  ApplyFilters();
}

void Explorer::ApplyFilters() {
  if (loading_) return;
  ExplorerSelection selection;
  // A disabled combo counts as empty, so it never filters.
  for (QComboBox* choice : filters_) selection.choices << (choice->isEnabled() ? choice->currentText() : QString());
  selection.text = text_->text();
  selection.keywords = keywords_->text();
  // The conditions are built against the grid's current columns, which differ between the short
  // and long lists.
  grid_->FilterList(ExplorerConditions(Kind(), grid_->Model()->Rows().Columns(), selection));
  UpdateCaption();
}

void Explorer::ClearFilters() {
  userTitle_.clear();
  LoadList();
}

void Explorer::UpdateCaption() {
  // On the Browse tab the caption is left to FillNode; only Detail follows the chosen record.
  if (tabs_->currentIndex() == 1) {
    detail_->setEnabled(chosenId_ > 0);
    return;
  }
  // The caption combines the user's title with the number of rows now shown.
  setWindowTitle(ExplorerCaption(userTitle_, grid_->RowCount()));
  detail_->setEnabled(grid_->RowCount() > 0);
}

void Explorer::TabChanged() {
  const bool browsing = tabs_->currentIndex() == 1;
  // Title, Clear, Export and Print work on the grid only, so they are hidden while browsing.
  for (QWidget* w : QList<QWidget*>{title_, clear_, exportList_, print_}) w->setVisible(!browsing);
  if (browsing) {
    setWindowTitle(QStringLiteral("Browse with the Explorer"));
    days_->setVisible(false);
    age_->setVisible(false);
  } else {
    days_->setVisible(Kind() == ExplorerKind::Contacts);
    age_->setVisible(Kind() == ExplorerKind::Contacts);
  }
  UpdateCaption();
}

void Explorer::BuildTree() {
  tree_->clear();
  // Reset so that Detail on the Browse tab does nothing until a record node is chosen.
  chosenId_ = 0;
  preview_->clear();
  const QStringList labels = Labels();
  const char* const roots[] = {"Library", "Contacts"};
  for (int k = 0; k < 2; ++k) {
    const ExplorerKind kind = k == 0 ? ExplorerKind::Library : ExplorerKind::Contacts;
    // Each kind keeps its own categories, and kCategoryRole holds the index into them.
    categories_[k] = ExplorerCategories(kind, labels);
    auto* root = new QTreeWidgetItem(tree_, {QString::fromLatin1(roots[k])});
    root->setData(0, kNodeRole, kRoot);
    // Kind 1 is the library and kind 2 the contacts. FillNode, NodeChosen, Detail and the Search
    // button all rely on these numbers.
    root->setData(0, kKindRole, k + 1);
    for (int c = 0; c < categories_[k].size(); ++c) {
      auto* category = new QTreeWidgetItem(root, {categories_[k][c].caption});
      category->setData(0, kNodeRole, kCategory);
      category->setData(0, kKindRole, k + 1);
      category->setData(0, kCategoryRole, c);
      // Its values are read when it opens.
      category->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
  }
}

void Explorer::FillNode(QTreeWidgetItem* item) {
  if (!item) return;
  const int node = item->data(0, kNodeRole).toInt();
  // Only category and value nodes load children, and only once. Roots are filled in BuildTree, and
  // records have no children.
  if ((node != kCategory && node != kValue) || item->childCount() > 0) return;
  const int kind = item->data(0, kKindRole).toInt();
  const int index = item->data(0, kCategoryRole).toInt();
  // Role data outside the known kinds or categories is ignored, and the node stays as it is.
  if (kind < 1 || kind > 2 || index < 0 || index >= categories_[kind - 1].size()) return;
  const ExplorerCategory& category = categories_[kind - 1][index];
  QList<QTreeWidgetItem*> children;
  try {
    if (node == kCategory) {
      for (const QString& value : ExplorerValues(CurrentDatabase(), category)) {
        // Children are made without a parent and added together after the loop. A DbError can then
        // delete the ones made so far without leaving half a level in the tree.
        auto* child = new QTreeWidgetItem({value});
        child->setData(0, kNodeRole, kValue);
        child->setData(0, kKindRole, kind);
        child->setData(0, kCategoryRole, index);
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        children << child;
      }
    } else {
      // A value node lists the records of its category whose value is the node's text.
      for (const ExplorerRecord& record : ExplorerRecords(CurrentDatabase(), category, item->text(0))) {
        auto* child = new QTreeWidgetItem({record.text});
        child->setData(0, kNodeRole, kRecord);
        child->setData(0, kKindRole, kind);
        child->setData(0, kIdRole, record.id);
        children << child;
      }
    }
  } catch (const DbError&) {
    qDeleteAll(children);
    children.clear();  // a node that cannot be read stays without children
  }
  if (children.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  item->addChildren(children);
  // Shows the number of children of the node just opened, for example "Browse with the Explorer
  // (12)".
  setWindowTitle(QStringLiteral("Browse with the Explorer (%1)").arg(item->childCount()));
}

void Explorer::NodeChosen(QTreeWidgetItem* item) {
  if (item->data(0, kNodeRole).toInt() == kRecord) {
    chosenKind_ = item->data(0, kKindRole).toInt();
    chosenId_ = item->data(0, kIdRole).toLongLong();
    const QStringList labels = Labels();
    // Kind 1 shows the library preview; any other kind shows the contact preview.
    preview_->setPlainText(chosenKind_ == 1 ? LibraryPreview(CurrentDatabase(), chosenId_, labels)
                                            : ContactPreview(CurrentDatabase(), chosenId_, labels));
  } else {
    // A root, category or value node clears the chosen record and opens instead.
    chosenId_ = 0;
    FillNode(item);
    item->setExpanded(true);
  }
  detail_->setEnabled(chosenId_ > 0);
}

void Explorer::Detail() {
  if (tabs_->currentIndex() == 0) {
    // The Selection tab opens the grid's current row in mode "V" on the library or contact screen,
    // according to the kind.
    grid_->OpenFromList(QStringLiteral("V"), Kind() == ExplorerKind::Library ? screen::kLibrary : screen::kContacts);
    return;
  }
  if (chosenId_ <= 0) return;
  // The record screen receives "*" and the id, for example "*42" for record 42.
  OpenScreen(chosenKind_ == 1 ? screen::kLibrary : screen::kContacts, QStringLiteral("*%1").arg(chosenId_));
}

void Explorer::AskTitle() {
  QString title = userTitle_;
  if (!CurrentDialogs().InputText(QStringLiteral("Title"), QStringLiteral("What is the title of this list?"), &title)) return;
  // Cancel or a blank answer keeps the old title; only Clear or leaving the screen removes it.
  if (title.trimmed().isEmpty()) return;
  userTitle_ = title.trimmed();
  UpdateCaption();
}

}  // namespace vilmara
