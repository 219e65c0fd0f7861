/*
 * Builds and drives the library record screen: a type combo and number above grouped text fields,
 * with buttons that open screens tied to the shown record. The type list and free-field captions
 * are filled through the open hook. Each time a record is shown, AfterShow syncs the number,
 * caption, button states and the underline indicators read from the database. Buttons that lead
 * elsewhere go through OpenLinked, which stores the shown record first and proceeds only when it
 * then has a positive id. It passes an opening text built at click time from the id, title and
 * Bible references. Deleting and copying also work on the stored record and announce the change
 * through DataEvents.
 */
#include "gui/library/library.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/base/app_paths.h"
#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/db/database.h"
#include "core/library/library_record.h"
#include "core/notes/clipboard_notes.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "gui/exchange/printing.h"
#include "gui/framework/form_builder.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/notes/postit_edit.h"
#include "gui/library/library_copy.h"

namespace vilmara {
namespace {

// The table named to BrowsingScreen, handed to the value picker, and announced after a delete.
const QString kTable = QStringLiteral("Library");


}  // namespace

// BuildForm must run before BuildButtons and UpdateButtons, since the button lambdas read title_
// and bibleRef_ and UpdateButtons touches every button pointer.
Library::Library(QWidget* parent)
    : BrowsingScreen(screen::kLibrary, QStringLiteral("Library"), kTable, QStringLiteral("lib_id"),
                     QStringLiteral("record"), parent) {
  setWindowTitle(QStringLiteral("My library"));
  BuildForm();
  BuildButtons();
  UpdateButtons();
  resize(1080, 680);
}

void Library::BuildForm() {
  AddAboveForm(Introduction(
      QStringLiteral("You can enter information about all your books, articles, poems, pictures, music, sermons etc. "
                     "You can also store the full text (sermons, articles etc) and refer to external files (music, "
                     "video etc)."),
      this));

  // Type and number, above the frames.
  const TypeAndNumber top = TypeAndNumberRow(this, QStringLiteral("lib_type_id"), QStringLiteral("lib_id"));
  type_ = top.type;
  number_ = top.number;
  BindField(type_, QStringLiteral("lib_type_id"), {QStringLiteral("Type"), false});
  // The type list is not filled here but through AtOpen, so a list changed elsewhere is read again
  // and the selection restored by FillTypes.
  AtOpen([this] { FillTypes(); });
  AddAboveForm(top.row);

  FormBuilder form(this);
  // The ".." beside a text: the values used before, once the type is known.
  auto picker = [this](FormBuilder& group, QLineEdit* field) {
    auto* button = new QToolButton(group.Area());
    button->setObjectName(QStringLiteral("pick_") + field->objectName());
    button->setText(QStringLiteral(".."));
    button->setToolTip(QStringLiteral("Choose from the values you used before."));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, Guarded([this, field] {
              if (TypeId() <= 1) {
                ShowMessage(kMessage, QStringLiteral("Please enter the type first."));
                return;
              }
              // The field's object name goes along with the table, so each picker works on the
              // values of its own field.
              PickValue(field, kTable, field->objectName());
            }));
    group.AddToRow(button);
  };
  // Captures by reference (picker and this), which holds because the lambda is only called inside
  // BuildForm; it returns the field so callers can keep it.
  auto text = [&](FormBuilder& group, const char* column, const QString& label, int length, bool pick) {
    QLineEdit* field = group.Text(QString::fromLatin1(column), label);
    field->setMaxLength(length);
    if (pick) picker(group, field);
    return field;
  };

  FormBuilder publication = form.Group(QStringLiteral("Publication"), 0);
  text(publication, "lib_author", QStringLiteral("Author(s)"), 100, true);
  title_ = text(publication, "lib_title", QStringLiteral("Title"), 100, true);
  text(publication, "lib_subtitle", QStringLiteral("Subtitle"), 100, false);
  text(publication, "lib_source", QStringLiteral("Source"), 50, true);
  text(publication, "lib_publisher", QStringLiteral("Publisher"), 50, true);
  text(publication, "lib_edition", QStringLiteral("Edition"), 50, true);
  QLineEdit* page = text(publication, "lib_page", QStringLiteral("Page"), 20, false);
  // Room for fourteen digit-wide characters plus 16 pixels, so the short page field stays narrow
  // instead of filling the row.
  page->setMaximumWidth(page->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('0'))) + 16);
  KeepLeft(publication.Area(), page);
  text(publication, "lib_remark", QStringLiteral("Remarks"), 100, false);

  FormBuilder files = form.Group(QStringLiteral("References to external files"), 0);
  files_ = text(files, "lib_files", QStringLiteral("File names"), 250, false);
  auto* open = new QToolButton(files.Area());
  open->setObjectName(QStringLiteral("add_file"));
  open->setText(QStringLiteral("..."));
  open->setToolTip(QStringLiteral("Open a file on your computer."));
  open->setFocusPolicy(Qt::NoFocus);
  connect(open, &QToolButton::clicked, this, &Library::AddFile);
  files.AddToRow(open);

  FormBuilder classification = form.Group(QStringLiteral("Classification"), 1);
  text(classification, "lib_subject", QStringLiteral("Subject"), 50, true);
  // Read-only and not bound to a column; UpdateIndicators fills it from ReadBibleRefSummary and
  // the Bible button is the way to change it.
  bibleRef_ = new QLineEdit(classification.Area());
  bibleRef_->setObjectName(QStringLiteral("bible_ref"));
  bibleRef_->setReadOnly(true);
  bibleRef_->setFocusPolicy(Qt::NoFocus);
  bibleRef_->setToolTip(QStringLiteral("Click on the button <Bible> to change this field."));
  classification.AddRow(QStringLiteral("Bible ref"), bibleRef_);
  GrowInRow(classification.Area(), bibleRef_);
  // Each choice list is drawn from the lookup table named last (SermonTypes, YearTypes).
  classification.Choice(QStringLiteral("lib_sermon_type_id"), QStringLiteral("Type of service"),
                        QStringLiteral("SermonTypes"));
  classification.Choice(QStringLiteral("lib_year_type_id"), QStringLiteral("Liturgical year"),
                        QStringLiteral("YearTypes"));

  FormBuilder notes = form.Group(QStringLiteral("Notes"), 1, true);
  // Four free fields lib_spec1 to lib_spec4; for i = 0 the column is "lib_spec1" with default
  // label "Field 1". The labels are kept so FillTypes can rename them from settings.
  for (int i = 0; i < 4; ++i) {
    const QByteArray column = "lib_spec" + QByteArray::number(i + 1);
    QLineEdit* field = text(notes, column.constData(), QStringLiteral("Field %1").arg(i + 1), 50, true);
    specLabels_[static_cast<size_t>(i)] = notes.LabelOf(field);
  }
  text(notes, "lib_keywords", QStringLiteral("Keywords"), 100, true);
  notes.Notes(QStringLiteral("lib_notes"), QStringLiteral("Notes"), QStringLiteral("Notes"));

  // Gives every column of the form area equal stretch, but only when that area's layout is a box
  // layout.
  if (auto* columns = qobject_cast<QBoxLayout*>(FormArea()->layout()))
    for (int c = 0; c < columns->count(); ++c) columns->setStretch(c, 1);
  // The caption follows the title as it is typed, not only when a record is shown.
  connect(title_, &QLineEdit::textChanged, this, &Library::UpdateCaption);
}

void Library::BuildButtons() {
  // autoDefault is off so pressing Enter in a field does not click one of these buttons.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
  };
  insert_ = button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new record."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Delete this record."));
  bible_ = button(QStringLiteral("&Bible"), "goto_bible", QStringLiteral("Add bible references to this record."));
  service_ = button(QStringLiteral("&Service"), "goto_service",
                    QStringLiteral("Specify where and when you used this information."));
  text_ = button(QStringLiteral("T&ext"), "goto_text", QStringLiteral("Add a full text to this record."));
  lending_ = button(QStringLiteral("&Lending"), "goto_lending",
                    QStringLiteral("Manage the lending register for this library record."));
  link_ = button(QStringLiteral("&Link"), "goto_link", QStringLiteral("Link this record to other records."));
  explorer_ = button(QStringLiteral("Explo&re"), "goto_explorer",
                     QStringLiteral("Show all references that are contained in this record."));
  palster_ = button(QStringLiteral("Palster"), "goto_palster", QStringLiteral("Classify this record."));
  copy_ = button(QStringLiteral("&Copy"), "copy", QStringLiteral("Make a copy of this record."));
  postit_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this record."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  pic_ = button(QStringLiteral("P&ictures"), "goto_pic", QStringLiteral("Add pictures and photos."));
  QPushButton* search = button(QStringLiteral("Se&arch"), "searchit", QStringLiteral("Search ..."));
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this screen."));

  connect(insert_, &QPushButton::clicked, this, Guarded([this] { NewOrSave(); }));
  connect(delete_, &QPushButton::clicked, this, Guarded([this] { DeleteShown(); }));
  connect(copy_, &QPushButton::clicked, this, Guarded([this] { CopyShown(); }));
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(search, &QPushButton::clicked, this, [] { OpenScreen(screen::kSearch, QStringLiteral("*library")); });
  // The opening text is a function called at click time, so it uses the id and title shown then,
  // not those at construction.
  auto linked = [this](QPushButton* b, const char* screen, std::function<QString()> opening) {
    connect(b, &QPushButton::clicked, this, Guarded([this, screen, opening] { OpenLinked(screen, opening()); }));
  };
  // Title and Bible reference summary joined by one space, e.g. title "Advent" and refs "Isa 9"
  // give "Advent Isa 9".
  auto withRef = [this] { return Title() + QLatin1Char(' ') + BibleRefText(); };
  // With id 42 and title "Psalms" the openings are "42;Psalms" here, "*42;Psalms …" for the text
  // screen and "42;L;Psalms" for lending.
  linked(bible_, screen::kBibleList, [this] { return QStringLiteral("%1;").arg(ShownId()) + Title(); });
  linked(service_, screen::kLibraryUses, [=, this] { return QStringLiteral("%1;").arg(ShownId()) + withRef(); });
  linked(text_, screen::kLibraryText, [=, this] { return QStringLiteral("*%1;").arg(ShownId()) + withRef(); });
  linked(lending_, screen::kLendList, [this] { return QStringLiteral("%1;L;").arg(ShownId()) + Title(); });
  linked(link_, screen::kLibraryLinks, [=, this] { return QStringLiteral("%1;").arg(ShownId()) + withRef(); });
  // Explorer and classification get an empty opening; the explorer reads the record id from this
  // screen itself.
  linked(explorer_, screen::kLibraryExplorer, [] { return QString(); });
  linked(palster_, screen::kClassification, [] { return QString(); });
  linked(postit_, screen::kPostitEdit, [this] { return QStringLiteral("L;%1;").arg(ShownId()) + windowTitle(); });
  linked(tax_, screen::kTaxList, [this] { return QStringLiteral("L;%1;").arg(ShownId()) + windowTitle(); });
  linked(pic_, screen::kPicList, [this] { return QStringLiteral("%1;L").arg(ShownId()); });

  // Upper row: navigation bar on the left, then the linked-screen buttons pushed right; lower row:
  // the record actions, with print beside help.
  auto* links = new QHBoxLayout();
  links->setSpacing(6);
  links->addWidget(NavigationBar());
  links->addStretch(1);
  for (QPushButton* b : {bible_, service_, text_, lending_, link_, explorer_, palster_}) links->addWidget(b);
  AddAboveButtons(links);
  ButtonRow()->setSpacing(6);
  for (QPushButton* b : {insert_, delete_, copy_, search, postit_, tax_, pic_}) ButtonRow()->addWidget(b);
  AddBesideHelp(print);
}

void Library::FillTypes() {
  // The current type id is saved before clearing, so a refill keeps the selection when that id is
  // still in the list.
  const QVariant keep = type_->currentData();
  type_->clear();
  // Every record has a type: the empty first row of the list is not offered.
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_id, type_val from LibraryTypes where type_id > 1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  // With no saved selection, or an id no longer listed (findData gives -1), the combo is left with
  // nothing chosen.
  type_->setCurrentIndex(keep.isValid() ? type_->findData(keep) : -1);
  // Each free-field caption comes from settings; a blank setting falls back to "Field n".
  for (int i = 0; i < 4; ++i) {
    const QString label = Settings().FreeFieldLabel(i).trimmed();
    specLabels_[static_cast<size_t>(i)]->setText(label.isEmpty() ? QStringLiteral("Field %1").arg(i + 1)
                                                                 : LiteralCaption(label));
  }
  // The classification button is shown only when a classification path is set and the file exists.
  palster_->setVisible(!Paths().classificationPath.isEmpty() && QFileInfo::exists(Paths().classificationPath));
}

void Library::AfterLoad() {}

// Which fields are required depends on the chosen type, so the check is delegated with the type
// id.
QString Library::MissingFields() const { return LibraryMissingFields(TypeId()); }

// Runs whenever a record is shown: the type row is usable only while a record is showing, and a
// new row (id 0) shows no number.
void Library::AfterShow() {
  type_->parentWidget()->setEnabled(IsShowing());
  const qint64 id = ShownId();
  number_->setText(id > 0 ? QString::number(id) : QString());
  UpdateCaption();
  UpdateButtons();
  UpdateIndicators();
  if (IsNewRow()) type_->setFocus();
  // The note is looked up on a zero-delay timer so it runs after the current event is handled;
  // otherwise any open "L" note is closed.
  if (id > 0 && IsMarkedOpen()) QTimer::singleShot(0, this, Guarded([this] { ShowNoteIfAny(); }));
  else CloseClipboardNote(QStringLiteral("L"));
}

// When the screen comes back into view only the indicators are reread, since linked screens may
// have added or removed references.
void Library::ShownAgain() { UpdateIndicators(); }

QString Library::BibleRefText() const { return bibleRef_->text(); }

QString Library::Title() const { return title_->text(); }

// Gives 0 when no item is selected or the item has no data, which the picker and MissingFields
// treat as no type.
qint64 Library::TypeId() const {
  const QVariant data = type_->currentData();
  return type_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void Library::UpdateCaption() {
  // Without a shown record the caption falls back to the plain screen title.
  if (!IsShowing()) {
    setWindowTitle(QStringLiteral("My library"));
    return;
  }
  setWindowTitle(LibraryCaption(ShownId(), title_->text()));
}

void Library::UpdateButtons() {
  // Every button that needs a stored record is enabled only for id > 0; the classification button
  // is governed by FillTypes instead.
  const bool stored = ShownId() > 0;
  for (QPushButton* b : {bible_, service_, text_, lending_, link_, explorer_, copy_, postit_, tax_, pic_, delete_})
    b->setEnabled(stored);
  // The same button adds a new record and, while a new row is shown, saves it.
  insert_->setText(IsNewRow() ? QStringLiteral("&Save") : QStringLiteral("&New"));
  insert_->setToolTip(IsNewRow() ? QStringLiteral("Store this new record.") : QStringLiteral("Add a new record."));
  insert_->setEnabled(WalksAll() && IsMarkedOpen());
}

void Library::UpdateIndicators() {
  const qint64 id = ShownId();
  // For a new row no query is made and the default links leave every button without underline.
  const LibraryLinks links = id > 0 ? ReadLibraryLinks(CurrentDatabase(), id) : LibraryLinks{};
  SetUnderlined(bible_, links.bibleRefs);
  SetUnderlined(lending_, links.lending);
  SetUnderlined(text_, links.text);
  SetUnderlined(service_, links.uses);
  SetUnderlined(link_, links.links);
  bibleRef_->setText(id > 0 ? ReadBibleRefSummary(CurrentDatabase(), id) : QString());
  bibleRef_->setCursorPosition(0);
}

void Library::ShowNoteIfAny() {
  const qint64 id = ShownId();
  // Checked again because the record or database may have changed between scheduling and the timer
  // firing.
  if (id <= 0 || !HasCurrentDatabase()) return;
  const bool hasNote = HasClipboardNote(CurrentDatabase(), QStringLiteral("L"), id);
  // The note button is bold exactly when a note exists for this record.
  QFont font = postit_->font();
  font.setBold(hasNote);
  postit_->setFont(font);
  // The note stands beside the record by itself; a record without one hides the window.
  if (isVisible()) ShowClipboardNote(this, QStringLiteral("L"), id);
}

// Appends the chosen file with "; " between names, e.g. "a.mp3" then "b.pdf" gives "a.mp3; b.pdf";
// a cancelled choice returns empty and changes nothing.
void Library::AddFile() {
  const QString file = ChooseFile(0);
  if (file.isEmpty()) return;
  const QString now = files_->text().trimmed();
  files_->setText(now.isEmpty() ? file : now + QStringLiteral("; ") + file);
}

void Library::OpenLinked(const char* screen, const QString& openingText) {
  // Stores first so the other screen sees the current values; a failed store, or a store that
  // leaves no id, opens nothing.
  if (!StoreShown()) return;
  if (ShownId() <= 0) return;
  OpenScreen(QString::fromLatin1(screen), openingText);
}

// Asks twice when services use the record; either refusal stops before anything is deleted.
void Library::DeleteShown() {
  const qint64 id = ShownId();
  if (id <= 0) return;
  if (!ShowMessage(kConfirmDestructive, QStringLiteral("Do you want to delete this information?\r\n\r\nAll related "
                                                       "information will also be deleted!")))
    return;
  if (CountLibraryUses(CurrentDatabase(), id) > 0 &&
      !ShowMessage(kConfirmDestructive, QStringLiteral("This library record is linked to one or more sevices.\r\n\r\n"
                                                       "Are you sure you want to delete this information?")))
    return;
  // A database error is reported with code "D" and the record stays shown; the announce, signal
  // and forget steps run only after a successful delete.
  try {
    DeleteLibraryRecord(CurrentDatabase(), id, Paths().picturesFolder);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("D"), e.Message());
    return;
  }
  DataEvents::Instance().Announce(kTable, id);
  emit RecordDeleted(id);
  ForgetShown(id);
}

void Library::CopyShown() {
  // The copy is made of what is on the screen: the shown record is stored first.
  if (!StoreShown() || ShownId() <= 0) return;
  // UniqueConnection keeps ShowCopy from being connected more than once when the same copy screen
  // object is returned again.
  auto* copy = qobject_cast<LibraryCopy*>(OpenScreen(screen::kLibraryCopy, QString::number(ShownId())));
  if (copy) connect(copy, &LibraryCopy::Copied, this, &Library::ShowCopy, Qt::UniqueConnection);
}

void Library::ShowCopy(qint64 id) {
  // The new copy is shown so the user edits the copy, not the original.
  ShowAddedRow(id);
  ShowMessage(kMessage, QStringLiteral("The copy has been made - you can now edit this record."));
}

}  // namespace vilmara
