/*
 * Edit screen for one BibleRefs row, linked to its library record through bible_lib_id. The book
 * list is read from BibleTypes at each opening and again whenever that table changes. The stored
 * verse codes bible_from and bible_to are shown as text after loading. On save, the typed From and
 * to are parsed by ParseBibleRange, written back in their normal form, and stored as codes plus a
 * display text. CheckBeforeSave and EscapePressed use the same test for a wholly blank form.
 */
#include "gui/library/bible_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/bible_refs.h"
#include "core/records/data_events.h"
#include "gui/framework/guard.h"
#include "gui/framework/form_builder.h"

namespace vilmara {

BibleEdit::BibleEdit(QWidget* parent)
    : RecordScreen(screen::kBibleEdit, QStringLiteral("Library"), QStringLiteral("BibleRefs"),
                   QStringLiteral("bible_id"), parent) {
  FormBuilder form(this);
  FormBuilder refs = form.Group(QStringLiteral("References"));
  book_ = new QComboBox(refs.Area());
  book_->setObjectName(QStringLiteral("bible_type_id"));
  book_->setMinimumContentsLength(18);
  book_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  refs.AddRow(QStringLiteral("&Bible book"), book_);
  BindField(book_, QStringLiteral("bible_type_id"), {QStringLiteral("Bible book"), false});
  AtOpen([this] { FillBooks(); });
  // A book added in the settings meanwhile is offered at once.
  connect(&DataEvents::Instance(), &DataEvents::DataChanged, this, [this](const QString& table, qint64) {
    // Only changes to BibleTypes count, and only while this screen is active. The blocker keeps
    // the refill from emitting index changes.
    if (table != QLatin1String("BibleTypes") || !IsActive()) return;
    const QSignalBlocker quiet(book_);
    RunGuarded([this] { FillBooks(); });
  });
  // The passage as typed; it is checked and turned into codes when stored.
  from_ = new QLineEdit(refs.Area());
  from_->setObjectName(QStringLiteral("from"));
  from_->setToolTip(QStringLiteral("Chapter:verse, or a chapter alone (eg 3:16 or 3)."));
  // Both passage fields are wide enough for "000:000000" plus 16 pixels of margin.
  const int width = from_->fontMetrics().horizontalAdvance(QStringLiteral("000:000000")) + 16;
  from_->setMaximumWidth(width);
  refs.AddRow(QStringLiteral("&From"), from_);
  to_ = new QLineEdit(refs.Area());
  to_->setObjectName(QStringLiteral("to"));
  to_->setToolTip(QStringLiteral("Chapter:verse, or a chapter alone; empty for the same as \"From\"."));
  to_->setMaximumWidth(width);
  refs.Beside();
  refs.AddRow(QStringLiteral("&to"), to_);
  notes_ = refs.Text(QStringLiteral("bible_notes"), QStringLiteral("&Notes"));
  notes_->setMaxLength(50);
  setMinimumSize(440, 190);
  resize(480, 200);
}

void BibleEdit::FillBooks() {
  // The chosen book id is kept across the refill. If it is no longer listed, or nothing was
  // chosen, the index becomes -1 and the combo is left empty.
  const QVariant keep = book_->currentData();
  book_->clear();
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_id, type_val from BibleTypes where type_id > 1 order by type_srt, type_val"));
  // Column 1 is the shown text, and column 0, the type id, is the item data that findData and the
  // binding use.
  for (int r = 0; r < rows.Count(); ++r) book_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  book_->setMaxVisibleItems(20);
  book_->setCurrentIndex(keep.isValid() ? book_->findData(keep) : -1);
}

void BibleEdit::AfterLoad() {
  from_->setText(FormatBibleVerse(Record().Value(QStringLiteral("bible_from")).toLongLong()));
  to_->setText(FormatBibleVerse(Record().Value(QStringLiteral("bible_to")).toLongLong()));
  book_->setFocus();
}

void BibleEdit::ApplyDefaults() {
  // A new reference starts with no book, linked to the library record given as the parent value.
  book_->setCurrentIndex(-1);
  Record().SetValue(QStringLiteral("bible_lib_id"), ParentValue().toLongLong());
}

bool BibleEdit::CheckBeforeSave() {
  const bool allBlank = book_->currentIndex() < 0 && from_->text().trimmed().isEmpty() &&
                        to_->text().trimmed().isEmpty() && notes_->text().trimmed().isEmpty();
  if (allBlank) return true;  // the save step names what is missing
  // Any text that cannot be read gives no passage, and every refusal is shown one after the other.
  const RangeParse parsed = ParseBibleRange(from_->text(), to_->text());
  if (!parsed.passage) {
    // Nothing invalid reaches the database: the screen stays with what was typed.
    for (const QString& refusal : parsed.refusals) ShowMessage(kNote, refusal);
    return false;
  }
  // The fields are rewritten with the parsed form, so they show what is stored.
  from_->setText(parsed.passage->fromText);
  to_->setText(parsed.passage->toText);
  Record().SetValue(QStringLiteral("bible_from"), parsed.passage->from);
  Record().SetValue(QStringLiteral("bible_to"), parsed.passage->to);
  Record().SetValue(QStringLiteral("bible_ref"), parsed.passage->display);
  return true;
}

// Escape stores what can be stored, as on every record screen; a passage that cannot be read
// would only bring its warning back, so Escape then gives up the edit and the stored
// reference stays as it was.
void BibleEdit::EscapePressed() {
  // In delete mode, or when the passage parses, Escape works as on any record screen. A wholly
  // blank form also goes on to the normal Escape, so that its save step can name what is missing.
  if (Mode() != QLatin1Char('D') && !ParseBibleRange(from_->text(), to_->text()).passage) {
    const bool allBlank = book_->currentIndex() < 0 && from_->text().trimmed().isEmpty() &&
                          to_->text().trimmed().isEmpty() && notes_->text().trimmed().isEmpty();
    if (!allBlank) {
      Cancel();
      return;
    }
  }
  RecordScreen::EscapePressed();
}

QString BibleEdit::MissingFields() const {
  // The same caption is returned whichever of the three fields is empty.
  const bool missing =
      book_->currentIndex() < 0 || from_->text().trimmed().isEmpty() || to_->text().trimmed().isEmpty();
  return missing ? QStringLiteral("Bible book, From/to") : QString();
}

}  // namespace vilmara
