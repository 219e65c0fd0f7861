#include "gui/planning/action_edit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/base/dialogs.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"

namespace vilmara {

ActionEdit::ActionEdit(QWidget* parent)
    : RecordScreen(QStringLiteral("action_edit"), QStringLiteral("Actions"), QStringLiteral("Actions"),
                   QStringLiteral("act_id"), parent) {
  auto* form = new QFormLayout(FormArea());
  form->setContentsMargins(0, 0, 0, 0);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

  ranking_ = new QComboBox(FormArea());
  ranking_->setObjectName(QStringLiteral("act_ranking"));
  ranking_->setEditable(true);
  for (int i = 0; i <= 99; ++i) ranking_->addItem(QString::number(i), i);
  ranking_->setMaxVisibleItems(12);
  ranking_->setMinimumContentsLength(4);
  ranking_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ranking_->setToolTip(QStringLiteral("0 to 99: actions with a higher priority come first."));

  status_ = new QComboBox(FormArea());
  status_->setObjectName(QStringLiteral("act_status_id"));
  FillListChoice(status_, QStringLiteral("ActionTypes"));
  status_->setMinimumContentsLength(14);

  auto* top = new QHBoxLayout();
  top->addWidget(ranking_);
  top->addSpacing(18);
  top->addWidget(new QLabel(QStringLiteral("&Status"), FormArea()));
  top->addSpacing(6);
  top->addWidget(status_, 1);
  static_cast<QLabel*>(top->itemAt(2)->widget())->setBuddy(status_);

  description_ = new QLineEdit(FormArea());
  description_->setObjectName(QStringLiteral("act_notes"));

  start_ = new DateField(FormArea());
  start_->setObjectName(QStringLiteral("act_start"));
  start_->setToolTip(QStringLiteral("The day from which you can work on this action; empty for at once."));
  ready_ = new DateField(FormArea());
  ready_->setObjectName(QStringLiteral("act_date"));
  auto* dates = new QHBoxLayout();
  dates->addWidget(start_);
  dates->addSpacing(18);
  auto* readyLabel = new QLabel(QStringLiteral("&Ready before"), FormArea());
  readyLabel->setBuddy(ready_);
  dates->addWidget(readyLabel);
  dates->addSpacing(6);
  dates->addWidget(ready_);
  dates->addStretch(1);

  notes_ = new QPlainTextEdit(FormArea());
  notes_->setObjectName(QStringLiteral("act_text"));
  notes_->setTabChangesFocus(true);
  auto* enlarge = new QToolButton(FormArea());
  enlarge->setObjectName(QStringLiteral("goto_notes"));
  enlarge->setText(QStringLiteral("..."));
  enlarge->setToolTip(QStringLiteral("Show the notes in a larger window."));
  connect(enlarge, &QToolButton::clicked, this, [this] { ViewNotes(notes_, QStringLiteral("Notes")); });
  auto* notesRow = new QHBoxLayout();
  notesRow->addWidget(notes_, 1);
  notesRow->addWidget(enlarge, 0, Qt::AlignTop);

  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, FormArea());
    l->setBuddy(buddy);
    return l;
  };
  form->addRow(label(QStringLiteral("&Priority"), ranking_), top);
  form->addRow(label(QStringLiteral("&Description"), description_), description_);
  form->addRow(label(QStringLiteral("Starts &on"), start_), dates);
  form->addRow(label(QStringLiteral("&Notes"), notes_), notesRow);

  Bind(ranking_, QStringLiteral("act_ranking"));
  Bind(status_, QStringLiteral("act_status_id"));
  Bind(description_, QStringLiteral("act_notes"));
  Bind(start_, QStringLiteral("act_start"));
  Bind(ready_, QStringLiteral("act_date"));
  Bind(notes_, QStringLiteral("act_text"));

  setMinimumSize(520, 340);
  resize(560, 380);
}

void ActionEdit::AfterLoad() { description_->setFocus(); }

void ActionEdit::ApplyDefaults() {
  Fields().SetValueOf(ranking_, 0);
  Fields().SetValueOf(status_, 1);
}

bool ActionEdit::CheckBeforeSave() {
  const QDate start = start_->Date();
  const QDate ready = ready_->Date();
  if (start.isValid() && ready.isValid() && start.daysTo(ready) < 0) {
    ShowMessage(kNote, QStringLiteral("The start date has to be before the 'ready' date."));
    return false;
  }
  return true;
}

QString ActionEdit::MissingFields() const {
  const bool missing = ranking_->currentText().trimmed().isEmpty() || description_->text().trimmed().isEmpty() ||
                       ready_->IsEmpty();
  return missing ? QStringLiteral("Priority, Description, Date") : QString();
}

}  // namespace vilmara
