/*
 * Builds the On the road screen, which writes the chosen contacts, agenda, special days and
 * actions to an .xlsx workbook for a phone or tablet. The constructor lays out four checkboxes, a
 * file field with a browse button, and Back, Start and Help. Open fills the widgets from two user
 * settings. Start checks them, stores them back and calls WriteOnTheRoadWorkbook with a progress
 * callback. Return and Enter that reach the screen run Start as well.
 */
#include "gui/filecontrol/synch.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/filecontrol/on_the_road.h"
#include "core/records/settings.h"
#include "gui/framework/framework.h"
#include "gui/framework/progress.h"

namespace vilmara {
namespace {
// Setting keys that Open reads and Start writes, one for the four checkbox flags and one for the
// typed file name. The default name is shown only when no name has been stored.
const QString kStateKey = QStringLiteral("synch.state");
const QString kFileKey = QStringLiteral("synch.file");
const QString kDefaultFile = QStringLiteral("Vilmara.xlsx");

// Used as the browse dialog's start folder and passed to OnTheRoadPath in Start as the folder for
// the typed name.
QString DocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
}  // namespace

Synch::Synch(QWidget* parent) : Screen(QString::fromLatin1(screen::kSynch), QStringLiteral("Synch"), parent) {
  setWindowTitle(QStringLiteral("Vilmara On the road"));
  // The widget is deleted when it closes. Only what Start stored in the settings carries over to
  // the next opening.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(10);
  auto* intro = new QLabel(QStringLiteral("You can take the information in Vilmara with you on a phone or tablet. This "
                                          "function writes a spreadsheet (.xlsx) that the device can open."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* which = new QGroupBox(QStringLiteral("Which information do you want to copy?"), this);
  auto* whichLayout = new QVBoxLayout(which);
  // Makes one checkbox in the group with an object name and a tooltip. The checkboxes are returned
  // and kept in the members that Open and Start use.
  auto box = [which, whichLayout](const char* name, const QString& text, const QString& tip) {
    auto* check = new QCheckBox(text, which);
    check->setObjectName(QString::fromLatin1(name));
    check->setToolTip(tip);
    whichLayout->addWidget(check);
    return check;
  };
  // The tooltips only describe the scope of each export. Start passes just the four booleans on to
  // the writer.
  contacts_ = box("contacts", QStringLiteral("My contacts"), QStringLiteral("All your contacts are copied."));
  agenda_ = box("agenda", QStringLiteral("My appointments and services"),
                QStringLiteral("Only future appointments and services are copied."));
  days_ = box("days", QStringLiteral("Special days"), QStringLiteral("Special days are copied for one month ahead."));
  actions_ = box("actions", QStringLiteral("My actions"), QStringLiteral("Only outstanding actions are copied."));
  layout->addWidget(which);

  auto* where = new QGroupBox(QStringLiteral("Your file for the phone or tablet"), this);
  auto* whereLayout = new QVBoxLayout(where);
  auto* hint = new QLabel(QStringLiteral("Place the file in the folder that will be synchronised with your device."), where);
  hint->setWordWrap(true);
  whereLayout->addWidget(hint);
  auto* fileRow = new QHBoxLayout();
  file_ = new QLineEdit(where);
  file_->setObjectName(QStringLiteral("file"));
  auto* browse = new QToolButton(where);
  browse->setObjectName(QStringLiteral("browse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Open a file on your computer."));
  // A stretch factor of 1 gives the file field the row's spare width while the browse button keeps
  // its size.
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);
  whereLayout->addLayout(fileRow);
  layout->addWidget(where);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout();
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("back"));
  back->setToolTip(QStringLiteral("Back to the previous screen."));
  auto* start = new QPushButton(QStringLiteral("&Start"), this);
  start->setObjectName(QStringLiteral("start"));
  // Start is the default button, and keyPressEvent also sends Return and Enter to Start.
  start->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  help->setToolTip(QStringLiteral("Need help?"));
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(start);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(back, &QPushButton::clicked, this, &Synch::Back);
  connect(start, &QPushButton::clicked, this, &Synch::Start);
  connect(help, &QPushButton::clicked, this, &Synch::Help);
  // An empty result leaves the field unchanged. A chosen path is shown with the platform's
  // separators, which Start converts back with fromNativeSeparators.
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = ChooseFile(1, QStringLiteral("Spreadsheet (*.xlsx)"), DocumentsFolder());
    if (!file.isEmpty()) file_->setText(QDir::toNativeSeparators(file));
  });
  setMinimumWidth(460);
  adjustSize();
}

bool Synch::Open() {
  // The stored text is parsed into the four flags. Start writes that text with OnTheRoadState.
  const OnTheRoadChoices c = ParseOnTheRoadState(UserSetting(UserSettingOp::Read, kStateKey));
  contacts_->setChecked(c.contacts);
  agenda_->setChecked(c.agenda);
  days_->setChecked(c.days);
  actions_->setChecked(c.actions);
  const QString file = UserSetting(UserSettingOp::Read, kFileKey);
  // Without a stored name the field shows the bare name Vilmara.xlsx, which Start resolves with
  // the documents folder.
  file_->setText(file.isEmpty() ? kDefaultFile : file);
  return true;
}

void Synch::Start() {
  // Separators are normalised before the name is resolved. An empty result stops here, before any
  // setting is stored.
  const QString path = OnTheRoadPath(QDir::fromNativeSeparators(file_->text()), DocumentsFolder());
  if (path.isEmpty()) {
    ShowMessage(kProblem, QStringLiteral("You have to specify a file name."));
    return;
  }
  OnTheRoadChoices c;
  c.contacts = contacts_->isChecked();
  c.agenda = agenda_->isChecked();
  c.days = days_->isChecked();
  c.actions = actions_->isChecked();
  // With no box checked, nothing is stored and no file is written.
  if (!c.Any()) {
    ShowMessage(kProblem, QStringLiteral("You have to choose at least one of the options."));
    return;
  }
  // The choices are kept also when the file then cannot be written.
  UserSetting(UserSettingOp::Store, kStateKey, OnTheRoadState(c));
  // The trimmed text is stored rather than the resolved path, so the field shows what was typed
  // the next time the screen opens.
  UserSetting(UserSettingOp::Store, kFileKey, file_->text().trimmed());
  // Progress starts at 0. The callback forwards only steps below 100, and each path out of the try
  // ends with ShowProgress(…, 100), so only Start itself sends the final 100.
  ShowProgress(QStringLiteral("Export"), 0);
  try {
    WriteOnTheRoadWorkbook(CurrentDatabase(), c, path, [](const QString& step, int percent) {
      if (percent < 100) ShowProgress(step, percent);
    });
  } catch (const std::exception& e) {
    ShowProgress(QString(), 100);
    ShowMessage(kProblem, QStringLiteral("The file could not be made.") + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("The message is: ") + QString::fromUtf8(e.what()));
    return;
  }
  ShowProgress(QString(), 100);
  // The written path is shown with native separators. Closing afterwards also deletes the screen.
  ShowMessage(kMessage, QStringLiteral("The file [%f] has been created. You can now copy it to your phone or tablet."),
              QDir::toNativeSeparators(path));
  close();
}

void Synch::keyPressEvent(QKeyEvent* event) {
  // Return and Enter run Start; every other key goes to Screen's handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Start();
    return;
  }
  Screen::keyPressEvent(event);
}

}  // namespace vilmara
