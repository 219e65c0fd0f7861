/*
 * Builds the phone list screen: A to Z buttons and an "All" button, two choice lists and a name
 * box above a grid of contacts. The grid is filled once from the phone list query. Each later
 * change of letter, choice or name only re-filters the rows already loaded, through ApplyFilter,
 * which also renews the caption. Letter keys typed on the screen or in the grid choose a letter
 * just as the buttons do, except while the name box has focus.
 */
#include "gui/contacts/contacts_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/base/screen_names.h"
#include "core/contacts/contact_lists.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/icons.h"
#include "gui/framework/progress.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

ContactsList::ContactsList(QWidget* parent)
    : ListScreen(screen::kContactsList, QStringLiteral("Phone list"), parent) {
  SetTitle(QStringLiteral("In this list you can search the main details of your contacts. You can use the A-Z buttons "
                          "and the selection fields to quickly navigate through the list. You can also navigate via "
                          "the keyboard A-Z."));
  auto* letters = new QGroupBox(QStringLiteral("Names starting with"), this);
  auto* row = new QHBoxLayout(letters);
  row->setSpacing(1);
  // The loop runs 27 times: i from 0 to 25 makes the buttons A to Z, and i = 26 makes "All", whose
  // letter is the empty string.
  for (int i = 0; i <= 26; ++i) {
    auto* b = new QToolButton(letters);
    b->setObjectName(QStringLiteral("letter%1").arg(i));
    const QString letter = i < 26 ? QString(QChar('A' + i)) : QString();
    b->setText(i < 26 ? letter : QStringLiteral("&All"));
    if (i == 26) b->setToolTip(QStringLiteral("Show all contacts from A to Z."));
    // Clicking a letter leaves the keyboard focus where it was, so typed letters keep reaching the
    // grid or the screen.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(i < 26);
    row->addWidget(b);
    // The letter is captured by value, so each button passes its own letter to ChooseLetter.
    connect(b, &QToolButton::clicked, this, [this, letter] { ChooseLetter(letter); });
  }
  row->addStretch(1);
  TopArea()->addWidget(letters);

  auto* choices = new QHBoxLayout();
  choices->setSpacing(8);
  // The label gets the list as its buddy, so the label's mnemonic focuses the list, and any change
  // of choice re-filters at once.
  auto choice = [&](const char* name, const QString& caption) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumContentsLength(14);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* label = new QLabel(caption, this);
    label->setBuddy(list);
    choices->addWidget(label);
    choices->addWidget(list);
    connect(list, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    return list;
  };
  type_ = choice("con_type_id", QStringLiteral("Type of contact"));
  area_ = choice("con_area_type_id", QStringLiteral("Section"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("src_name"));
  auto* nameLabel = new QLabel(QStringLiteral("Name"), this);
  nameLabel->setBuddy(name_);
  choices->addWidget(nameLabel);
  choices->addWidget(name_, 1);
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  clear->setObjectName(QStringLiteral("clear"));
  clear->setToolTip(QStringLiteral("Clear all selections."));
  clear->setAutoDefault(false);
  choices->addWidget(clear);
  TopArea()->addLayout(choices);
  // The name filters only when editing finishes, on Enter or on leaving the box, and not on each
  // keystroke.
  connect(name_, &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });
  connect(clear, &QPushButton::clicked, this, &ContactsList::Clear);

  auto* detail = AddButton(QStringLiteral("&Detail"), QStringLiteral("Select a contact and view the details."), true);
  detail->setObjectName(QStringLiteral("goto_detail"));
  auto* envelope =
      AddButton(QString(), QStringLiteral("Select a contact and send a letter, email, or call the person."), true);
  envelope->setObjectName(QStringLiteral("goto_envelop"));
  envelope->setIcon(ThemeIcon(QStringLiteral("mail-message-new;mail-send;internet-mail"), QStringLiteral("Envelope"),
                              QColor(0x2b, 0x4a, 0x6f), 16));
  envelope->setAccessibleName(QStringLiteral("Envelope"));
  AddStandardButtons();
  connect(detail, &QPushButton::clicked, this, Guarded([this] { Detail(); }));
  connect(Grid(), &GridList::OpenRequested, this, Guarded([this] { Detail(); }));
  // The envelope first opens the chosen contact, as Detail does, and then opens the envelope
  // screen, but only when the contacts screen is registered.
  connect(envelope, &QPushButton::clicked, this, Guarded([this] {
            Detail();
            if (IsScreenRegistered(screen::kContacts)) OpenScreen(screen::kEnvelop, QString());
          }));
  // Lets eventFilter see the grid's key presses before the grid handles them.
  Grid()->installEventFilter(this);
  setWindowTitle(QStringLiteral("My phone list"));
  resize(1240, 620);
}

bool ContactsList::Open() {
  // The choices are read when the list opens, keeping what was chosen.
  for (auto [list, table] : {std::pair{type_, "ContactTypes"}, std::pair{area_, "AreaTypes"}}) {
    const QString keep = list->currentText();
    const QSignalBlocker quiet(list);
    FillListChoice(list, QString::fromLatin1(table));
    list->setCurrentIndex(list->findText(keep));
  }
  return ListScreen::Open();
}

void ContactsList::FillGrid() {
  // This loads every phone list row; the filter that follows narrows them without a new query.
  Grid()->FillList(PhoneListQuery(), PhoneListColumns());
  ApplyFilter();
}

void ContactsList::ApplyFilter() {
  if (ProgressShown()) return;  // long work is running: the selection waits for it
  const RowSet& rows = Grid()->Model()->Rows();
  // No columns means the grid has not been filled yet, so there is nothing to filter.
  if (rows.ColumnCount() == 0) return;
  // The filter returns both the row conditions and the caption that CaptionBase shows.
  const ListFilter filter =
      PhoneListFilter({letter_, type_->currentText(), area_->currentText(), name_->text()}, rows.Columns());
  caption_ = filter.caption;
  Grid()->FilterList(filter.conditions);
}

void ContactsList::ChooseLetter(const QString& letter) {
  letter_ = letter;
  ApplyFilter();
}

void ContactsList::Clear() {
  // Signals are blocked so that resetting the two lists does not filter twice; the single
  // ApplyFilter at the end does it. The chosen letter is kept.
  for (QComboBox* list : {type_, area_}) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(-1);
  }
  name_->clear();
  ApplyFilter();
}

bool ContactsList::LetterKey(QKeyEvent* event) {
  const QString text = event->text().toUpper();
  // Only a single letter from A to Z counts, after upper-casing, so "b" and Shift+B both choose
  // "B". The key is refused while the name box has focus, so names can be typed. It is also
  // refused with Ctrl or Alt held, so shortcuts such as Alt+A for "All" still work.
  if (name_->hasFocus() || text.size() != 1 || text[0] < QLatin1Char('A') || text[0] > QLatin1Char('Z') ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  ChooseLetter(text);
  return true;
}

void ContactsList::keyPressEvent(QKeyEvent* event) {
  if (!LetterKey(event)) ListScreen::keyPressEvent(event);
}

bool ContactsList::eventFilter(QObject* watched, QEvent* event) {
  // The grid would look for the letter among its rows; here a letter chooses the names.
  if (event->type() == QEvent::KeyPress && LetterKey(static_cast<QKeyEvent*>(event))) return true;
  return ListScreen::eventFilter(watched, event);
}

// Opens the contacts screen in mode "V" for the grid's current row.
void ContactsList::Detail() { Grid()->OpenFromList(QStringLiteral("V"), screen::kContacts); }

}  // namespace vilmara
