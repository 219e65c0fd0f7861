/*
 * Edits one row of LibraryRefs that ties the record the screen was opened on, ThisRecord, read
 * from the parent value, to another library record chosen in a combo box. The type combo filters
 * the record combo. FillTypes fills the types and then the records, and each change of type
 * refills the records, keeping the current choice while it is still offered. AfterLoad selects
 * whichever end of the stored link is not this record, and CheckBeforeSave rewrites the row so
 * that it points from this record. Back drops a link with no record chosen instead of saving it.
 */
#include "gui/library/library_link_edit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_links.h"
#include "core/records/data_events.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {

LibraryLinkEdit::LibraryLinkEdit(QWidget* parent)
    : RecordScreen(screen::kLibraryLinkEdit, QStringLiteral("Library"), QStringLiteral("LibraryRefs"),
                   QStringLiteral("libref_id"), parent) {
  AddAboveForm(Introduction(
      QStringLiteral("You can link library records, so that you can define related data in your library."), this));
  FormBuilder form(this);
  FormBuilder link = form.Group(QStringLiteral("Linking library records"));
  type_ = new QComboBox(link.Area());
  type_->setObjectName(QStringLiteral("type_filter"));
  type_->setToolTip(QStringLiteral("Show only records of the same type"));
  link.AddRow(QStringLiteral("Show only records of the same &type"), type_);
  record_ = new QComboBox(link.Area());
  record_->setObjectName(QStringLiteral("libref_ref_id"));
  record_->setMinimumContentsLength(50);
  record_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  record_->setMaxVisibleItems(25);
  link.AddRow(QStringLiteral("Select the library &record to be linked to"), record_);
  detail_ = new QPushButton(QStringLiteral("&Detail"), this);
  detail_->setObjectName(QStringLiteral("goto_detail"));
  detail_->setToolTip(QStringLiteral("View the selected library record."));
  detail_->setAutoDefault(false);
  ButtonRow()->addWidget(detail_);

  // Registered with AtOpen, so the type list and, through FillTypes, the record list are rebuilt
  // from the database each time.
  AtOpen([this] { FillTypes(); });
  connect(type_, &QComboBox::currentIndexChanged, this, Guarded([this] { FillRecords(); }));
  // Detail is usable only while a record with an id above zero is chosen; Chosen gives 0 for no
  // choice.
  connect(record_, &QComboBox::currentIndexChanged, this, [this] { detail_->setEnabled(Chosen() > 0); });
  connect(detail_, &QPushButton::clicked, this, Guarded([this] {
            if (Chosen() > 0) OpenScreen(screen::kLibrary, QStringLiteral("*%1").arg(Chosen()));
          }));
  setMinimumSize(560, 200);
  resize(680, 220);
}

// The parent value read as a number; a value that is not numeric gives 0, which matches no record
// id.
qint64 LibraryLinkEdit::ThisRecord() const { return ParentValue().toLongLong(); }

qint64 LibraryLinkEdit::Chosen() const {
  const QVariant data = record_->currentData();
  // An index of -1 (nothing chosen) or an item without data gives 0, so every caller tests for a
  // value above zero.
  return record_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void LibraryLinkEdit::FillTypes() {
  // Blocked so that clearing and refilling the types does not fire currentIndexChanged and refill
  // the records for every item added; FillRecords is called once at the end instead.
  const QSignalBlocker quiet(type_);
  type_->clear();
  // The empty first item means "no type filter"; it becomes current when added to the cleared
  // combo, so each FillTypes resets the filter, and FillRecords sees an empty type text.
  type_->addItem(QString());
  const RowSet rows = OpenRecords(QStringLiteral("select type_val from LibraryTypes where type_id>1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 0).toString());
  FillRecords();
}

void LibraryLinkEdit::FillRecords() {
  // Read before clear(), which drops the selection, so the chosen record can be selected again
  // after the refill.
  const qint64 keep = Chosen();
  const QSignalBlocker quiet(record_);
  record_->clear();
  const QString type = type_->currentText();
  // With a type, LinkChoiceSql(true) takes the type as its one parameter; without one, the query
  // runs with no parameters. Column 0 is the record id and column 1 the text shown.
  const RowSet rows = OpenRecords(LinkChoiceSql(!type.isEmpty()), type.isEmpty() ? SqlParams{} : SqlParams{type});
  for (int r = 0; r < rows.Count(); ++r) {
    // The record itself is not offered: it cannot be linked to itself.
    if (rows.At(r, 0).toLongLong() == ThisRecord()) continue;
    record_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  }
  // findData gives -1 when the kept record is no longer offered or nothing was kept, which leaves
  // no selection. Signals are blocked, so Detail is updated by hand below.
  record_->setCurrentIndex(record_->findData(keep));
  detail_->setEnabled(Chosen() > 0);
}

void LibraryLinkEdit::AfterLoad() {
  // A link made from the other record shows that record's end here.
  const qint64 from = Record().Value(QStringLiteral("libref_lib_id")).toLongLong();
  const qint64 to = Record().Value(QStringLiteral("libref_ref_id")).toLongLong();
  // Example: a link stored as 7 to 12. Opened from record 12, from (7) is not this record, so 7 is
  // shown; opened from record 7, 12 is shown.
  const qint64 other = from == ThisRecord() ? to : from;
  // Blocked so that selecting the loaded end does not run the index-change handler; Detail is set
  // explicitly below.
  const QSignalBlocker quiet(record_);
  record_->setCurrentIndex(record_->findData(other));
  detail_->setEnabled(Chosen() > 0);
  // In mode 'D' the link is only shown, so both combos are locked.
  record_->setEnabled(Mode() != QLatin1Char('D'));
  type_->setEnabled(Mode() != QLatin1Char('D'));
  record_->setFocus();
}

void LibraryLinkEdit::ApplyDefaults() {
  Record().SetValue(QStringLiteral("libref_lib_id"), ThisRecord());
  // No record chosen, so MissingFields reports "Record" until the user picks one.
  record_->setCurrentIndex(-1);
}

bool LibraryLinkEdit::CheckBeforeSave() {
  // The current row id is passed along with both ends; any non-empty text is a refusal that is
  // shown as a note, and the save is stopped.
  const QString refusal = LinkRefusal(CurrentDatabase(), ThisRecord(), Chosen(), RecordId());
  if (!refusal.isEmpty()) {
    ShowMessage(kNote, refusal);
    return false;
  }
  // Stored from this record, whichever way it pointed before.
  Record().SetValue(QStringLiteral("libref_lib_id"), ThisRecord());
  Record().SetValue(QStringLiteral("libref_ref_id"), Chosen());
  return true;
}

// An empty string means nothing is missing; otherwise the name of the one field.
QString LibraryLinkEdit::MissingFields() const { return Chosen() > 0 ? QString() : QStringLiteral("Record"); }

void LibraryLinkEdit::Back() {
  // An empty link is not kept: a new one is not stored, an existing one is deleted.
  if (IsActive() && Mode() != QLatin1Char('D') && Chosen() <= 0) {
    if (Mode() == QLatin1Char('U') && RecordId() > 0) {
      const qint64 id = RecordId();
      // An existing row is deleted directly and announced under this screen's table, so screens
      // that follow LibraryRefs, such as the link list, hear of it.
      RunSql(QStringLiteral("delete from LibraryRefs where libref_id=?"), {id});
      DataEvents::Instance().Announce(Table(), id);
    }
    // Marked inactive before closing, so the screen is not treated as active while it closes.
    SetActive(false);
    close();
    return;
  }
  RecordScreen::Back();
}

}  // namespace vilmara
