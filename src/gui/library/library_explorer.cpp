/*
 * Shows, as a tree, what the record on the library screen refers to. Open takes the id from the
 * loaded Library screen and reads the stored row. It lists web addresses found in its text columns
 * and files from lib_files at once. Bible references, services, linked records and the
 * similar-record criteria are left as expandable nodes that FillNode fills on first expansion.
 * Every item carries its root key in kRootRole; items that lead somewhere carry kTargetRole, which
 * NodeChosen uses for previews and View for opening. Back returns the library screen to the
 * explored record.
 */
#include "gui/library/library_explorer.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/explorer.h"
#include "core/records/record_opening.h"
#include "core/records/settings.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/library/library.h"

namespace vilmara {
namespace {

// At least 13 labels are passed on, blanks filling what settings lack; a longer list is left as it
// is.
QStringList Labels() {
  QStringList labels = Settings().FreeFieldLabels();
  while (labels.size() < 13) labels << QString();
  return labels;
}

}  // namespace

LibraryExplorer::LibraryExplorer(QWidget* parent)
    : Screen(screen::kLibraryExplorer, QStringLiteral("Library"), parent) {
  setWindowTitle(QStringLiteral("References"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Introduction(QStringLiteral("Vilmara has found the following references in this library record:"), this));
  auto* split = new QSplitter(Qt::Horizontal, this);
  tree_ = new QTreeWidget(split);
  tree_->setObjectName(QStringLiteral("tree"));
  tree_->setHeaderHidden(true);
  preview_ = new QPlainTextEdit(split);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setReadOnly(true);
  // The preview pads its captions to 15 characters and puts the colons at a tab: in a font
  // of even width every colon stands at the same place, whatever the caption.
  preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Tab stops 21 characters apart, past the 15-character captions.
  preview_->setTabStopDistance(preview_->fontMetrics().horizontalAdvance(QString(21, QLatin1Char(' '))));
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  auto* buttons = new QHBoxLayout();
  view_ = new QPushButton(QStringLiteral("&View"), this);
  view_->setObjectName(QStringLiteral("view"));
  view_->setToolTip(QStringLiteral("Select a line and open the document or website."));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  for (QPushButton* b : {view_, help, back}) b->setAutoDefault(false);
  buttons->addWidget(view_);
  buttons->addStretch(1);
  buttons->addWidget(help);
  buttons->addWidget(back);
  layout->addLayout(buttons);

  // Children are read only when a node is first expanded.
  connect(tree_, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* item) { FillNode(item); }));
  connect(tree_, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (item) NodeChosen(item);
          }));
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { View(); }));
  connect(view_, &QPushButton::clicked, this, Guarded([this] { View(); }));
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  resize(900, 560);
}

// Linear search of the top-level items by root key; nullptr when none matches.
QTreeWidgetItem* LibraryExplorer::Root(const QString& key) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->data(0, kRootRole).toString() == key) return tree_->topLevelItem(i);
  return nullptr;
}

// Refuses when the library screen is not loaded or shows a record not yet stored (id 0).
bool LibraryExplorer::Open() {
  auto* library = qobject_cast<Library*>(LoadedScreen(screen::kLibrary));
  libId_ = library ? library->ShownRecordId() : 0;
  if (libId_ <= 0) return false;
  tree_->clear();
  preview_->clear();
  view_->setEnabled(false);
  auto root = [this](const char* key, const char* text) {
    auto* item = new QTreeWidgetItem(tree_, {QString::fromLatin1(text)});
    item->setData(0, kRootRole, QString::fromLatin1(key));
    return item;
  };
  auto leaf = [](QTreeWidgetItem* parent, const QString& text, const QVariant& target) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kRootRole, parent->data(0, kRootRole));
    item->setData(0, kTargetRole, target);
    return item;
  };
  // The texts of the stored record: the library screen stored what it showed before this opened.
  const RowSet row = OpenRecords(QStringLiteral("select * from Library where lib_id=?"), {libId_});
  QStringList texts;
  for (int c = 0; c < row.ColumnCount(); ++c)
    if (row.At(0, c).typeId() == QMetaType::QString) texts << row.At(0, c).toString();
  QTreeWidgetItem* web = root("W", "Websites");
  for (const QString& address : FindWebAddresses(texts)) leaf(web, address, address);
  QTreeWidgetItem* files = root("F", "Files");
  for (const QString& file : SplitFileNames(row.Count() ? row.Text(QStringLiteral("lib_files")) : QString()))
    leaf(files, file, file);
  // The arrow is forced on before any children exist, so the user can expand the node and trigger
  // FillNode.
  for (auto [key, text] : {std::pair{"B", "Bible reference"}, std::pair{"R", "Services"},
                           std::pair{"L", "Linked library records"}})
    root(key, text)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  QTreeWidgetItem* similar = root("M", "Similar library records");
  // Kept so FillNode can map a node's kCriterionRole index back to its criterion.
  criteria_ = SimilarCriteria(Labels());
  for (int i = 0; i < criteria_.size(); ++i) {
    auto* item = new QTreeWidgetItem(similar, {criteria_[i].caption});
    item->setData(0, kRootRole, QStringLiteral("M"));
    item->setData(0, kCriterionRole, i);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  // Websites and Files are opened because their children are already there.
  web->setExpanded(true);
  files->setExpanded(true);
  return true;
}

void LibraryExplorer::FillNode(QTreeWidgetItem* item) {
  // A node with children has been filled already and is never read twice.
  if (!item || item->childCount() > 0) return;
  const QString key = item->data(0, kRootRole).toString();
  const bool criterion = !item->data(0, kCriterionRole).isNull();
  // Only top-level nodes and criterion nodes are filled; plain leaves such as Bible lines stop
  // here.
  if (item->parent() && !criterion) return;
  QList<ReferenceLine> lines;
  try {
    if (key == QLatin1String("B")) {
      // Bible lines get id 0, so they carry no target and cannot be previewed or viewed.
      for (const QString& line : BibleReferenceLines(CurrentDatabase(), libId_)) lines.push_back({line, 0});
    } else if (key == QLatin1String("R")) {
      lines = ServiceLines(CurrentDatabase(), libId_);
    } else if (key == QLatin1String("L")) {
      lines = LinkedLines(CurrentDatabase(), libId_);
    } else if (criterion) {
      const int index = item->data(0, kCriterionRole).toInt();
      if (index >= 0 && index < criteria_.size()) lines = SimilarLines(CurrentDatabase(), libId_, criteria_[index]);
    }
  } catch (const DbError&) {
    // Websites and Files roots match no branch, so an empty one ends with no lines and loses its
    // arrow.
    lines.clear();  // a node that cannot be read stays without children
  }
  for (const ReferenceLine& line : lines) {
    auto* child = new QTreeWidgetItem(item, {line.text});
    child->setData(0, kRootRole, key);
    // Only lines with an id above 0 get a target, so only they enable View.
    if (line.id > 0) child->setData(0, kTargetRole, line.id);
  }
  // Childless nodes lose their arrow; with no children they can still be read again on a later
  // choice.
  if (lines.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void LibraryExplorer::NodeChosen(QTreeWidgetItem* item) {
  const QString key = item->data(0, kRootRole).toString();
  const QVariant target = item->data(0, kTargetRole);
  // Roots, criteria and untargeted leaves are filled and opened when chosen, not only when
  // expanded.
  if (target.isNull()) {
    FillNode(item);
    item->setExpanded(true);
  } else if (key == QLatin1String("L") || key == QLatin1String("M")) {
    preview_->setPlainText(LibraryPreview(CurrentDatabase(), target.toLongLong(), Labels()));
  }
  view_->setEnabled(!target.isNull());
}

void LibraryExplorer::View() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const QString key = item->data(0, kRootRole).toString();
  const QVariant target = item->data(0, kTargetRole);
  if (target.isNull()) return;
  // W and F targets are addresses or file names; every other target is a record number.
  if (key == QLatin1String("W") || key == QLatin1String("F")) {
    // Through the desktop's viewer as a URL, never as a command line.
    OpenDocument(this, target.toString());
  } else if (key == QLatin1String("R")) {
    OpenScreen(screen::kRosterEdit, RecordOpening::Edit(target.toLongLong(), QStringLiteral("0")).Text());
  } else {
    // Linked and similar records are opened on the library screen with a "*" before the number.
    OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(target.toLongLong()));
  }
}

void LibraryExplorer::Back() {
  // After visiting other records, the library screen goes back to this one.
  if (auto* library = qobject_cast<Library*>(LoadedScreen(screen::kLibrary)))
    if (library->isVisible() && libId_ > 0 && library->ShownRecordId() != libId_)
      OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(libId_));
  Screen::Back();
}

}  // namespace vilmara
