/*
 * Copies the library record whose number leads the opening text, with checkboxes choosing which
 * related data go along. Open parses the id and clears the boxes; "&Yes" gathers them into
 * LibraryCopyOptions and calls CopyLibraryRecord. It then closes, announces the new record and
 * emits Copied with its id, which Library::ShowCopy uses to show the copy.
 */
#include "gui/library/library_copy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/app_paths.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_record.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "gui/framework/guard.h"

namespace vilmara {

// Application-modal, so the library record cannot be changed elsewhere while the choices are made.
LibraryCopy::LibraryCopy(QWidget* parent) : Screen(screen::kLibraryCopy, QStringLiteral("Library"), parent) {
  setWindowTitle(QStringLiteral("Copy record"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(8);
  auto* intro = new QLabel(QStringLiteral("This function makes a copy of the current record. You then only have to "
                                          "make the necessary amendments."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addWidget(new QLabel(QStringLiteral("Please indicate what you want to copy:"), this));
  auto box = [this, layout](const QString& text, const char* name) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::fromLatin1(name));
    layout->addWidget(check);
    return check;
  };
  bibleRefs_ = box(QStringLiteral("Bible reference"), "copy_bible");
  uses_ = box(QStringLiteral("Links to services"), "copy_uses");
  fullText_ = box(QStringLiteral("Full text"), "copy_text");
  fileNames_ = box(QStringLiteral("File names"), "copy_files");
  links_ = box(QStringLiteral("Links to other library records"), "copy_links");
  pictures_ = box(QStringLiteral("Pictures"), "copy_pictures");
  referToOriginal_ = box(QStringLiteral("Reference to original record"), "copy_reference");
  layout->addSpacing(6);
  auto* question = new QLabel(QStringLiteral("Do you want to copy this record ?"), this);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  layout->addWidget(question);
  auto* buttons = new QHBoxLayout();
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("help"));
  help->setAutoDefault(false);
  auto* yes = new QPushButton(QStringLiteral("&Yes"), this);
  yes->setObjectName(QStringLiteral("yes"));
  // Yes is the default, so Enter confirms the copy.
  yes->setDefault(true);
  auto* no = new QPushButton(QStringLiteral("&No"), this);
  no->setObjectName(QStringLiteral("no"));
  no->setAutoDefault(false);
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(yes, &QPushButton::clicked, this, Guarded([this] { Copy(); }));
  // No closes without copying or emitting anything.
  connect(no, &QPushButton::clicked, this, &QWidget::close);
  setWindowModality(Qt::ApplicationModal);
}

bool LibraryCopy::Open() {
  // Only the text before the first ';' counts: "42" or "42;x" give 42, while a non-number gives 0
  // and Open refuses.
  libId_ = OpeningText().section(QLatin1Char(';'), 0, 0).toLongLong();
  // Every choice starts unticked.
  for (QCheckBox* check : findChildren<QCheckBox*>()) check->setChecked(false);
  return libId_ > 0;
}

void LibraryCopy::Copy() {
  LibraryCopyOptions options;
  options.bibleRefs = bibleRefs_->isChecked();
  options.uses = uses_->isChecked();
  options.fullText = fullText_->isChecked();
  options.fileNames = fileNames_->isChecked();
  options.links = links_->isChecked();
  options.pictures = pictures_->isChecked();
  options.referToOriginal = referToOriginal_->isChecked();
  qint64 copy = 0;
  // On a database error the dialog closes, reports with code "I" and emits no Copied, so the
  // library screen keeps its record.
  try {
    copy = CopyLibraryRecord(CurrentDatabase(), libId_, options, Paths().picturesFolder);
  } catch (const DbError& e) {
    close();
    ReportError(QStringLiteral("I"), e.Message());
    return;
  }
  // Closes before announcing, so listeners act with the dialog already gone.
  close();
  DataEvents::Instance().Announce(QStringLiteral("Library"), copy);
  emit Copied(copy);
}

}  // namespace vilmara
