/*
 * Palster screen with two lazily filled trees: classes on the left, and on the right keywords
 * under their first letter. Open reads the thesaurus file; the lower levels are read when a node
 * is expanded or chosen. Choosing a leaf class or a keyword sets chosen_ and shows its note.
 * keywordTarget_ remembers which tree was used last. Apply then writes chosen_ into the loaded
 * library screen, either into lib_keywords or into each lib_spec field whose free-field label
 * contains "Palster", and hides the screen.
 */
#include "gui/library/classification.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_links.h"
#include "core/library/thesaurus.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

QTreeWidget* MakeTree(const QString& name, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  return tree;
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

Classification::Classification(QWidget* parent) : Screen(screen::kClassification, QStringLiteral("Palster"), parent) {
  setWindowTitle(QStringLiteral("Palster codering"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Introduction(QStringLiteral("In Vilmara kunt u de gestandaardiseerde Palster classificaties en "
                                                "trefwoorden toevoegen aan uw bibliotheekrecords."),
                                 this));
  auto* trees = new QGridLayout();
  classes_ = MakeTree(QStringLiteral("classes"), this);
  keywords_ = MakeTree(QStringLiteral("keywords"), this);
  trees->addWidget(Heading(QStringLiteral("Palster classificatie"), this), 0, 0);
  trees->addWidget(Heading(QStringLiteral("Palster trefwoorden"), this), 0, 1);
  trees->addWidget(classes_, 1, 0);
  trees->addWidget(keywords_, 1, 1);
  trees->setColumnStretch(0, 3);
  trees->setColumnStretch(1, 2);
  layout->addLayout(trees, 1);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("note"));
  note_->setWordWrap(true);
  note_->setFrameShape(QFrame::StyledPanel);
  note_->setMinimumHeight(note_->fontMetrics().height() * 4);
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(note_);

  auto* buttons = new QHBoxLayout();
  // No button becomes the default when it takes the focus, so Enter in a tree does not press
  // Replace or Add.
  auto button = [this, buttons](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* replace = button(QStringLiteral("&Replace"), "replace",
                                QStringLiteral("Replace the current contents of the field by the selected value."));
  QPushButton* add = button(QStringLiteral("&Add"), "add", QStringLiteral("Add the selected value to the field."));
  buttons->addStretch(1);
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Show the help for this screen."));
  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  layout->addLayout(buttons);

  // These filters feed eventFilter, which tracks which tree had the focus.
  classes_->installEventFilter(this);
  keywords_->installEventFilter(this);
  connect(classes_, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* item) { FillClass(item); }));
  connect(classes_, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (item) ClassChosen(item);
          }));
  connect(keywords_, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* item) { FillLetter(item); }));
  connect(keywords_, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            if (item) KeywordChosen(item);
          }));
  for (QTreeWidget* tree : {classes_, keywords_})
    connect(tree, &QTreeWidget::itemDoubleClicked, this, Guarded([this](QTreeWidgetItem* item, int) {
              // Letter nodes carry no path, so double clicking a letter never applies. A keyword,
              // or a class with no children loaded, is added to the field.
              if (item && item->childCount() == 0 && !item->data(0, kPathRole).isNull()) Apply(true);
            }));
  connect(replace, &QPushButton::clicked, this, Guarded([this] { Apply(false); }));
  connect(add, &QPushButton::clicked, this, Guarded([this] { Apply(true); }));
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  resize(820, 560);
}

bool Classification::eventFilter(QObject* watched, QEvent* event) {
  // The tree that had the focus last decides what is written.
  if (event->type() == QEvent::FocusIn) keywordTarget_ = watched == keywords_;
  return Screen::eventFilter(watched, event);
}

bool Classification::Open() {
  const QString path = Paths().classificationPath;
  try {
    // This throws for a file that cannot be opened, and is caught below.
    OpenThesaurus(CurrentDatabase(), path);
  } catch (const std::exception& e) {
    // A damaged or foreign file: the record screen stays as it is.
    ShowMessage(kProblem, QStringLiteral("The Palster file %f cannot be read.\r\n\r\n") + QString::fromUtf8(e.what()), path);
    return false;
  }
  classes_->clear();
  keywords_->clear();
  // The choice from an earlier opening is dropped, so Apply does nothing until something is picked
  // again.
  chosen_.clear();
  note_->clear();
  try {
    // An empty path asks for the top classes. Each top item keeps a one-element path.
    for (const QString& value : ClassValues(CurrentDatabase(), {})) {
      auto* item = new QTreeWidgetItem(classes_, {value});
      item->setData(0, kPathRole, QStringList{value});
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
  } catch (const DbError&) {
    // An unreadable class list leaves the tree empty; the keywords may still serve.
  }
  // Gives 26 letter nodes with no path; their keywords are read when a letter opens.
  for (char c = 'A'; c <= 'Z'; ++c) {
    auto* letter = new QTreeWidgetItem(keywords_, {QString(QLatin1Char(c))});
    letter->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  return true;
}

void Classification::FillClass(QTreeWidgetItem* item) {
  // An item that already has children is not read again, so expanding twice never duplicates them.
  if (!item || item->childCount() > 0) return;
  const QStringList path = item->data(0, kPathRole).toStringList();
  QStringList values;
  try {
    values = ClassValues(CurrentDatabase(), path);
  } catch (const DbError&) {
  }
  for (const QString& value : values) {
    auto* child = new QTreeWidgetItem(item, {value});
    // A child's path is its parent's path plus its own value. For example, ["A","A1"] gives the
    // child ["A","A1","x"].
    child->setData(0, kPathRole, QStringList(path) << value);
    // path.size() + 1 is the child's depth. Children at depth 2 to 4 get an indicator, and
    // children at depth 5 show as leaves without being read.
    if (path.size() + 1 < 5) child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  // A class with nothing below it loses its indicator and so shows as a leaf.
  if (values.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void Classification::ClassChosen(QTreeWidgetItem* item) {
  keywordTarget_ = false;
  FillClass(item);
  // A class with classes below it opens instead of being chosen, and chosen_ keeps its earlier
  // value.
  if (item->childCount() > 0) {
    item->setExpanded(true);
    return;
  }
  // A class without classes below it is one to choose.
  const QStringList path = item->data(0, kPathRole).toStringList();
  chosen_ = item->text(0);
  note_->setText(ClassNote(CurrentDatabase(), path));
}

void Classification::FillLetter(QTreeWidgetItem* item) {
  // Only top-level letter nodes are filled; keyword nodes have a parent.
  if (!item || item->parent() || item->childCount() > 0) return;
  QStringList words;
  try {
    words = KeywordsFrom(CurrentDatabase(), item->text(0));
  } catch (const DbError&) {
  }
  for (const QString& word : words) {
    auto* child = new QTreeWidgetItem(item, {word});
    // A keyword keeps its word as a plain string in this role. This makes it non-null for the
    // double-click test.
    child->setData(0, kPathRole, word);
  }
  if (words.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void Classification::KeywordChosen(QTreeWidgetItem* item) {
  keywordTarget_ = true;
  // Choosing a letter opens it; chosen_ and the note stay as they were.
  if (!item->parent()) {
    FillLetter(item);
    item->setExpanded(true);
    return;
  }
  const ThesaurusKeyword info = KeywordInfo(CurrentDatabase(), item->text(0));
  chosen_ = info.use;  // a keyword with a preferred one gives the preferred one
  note_->setText(info.note);
}

void Classification::Apply(bool add) {
  // With nothing chosen, the screen stays open and nothing is written.
  if (chosen_.isEmpty()) return;
  Screen* library = LoadedScreen(screen::kLibrary);
  // Without a loaded library screen, Apply does nothing and the screen stays open.
  if (!library) return;
  QList<QLineEdit*> targets;
  if (keywordTarget_) {
    if (auto* field = library->findChild<QLineEdit*>(QStringLiteral("lib_keywords"))) targets << field;
  } else {
    // Free-field labels 0 to 3 map to lib_spec1 to lib_spec4. Every field with a matching label
    // gets the value.
    for (int i = 0; i < 4; ++i)
      if (Settings().FreeFieldLabel(i).contains(QLatin1String("Palster"), Qt::CaseInsensitive))
        if (auto* field = library->findChild<QLineEdit*>(QStringLiteral("lib_spec%1").arg(i + 1))) targets << field;
  }
  for (QLineEdit* field : targets) {
    const KeywordEdit edit = add ? AddKeyword(field->text(), chosen_, field->maxLength())
                                 : ReplaceKeyword(field->text(), chosen_, field->maxLength());
    // A refusal stops the loop with the screen still open. Fields already written in this call
    // keep their new text.
    if (!edit.refusal.isEmpty()) {
      ShowMessage(kNote, edit.refusal);
      return;
    }
    field->setText(edit.text);
  }
  // Only hidden, because the screen stays loaded and Open builds its trees again next time.
  hide();
}

}  // namespace vilmara
