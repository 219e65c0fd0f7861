#include "gui/framework/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/records/data_events.h"
#include "core/records/error_report.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/typed_fields.h"

namespace vilmara {

struct FormBuilder::Shared {
  Hooks hooks;
  QWidget* area = nullptr;  // the whole form's, which holds the groups
  // The labels line up within a column of groups; a column beside it has its own width.
  QList<QPair<QGridLayout*, int>> grids;
  QList<QPair<QLabel*, int>> labels;
  QHBoxLayout* columns = nullptr;  // the form area: columns of groups side by side
  QList<QVBoxLayout*> column;      // each ends with a stretch, the groups go above it
};

namespace {
QGridLayout* NewGrid(QWidget* area) {
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  if (area->layout()) static_cast<QBoxLayout*>(area->layout())->addLayout(grid);
  else area->setLayout(grid);
  return grid;
}
}  // namespace

FormBuilder::FormBuilder(RecordScreen* screen) : area_(screen->FormArea()), shared_(std::make_shared<Shared>()) {
  shared_->hooks.bind = [screen](QWidget* field, const QString& column, const FieldBinder::Options& options) {
    screen->BindField(field, column, options);
  };
  shared_->hooks.atOpen = [screen](std::function<void()> work) { screen->AtOpen(std::move(work)); };
  StartColumns(area_);
}

FormBuilder::FormBuilder(QWidget* area, Hooks hooks) : area_(area), shared_(std::make_shared<Shared>()) {
  shared_->hooks = std::move(hooks);
  StartColumns(area_);
}

void FormBuilder::StartColumns(QWidget* area) {
  shared_->area = area;
  // The form area holds columns; the first holds the rows of the form itself, then groups.
  shared_->columns = new QHBoxLayout(area_);
  // A group box keeps the margins of its frame; any other area is a part of a larger layout.
  if (!qobject_cast<QGroupBox*>(area)) shared_->columns->setContentsMargins(0, 0, 0, 0);
  shared_->columns->setSpacing(12);
  auto* first = new QVBoxLayout();
  first->setSpacing(10);
  first->addStretch(1);
  shared_->columns->addLayout(first);
  shared_->column << first;
  grid_ = new QGridLayout();
  grid_->setHorizontalSpacing(10);
  grid_->setVerticalSpacing(8);
  grid_->setColumnStretch(1, 1);
  first->insertLayout(0, grid_);
  shared_->grids << qMakePair(grid_, 0);
}

FormBuilder::FormBuilder(QWidget* area, std::shared_ptr<Shared> shared, int column)
    : area_(area), column_(column), shared_(std::move(shared)) {
  grid_ = NewGrid(area_);
  shared_->grids << qMakePair(grid_, column_);
}

FormBuilder::~FormBuilder() = default;
FormBuilder::FormBuilder(FormBuilder&&) noexcept = default;

FormBuilder FormBuilder::Group(const QString& title, int column, bool grows) {
  while (shared_->column.size() <= column) {
    auto* next = new QVBoxLayout();
    next->setSpacing(10);
    next->addStretch(1);
    // A column beside the first takes the width left over.
    shared_->columns->addLayout(next, 1);
    shared_->column << next;
  }
  auto* box = new QGroupBox(title, shared_->area);
  new QVBoxLayout(box);
  AddToColumn(box, column, grows);
  return FormBuilder(box, shared_, column);
}

void FormBuilder::AddToColumn(QWidget* widget, int column, bool grows) {
  while (shared_->column.size() <= column) {
    auto* next = new QVBoxLayout();
    next->setSpacing(10);
    next->addStretch(1);
    // A column beside the first takes the width left over.
    shared_->columns->addLayout(next, 1);
    shared_->column << next;
  }
  QVBoxLayout* into = shared_->column[column];
  into->insertWidget(into->count() - 1, widget, grows ? 1 : 0);
  if (grows) into->setStretch(into->count() - 1, 0);
}

FormBuilder FormBuilder::Group(const QString& title, QWidget* page) {
  auto* box = new QGroupBox(title, page);
  new QVBoxLayout(box);
  auto* holder = qobject_cast<QBoxLayout*>(page->layout());
  if (!holder) {
    holder = new QVBoxLayout(page);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addStretch(1);
  }
  holder->insertWidget(holder->count() - 1, box);
  return FormBuilder(box, shared_, 0);
}

FormBuilder& FormBuilder::Beside() {
  beside_ = true;
  return *this;
}

FormBuilder& FormBuilder::Across() {
  across_ = true;
  return *this;
}

void FormBuilder::Place(QWidget* field, const QString& label, bool expands) {
  QLabel* caption = label.isEmpty() ? nullptr : new QLabel(label, area_);
  if (caption) {
    caption->setBuddy(field);
    caption->setObjectName(QStringLiteral("label_") + field->objectName());
  }
  if (across_ && row_) return PlaceAcross(field, caption);
  across_ = false;
  if (beside_ && row_) {
    InsertInRow(nullptr, 0);
    if (caption) InsertInRow(caption, 0);
    InsertInRow(field, expands ? 1 : 0);
    beside_ = false;
    return;
  }
  beside_ = false;
  const int r = grid_->rowCount();
  row_ = new QHBoxLayout();
  row_->setSpacing(6);
  row_->addWidget(field, expands ? 1 : 0);
  // Narrow fields keep their width; the room right of them stays empty.
  rowEndsInStretch_ = !expands;
  if (rowEndsInStretch_) row_->addStretch(1);
  if (caption) {
    const bool tall = qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QTextEdit*>(field);
    grid_->addWidget(caption, r, 0, tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
    // A text of a few lines keeps its height; a notes field takes the height left over.
    if (tall && field->maximumHeight() == QWIDGETSIZE_MAX) grid_->setRowStretch(r, 1);
    shared_->labels << qMakePair(caption, column_);
    AlignLabels();
  }
  // A field without a caption (a check box) still lines up with the fields above it.
  grid_->addLayout(row_, r, 1, 1, paired_ ? 3 : 1);
  rows_ << qMakePair(row_, r);
}

void FormBuilder::Respan(QHBoxLayout* row, int at, int span) {
  grid_->removeItem(row);
  row->setParent(nullptr);  // a layout that has a parent is not taken again
  grid_->addLayout(row, at, 1, 1, span);
}

void FormBuilder::PlaceAcross(QWidget* field, QLabel* caption) {
  across_ = false;
  beside_ = false;
  const int r = rows_.isEmpty() ? 0 : rows_.last().second;
  if (!paired_) {
    // From now on a row of one pair spans both: take the rows so far out and put them back.
    paired_ = true;
    grid_->setColumnStretch(3, 1);
    for (const auto& [row, at] : rows_) Respan(row, at, 3);
  }
  // This row keeps to its first pair. The fields of both pairs fill their halves, so that
  // each column of pairs ends in one line.
  Respan(row_, r, 1);
  rows_.removeLast();
  if (rowEndsInStretch_) delete row_->takeAt(row_->count() - 1);
  row_->setStretch(0, 1);
  row_ = new QHBoxLayout();
  row_->setSpacing(6);
  row_->addWidget(field, 1);
  rowEndsInStretch_ = false;
  if (caption) {
    grid_->addWidget(caption, r, 2, Qt::AlignVCenter | Qt::AlignLeft);
    shared_->labels << qMakePair(caption, -1);  // lines up within its group only
  }
  grid_->addLayout(row_, r, 3);
}

void FormBuilder::AlignLabels() {
  int width = 0;
  for (const auto& [label, column] : shared_->labels)
    if (column == column_) width = std::max(width, label->sizeHint().width());
  for (const auto& [grid, column] : shared_->grids)
    if (column == column_) grid->setColumnMinimumWidth(0, width);
}

void FormBuilder::InsertInRow(QWidget* widget, int stretch) {
  if (stretch > 0 && rowEndsInStretch_) {
    // A field that grows takes the room the stretch held.
    delete row_->takeAt(row_->count() - 1);
    rowEndsInStretch_ = false;
  }
  // Before the stretch that ends the row; no widget is a gap between two fields.
  const int at = rowEndsInStretch_ ? row_->count() - 1 : row_->count();
  if (widget) row_->insertWidget(at, widget, stretch);
  else row_->insertSpacing(at, 12);
}

void FormBuilder::AddToRow(QWidget* widget) {
  if (!row_) return AddRow(widget);
  InsertInRow(widget, 0);
}

void FormBuilder::AddRow(QWidget* widget) {
  row_ = nullptr;
  beside_ = false;
  grid_->addWidget(widget, grid_->rowCount(), 0, 1, paired_ ? 4 : 2);
}

void FormBuilder::AddRow(const QString& label, QWidget* widget) { Place(widget, label, false); }

void FormBuilder::Bind(QWidget* field, const QString& column, const QString& label, bool typingAllowed) {
  if (!shared_->hooks.bind) return;
  QString plain = label;
  shared_->hooks.bind(field, column, {plain.remove(QLatin1Char('&')), typingAllowed});
}

void FormBuilder::AtOpen(std::function<void()> work) {
  if (shared_->hooks.atOpen) shared_->hooks.atOpen(std::move(work));
  else work();
}

template <typename T>
T* FormBuilder::Add(T* field, const QString& column, const QString& label, bool expands, bool typingAllowed) {
  field->setObjectName(column);
  Place(field, label, expands);
  Bind(field, column, label, typingAllowed);
  return field;
}

QLineEdit* FormBuilder::Text(const QString& column, const QString& label) {
  return Add(new QLineEdit(area_), column, label, true);
}

QLineEdit* FormBuilder::ShortText(const QString& column, const QString& label, int characters) {
  auto* field = new QLineEdit(area_);
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 12);
  return Add(field, column, label, false);
}

QPlainTextEdit* FormBuilder::Lines(const QString& column, const QString& label, int lines) {
  auto* field = new QPlainTextEdit(area_);
  field->setTabChangesFocus(true);
  field->setFixedHeight(field->fontMetrics().lineSpacing() * lines + 12);
  return Add(field, column, label, true);
}

NumberField* FormBuilder::Number(const QString& column, const QString& label, qint64 minimum, qint64 maximum) {
  auto* field = new NumberField(minimum, maximum, area_);
  field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QString(field->maxLength() + 3, QLatin1Char('0'))) + 12);
  field->setToolTip(QStringLiteral("A number from %1 to %2.").arg(minimum).arg(maximum));
  return Add(field, column, label, false);
}

QComboBox* FormBuilder::NumberChoice(const QString& column, const QString& label, int minimum, int maximum) {
  auto* field = new QComboBox(area_);
  field->setEditable(true);
  field->setInsertPolicy(QComboBox::NoInsert);
  for (int i = minimum; i <= maximum; ++i) field->addItem(QString::number(i), i);
  field->lineEdit()->setValidator(new QIntValidator(minimum, maximum, field));
  field->setMaxVisibleItems(12);
  field->setMinimumContentsLength(static_cast<int>(QString::number(maximum).size()) + 2);
  field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  field->setToolTip(QStringLiteral("A number from %1 to %2.").arg(minimum).arg(maximum));
  return Add(field, column, label, false);
}

AmountField* FormBuilder::Amount(const QString& column, const QString& label) {
  auto* field = new AmountField(area_);
  field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0.000.000,00")) + 16);
  return Add(field, column, label, false);
}

DateField* FormBuilder::Date(const QString& column, const QString& label) {
  return Add(new DateField(area_), column, label, false);
}

QComboBox* FormBuilder::Choice(const QString& column, const QString& label, const QString& listTable) {
  auto* field = new QComboBox(area_);
  field->setMinimumContentsLength(14);
  field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The list is read when the screen opens: building a screen never reads the database.
  AtOpen([field, listTable] { FillListChoice(field, listTable); });
  // A line added to the list meanwhile (in the settings, say) is offered at once; the chosen value stays.
  QObject::connect(&DataEvents::Instance(), &DataEvents::DataChanged, field,
                   [field, listTable](const QString& table, qint64) {
                     if (table != listTable || field->count() == 0 || !HasCurrentDatabase()) return;
                     try {
                       const QSignalBlocker quiet(field);
                       FillListChoice(field, listTable);
                     } catch (const DbError& e) {
                       ReportError(QString(), e.Message());
                     }
                   });
  return Add(field, column, label, false);
}

QComboBox* FormBuilder::ContactChoice(const QString& column, const QString& label) {
  auto* field = new QComboBox(area_);
  field->setMaxVisibleItems(20);
  field->setMinimumContentsLength(24);
  field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  AtOpen([field] {
    field->clear();
    const RowSet rows =
        OpenRecords(QStringLiteral("select con_id, con_name from view_contacts_names order by con_srt, con_name"));
    for (int r = 0; r < rows.Count(); ++r) field->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  });
  return Add(field, column, label, false);
}

QComboBox* FormBuilder::FixedChoice(const QString& column, const QString& label, const QString& items) {
  auto* field = new QComboBox(area_);
  FillChoices(field, items, -1);
  return Add(field, column, label, false);
}

QComboBox* FormBuilder::TypedChoice(const QString& column, const QString& label) {
  auto* field = new QComboBox(area_);
  field->setEditable(true);
  field->setInsertPolicy(QComboBox::NoInsert);
  return Add(field, column, label, false, true);
}

QCheckBox* FormBuilder::Check(const QString& column, const QString& text) {
  auto* field = new QCheckBox(text, area_);
  field->setObjectName(column);
  if (beside_ && row_ && !across_) {
    InsertInRow(nullptr, 0);
    InsertInRow(field, 0);
    beside_ = false;
  } else {
    Place(field, QString(), false);
  }
  Bind(field, column, text, false);
  return field;
}

QPlainTextEdit* FormBuilder::Notes(const QString& column, const QString& label, const QString& title) {
  auto* field = new QPlainTextEdit(area_);
  field->setTabChangesFocus(true);
  Add(field, column, label, true);
  QToolButton* button = NotesButton(field, title);
  AddToRow(button);
  row_->setAlignment(button, Qt::AlignTop);
  return field;
}

RichTextField* FormBuilder::RichText(const QString& column, const QString& label) {
  return Add(new RichTextField(area_), column, label, true);
}

QToolButton* FormBuilder::PickButton(QLineEdit* field, const QString& source, const QString& column) {
  auto* button = ValuePickButton(field, source, column);
  AddToRow(button);
  return button;
}

QLabel* FormBuilder::LabelOf(const QWidget* field) const {
  for (const auto& [label, column] : shared_->labels)
    if (label->buddy() == field) return label;
  return nullptr;
}

}  // namespace vilmara
