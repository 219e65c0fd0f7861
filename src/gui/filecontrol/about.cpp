/*
 * Shows the program's facts in a fixed-size dialog. The constructor lays out an empty value label
 * for each fact, and AddFact gives each label an object name. Open() later finds each label by
 * that name and fills it from the settings, the application paths and the library versions. Fact()
 * reads a value back by the same name. The dialog deletes itself when closed, and Return, Enter
 * and Escape all close it.
 */
#include "gui/filecontrol/about.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/base/version.h"
#include "core/filecontrol/about_facts.h"
#include "core/mainwindow/website.h"
#include "core/records/settings.h"
#include "gui/framework/framework.h"
#include "gui/framework/icons.h"

namespace vilmara {

About::About(QWidget* parent) : Screen(QString::fromLatin1(screen::kAbout), QStringLiteral("Introduction"), parent) {
  setWindowTitle(QStringLiteral("Vilmara"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // Closing the box deletes it, so a new About is built for each opening.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 18);
  layout->setSpacing(18);
  auto* picture = new QLabel(this);
  // The program icon is drawn at 64 by 64 and kept at the top of its column.
  picture->setPixmap(ProgramIcon().pixmap(64, 64));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  layout->addWidget(picture);

  auto* column = new QVBoxLayout();
  auto* name = new QLabel(QStringLiteral("Vilmara"), this);
  QFont big = name->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.8);
  name->setFont(big);
  column->addWidget(name);
  facts_ = new QFormLayout();
  facts_->setHorizontalSpacing(14);
  facts_->setLabelAlignment(Qt::AlignLeft);
  AddFact(QStringLiteral("Version"), QStringLiteral("version"));
  AddFact(QStringLiteral("User"), QStringLiteral("user"));
  AddFact(QStringLiteral("Extra modules"), QStringLiteral("modules"));
  // The database path can be long, so only this value wraps; AddFact returns the label so the
  // caller can set this.
  AddFact(QStringLiteral("Database"), QStringLiteral("database"))->setWordWrap(true);
  AddFact(QStringLiteral("Qt"), QStringLiteral("qt"));
  AddFact(QStringLiteral("SQLite"), QStringLiteral("sqlite"));
  column->addLayout(facts_);
  // The link row is added only when ProductWebsite() gives a non-empty address. The address is
  // HTML-escaped before it goes into the anchor.
  if (const QString site = ProductWebsite(); !site.isEmpty()) {
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()), this);
    web->setObjectName(QStringLiteral("website"));
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label does not open links by itself; each activated link goes through OpenDocument with
    // this box as its parent.
    connect(web, &QLabel::linkActivated, this, [this](const QString& link) { OpenDocument(this, link); });
    column->addWidget(web);
  }
  column->addStretch(1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  buttons->addWidget(ok);
  column->addLayout(buttons);
  layout->addLayout(column, 1);
  connect(ok, &QPushButton::clicked, this, &About::close);
  setMinimumWidth(440);
}

// The object name is the key that both Open() and Fact() use to find this label again.
QLabel* About::AddFact(const QString& label, const QString& name) {
  auto* value = new QLabel(this);
  value->setObjectName(name);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  facts_->addRow(label, value);
  return value;
}

bool About::Open() {
  // Each findChild depends on the constructor having made a label with that exact object name
  // through AddFact.
  findChild<QLabel*>(QStringLiteral("version"))->setText(AboutVersion(VersionCaption(), Settings().Slot(14)));
  findChild<QLabel*>(QStringLiteral("user"))->setText(Settings().Slot(1));
  const QString modules = ExtraModules(Paths());
  // An empty module list is shown as "none" instead of leaving the row blank.
  findChild<QLabel*>(QStringLiteral("modules"))->setText(modules.isEmpty() ? QStringLiteral("none") : modules);
  findChild<QLabel*>(QStringLiteral("database"))->setText(QDir::toNativeSeparators(Paths().databasePath));
  findChild<QLabel*>(QStringLiteral("qt"))->setText(QString::fromLatin1(qVersion()));
  findChild<QLabel*>(QStringLiteral("sqlite"))->setText(SqliteVersion());
  // The size is fitted again after the texts are set, since the box is fixed-size and the texts
  // were empty when it was laid out.
  adjustSize();
  return true;
}

QString About::Fact(const QString& name) const {
  // An unknown name gives an empty string.
  const QLabel* label = findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

void About::keyPressEvent(QKeyEvent* event) {
  // All three keys close the box; every other key goes on to Screen's handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  Screen::keyPressEvent(event);
}

}  // namespace vilmara
