/*
 * Builds the first search screen: ten radio options in a button group, five to a column, with the
 * first one checked. The second string of the chosen option, its kind name, is what Next hands to
 * the criteria screen as "*" plus the name. Advanced opens the SQL screen with empty text. Enter
 * without modifiers does the same as Next.
 */
#include "gui/search/search_menu.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/screen_names.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

// Each row pairs the radio caption, with its & accelerator, and the kind name; the name also
// becomes the radio's object name, and the row index becomes the button id.
const char* const kOptions[][2] = {
    {"My &Library", "library"},           {"My &Notepad", "notes"},
    {"My &Contacts", "contacts"},         {"My Co&mmunication", "comm"},
    {"My A&ppointments/visits", "agenda"}, {"My &Services schedule", "roster"},
    {"Special &days", "specialdays"},     {"My Action&s", "actions"},
    {"My &Lending register", "lending"},  {"My &Finances", "tax"},
};

}  // namespace

SearchMenu::SearchMenu(QWidget* parent)
    : Screen(QString::fromLatin1(screen::kSearchMenu), QStringLiteral("Search"), parent) {
  setWindowTitle(QStringLiteral("Search"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* intro = new QLabel(QStringLiteral("Vilmara enables you to find your information simply and fast."), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* frame = new QGroupBox(QStringLiteral("What do you want to search for?"), this);
  auto* grid = new QGridLayout(frame);
  options_ = new QButtonGroup(this);
  int i = 0;
  for (const auto& option : kOptions) {
    auto* radio = new QRadioButton(QLatin1String(option[0]), frame);
    radio->setObjectName(QLatin1String(option[1]));
    options_->addButton(radio, i);
    // Row i % 5, column i / 5: ids 0-4 fill the first column and 5-9 the second, so id 7 lands in
    // row 2, column 1.
    grid->addWidget(radio, i % 5, i / 5);
    ++i;
  }
  // Checking the first option at the start means ChosenKind normally finds a checked id.
  options_->button(0)->setChecked(true);
  layout->addWidget(frame, 1);
  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  auto* advanced = new QPushButton(QStringLiteral("Advanced search ..."), this);
  advanced->setObjectName(QStringLiteral("advanced"));
  advanced->setToolTip(QStringLiteral("Type an SQL statement yourself."));
  auto* next = new QPushButton(QStringLiteral("&Next >>"), this);
  next->setObjectName(QStringLiteral("next"));
  next->setToolTip(QStringLiteral("Go to the screen with search criteria."));
  next->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(advanced);
  buttons->addWidget(next);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, &Screen::Back);
  // The empty text leaves whatever the SQL screen held, because its Open only replaces the text
  // with non-blank text.
  connect(advanced, &QPushButton::clicked, this, [] { OpenScreen(screen::kSqlQuery, QString()); });
  connect(next, &QPushButton::clicked, this, [this] { Next(); });
  connect(help, &QPushButton::clicked, this, &Screen::Help);
}

// checkedId() is -1 when no button is checked; qMax turns that into 0, so "library" is used then.
QString SearchMenu::ChosenKind() const { return QLatin1String(kOptions[qMax(0, options_->checkedId())][1]); }

void SearchMenu::keyPressEvent(QKeyEvent* event) {
  // Enter goes on with the chosen option, as the default button of a dialog would.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    event->accept();
    Next();
    return;
  }
  Screen::keyPressEvent(event);
}

void SearchMenu::Next() { OpenScreen(screen::kSearch, QStringLiteral("*") + ChosenKind()); }

}  // namespace vilmara
