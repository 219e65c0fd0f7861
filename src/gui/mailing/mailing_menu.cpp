/*
 * The mailing menu offers three options by radio button: make a new template from a typed name,
 * edit an existing one, or run a mailing with one. Next turns the checked option and its name into
 * one of two things: opening the notepad on a Notes row, or starting a contact search that carries
 * the template's name. Both lists are filled from the current database's template names when the
 * screen opens, and again whenever the Notes table is announced as changed. Typing a name or
 * picking a list entry checks the matching option. OpenTemplate finds a template by subject and
 * mailing type, and inserts a note only when making one and none of that name exists.
 */
#include "gui/mailing/mailing_menu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/mailing/mail_merge.h"
#include "core/records/data_events.h"
#include "core/search/found_records.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/found_actions.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

MailingMenu::MailingMenu(QWidget* parent)
    : Screen(QString::fromLatin1(screen::kMailingMenu), QStringLiteral("Letters"), parent) {
  setWindowTitle(QStringLiteral("Mailing"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(10);
  layout->addWidget(Introduction(QStringLiteral("Vilmara enables you to generate mailings from your contacts data."), this));

  auto* box = new QGroupBox(QStringLiteral("What do you want to do?"), this);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);
  grid->setColumnStretch(1, 1);
  makeNew_ = new QRadioButton(QStringLiteral("Make new template:"), box);
  makeNew_->setObjectName(QStringLiteral("opt_0"));
  edit_ = new QRadioButton(QStringLiteral("Edit mailing template"), box);
  edit_->setObjectName(QStringLiteral("opt_1"));
  run_ = new QRadioButton(QStringLiteral("Run mailing:"), box);
  run_->setObjectName(QStringLiteral("opt_2"));
  newName_ = new QLineEdit(box);
  newName_->setObjectName(QStringLiteral("list_new"));
  newName_->setMaxLength(50);  // a note's subject
  newName_->setToolTip(QStringLiteral("Please enter a concise and clear name for the new template."));
  editList_ = new QComboBox(box);
  editList_->setObjectName(QStringLiteral("list_edit"));
  editList_->setToolTip(QStringLiteral("Select from the list of templates."));
  runList_ = new QComboBox(box);
  runList_->setObjectName(QStringLiteral("list_run"));
  runList_->setToolTip(editList_->toolTip());
  for (QComboBox* list : {editList_, runList_}) list->setMinimumWidth(280);
  grid->addWidget(makeNew_, 0, 0);
  grid->addWidget(newName_, 0, 1);
  grid->addWidget(edit_, 1, 0);
  grid->addWidget(editList_, 1, 1);
  grid->addWidget(run_, 2, 0);
  grid->addWidget(runList_, 2, 1);
  layout->addWidget(box);
  layout->addSpacing(6);
  // Run is checked at the start, so picking from the run list and pressing Next starts a mailing
  // without touching the options.
  run_->setChecked(true);

  // Only user actions switch the option: textEdited fires on typing but not on clear(), and
  // activated fires only when the user picks an entry. Open and FillTemplates therefore never
  // change the checked option.
  connect(newName_, &QLineEdit::textEdited, this, [this] { makeNew_->setChecked(true); });
  connect(editList_, &QComboBox::activated, this, [this] { edit_->setChecked(true); });
  connect(runList_, &QComboBox::activated, this, [this] { run_->setChecked(true); });

  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen."));
  back->setAutoDefault(false);
  auto* next = new QPushButton(QStringLiteral("&Next >>"), this);
  next->setObjectName(QStringLiteral("ok"));
  next->setToolTip(QStringLiteral("Go to the screen with search criteria."));
  next->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Need help?"), this);
  help->setObjectName(QStringLiteral("help"));
  help->setAutoDefault(false);
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(next);
  layout->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, &MailingMenu::Back);
  connect(help, &QPushButton::clicked, this, &MailingMenu::Help);
  connect(next, &QPushButton::clicked, this, Guarded([this] { Next(); }));
  // A template made or renamed here or in the notepad is offered at once.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table) {
    // Changes to any other table leave the lists as they are; the table name is compared without
    // regard to case.
    if (table.compare(QLatin1String("Notes"), Qt::CaseInsensitive) == 0) RunGuarded([this] { FillTemplates(); });
  });
  resize(540, layout->sizeHint().height());
}

// Each opening empties both lists first, so FillTemplates finds no current entry and leaves both
// unselected. The typed name is cleared too, but the checked option stays as it was on the last
// visit.
bool MailingMenu::Open() {
  newName_->clear();
  for (QComboBox* list : {editList_, runList_}) list->clear();
  FillTemplates();
  return true;
}

void MailingMenu::FillTemplates() {
  // Without a current database the lists keep what they hold, which after Open is nothing.
  if (!HasCurrentDatabase()) return;
  const QStringList names = MailingTemplateNames(CurrentDatabase());
  for (QComboBox* list : {editList_, runList_}) {
    // A list without a current entry remembers an empty name, and that leads to index -1 below, so
    // it stays unselected.
    const QString chosen = list->currentIndex() >= 0 ? list->currentText() : QString();
    // Filling is no choice of the user's: the chosen option stays.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(names);
    // A remembered name that is gone gives indexOf -1, so the choice is cleared rather than moved
    // to another template. Example: "Newsletter" among {"Invoice", "Newsletter"} gives index 1.
    list->setCurrentIndex(chosen.isEmpty() ? -1 : static_cast<int>(names.indexOf(chosen)));
  }
}

void MailingMenu::Next() {
  // The name is read only from the checked option's own control, so text typed for a new template
  // is ignored while Edit or Run is checked.
  const QString name = (makeNew_->isChecked() ? newName_->text()
                        : edit_->isChecked()  ? editList_->currentText()
                                              : runList_->currentText())
                           .trimmed();
  // This also catches an empty list or a list with nothing chosen, whose current text is empty.
  if (name.isEmpty()) {
    ShowMessage(kNote, QStringLiteral("Please specify a name for the template!"));
    return;
  }
  if (makeNew_->isChecked()) {
    OpenTemplate(true, name);
  } else if (edit_->isChecked()) {
    OpenTemplate(false, name);
  } else {
    // The template name travels in the search request together with the mailing action; nothing is
    // merged here.
    FoundRecords request;
    request.kind = SearchKind::kContacts;
    request.action = FoundAction::kMailing;
    request.mailingName = name;
    request.title = QStringLiteral("Select contacts for mailing");
    StartSearch(request);
  }
}

void MailingMenu::OpenTemplate(bool make, const QString& name) {
  Database& db = CurrentDatabase();
  // Templates are Notes rows of the mailing note type. A note of another type with the same
  // subject is never found.
  const qint64 type = MailingTypeId(db);
  // With several templates of one name, the one with the lowest note_id is the one found, and so
  // the one opened.
  const QString find = QStringLiteral("select note_id from Notes where note_subject = ? and note_type_id = ? "
                                      "order by note_id limit 1");
  auto existing = db.QueryValue(find, {name, type});
  if (make) {
    if (existing) {
      // A second note of the same name would never be opened: the first one is.
      ShowMessage(kMessage, QStringLiteral("There already is a mailing template [%f]. It is opened for you."), name);
    } else {
      // The new template is dated today and gets only its type, date and subject; its text is
      // written later in the notepad.
      db.RunSql(QStringLiteral("insert into Notes (note_type_id, note_date, note_subject) values (?, ?, ?)"),
                {type, IsoDate(Today()), name});
      // The new row's id takes the place of the empty lookup result, so the notepad below opens
      // the note just made.
      existing = db.LastInsertId();
      DataEvents::Instance().Announce(QStringLiteral("Notes"), existing->toLongLong());
      ShowMessage(kMessage, QStringLiteral("You can now edit the new mailing template. Using the button 'Insert' "
                                           "you can add fields."));
    }
  }
  // With Edit checked, a name that matches no template opens nothing and shows no message.
  if (!existing) return;
  // The notepad receives the note id with '*' in front as its opening text.
  OpenScreen(QString::fromLatin1(screen::kNotes), QStringLiteral("*") + existing->toString());
}

}  // namespace vilmara
