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
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/record_screen.h"
#include "gui/framework/typed_fields.h"

namespace vilmara {

struct FormBuilder::Shared {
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

FormBuilder::FormBuilder(RecordScreen* screen) : screen_(screen), area_(screen->FormArea()), shared_(std::make_shared<Shared>()) {
  // The form area holds columns; the first holds the rows of the form itself, then groups.
  shared_->columns = new QHBoxLayout(area_);
  shared_->columns->setContentsMargins(0, 0, 0, 0);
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

FormBuilder::FormBuilder(RecordScreen* screen, QWidget* area, std::shared_ptr<Shared> shared, int column)
    : screen_(screen), area_(area), column_(column), shared_(std::move(shared)) {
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
  QVBoxLayout* into = shared_->column[column];
  auto* box = new QGroupBox(title, screen_->FormArea());
  new QVBoxLayout(box);
  into->insertWidget(into->count() - 1, box, grows ? 1 : 0);
  if (grows) into->setStretch(into->count() - 1, 0);
  return FormBuilder(screen_, box, shared_, column);
}

FormBuilder& FormBuilder::Beside() {
  beside_ = true;
  return *this;
}

void FormBuilder::Place(QWidget* field, const QString& label, bool expands) {
  QLabel* caption = label.isEmpty() ? nullptr : new QLabel(label, area_);
  if (caption) {
    caption->setBuddy(field);
    caption->setObjectName(QStringLiteral("label_") + field->objectName());
  }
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
    if (tall) grid_->setRowStretch(r, 1);
    shared_->labels << qMakePair(caption, column_);
    AlignLabels();
  }
  // A field without a caption (a check box) still lines up with the fields above it.
  grid_->addLayout(row_, r, 1);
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
  grid_->addWidget(widget, grid_->rowCount(), 0, 1, 2);
}

void FormBuilder::AddRow(const QString& label, QWidget* widget) { Place(widget, label, false); }

template <typename T>
T* FormBuilder::Add(T* field, const QString& column, const QString& label, bool expands, bool typingAllowed) {
  field->setObjectName(column);
  Place(field, label, expands);
  QString plain = label;
  screen_->BindField(field, column, {plain.remove(QLatin1Char('&')), typingAllowed});
  return field;
}

QLineEdit* FormBuilder::Text(const QString& column, const QString& label) {
  return Add(new QLineEdit(area_), column, label, true);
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
  screen_->AtOpen([field, listTable] { FillListChoice(field, listTable); });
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
  if (beside_ && row_) {
    InsertInRow(nullptr, 0);
    InsertInRow(field, 0);
    beside_ = false;
  } else {
    Place(field, QString(), false);
  }
  screen_->BindField(field, column, {QString(text).remove(QLatin1Char('&')), false});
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
