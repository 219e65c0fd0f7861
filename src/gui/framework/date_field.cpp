/*
 * A date entry built from a line edit and a calendar button in one row. Typed text is read through
 * ParseUserDate and shown through DisplayDate, and the ISO accessors convert through IsoDate and
 * ParseDate. Validate runs whenever editing finishes: it rewrites a valid date into display form,
 * or reports the text and sends the focus back to the field. The calendar popup writes the picked
 * date through SetDate, and every text change fires DateChanged.
 */
#include "gui/framework/date_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/records/error_report.h"

namespace vilmara {

DateField::DateField(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  edit_ = new QLineEdit(this);
  edit_->setPlaceholderText(QStringLiteral("dd-mmm-yyyy"));
  edit_->setMaxLength(20);
  // The sample text has a five-digit year, and 16 pixels are added for the frame, so any
  // display-form date fits without scrolling.
  const int width = edit_->fontMetrics().horizontalAdvance(QStringLiteral("00-Mmm-00000")) + 16;
  edit_->setMinimumWidth(width);
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("..."));
  button_->setToolTip(QStringLiteral("Choose a date from the calendar."));
  // Without focus, clicking the button leaves the focus in the edit, so the click alone does not
  // finish editing.
  button_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  setFocusProxy(edit_);
  // The result of Validate is dropped here; the field keeps the focus itself when the check fails.
  connect(edit_, &QLineEdit::editingFinished, this, [this] { Validate(); });
  connect(button_, &QToolButton::clicked, this, &DateField::ShowCalendar);
  // This fires for typing, for SetDate and for the reformatting that Validate does.
  connect(edit_, &QLineEdit::textChanged, this, &DateField::DateChanged);
}

QDate DateField::Date() const { return ParseUserDate(edit_->text()); }
QString DateField::IsoDate() const { return vilmara::IsoDate(Date()); }
QString DateField::Text() const { return edit_->text(); }
bool DateField::IsEmpty() const { return edit_->text().trimmed().isEmpty(); }

void DateField::SetDate(const QDate& date) { edit_->setText(date.isValid() ? DisplayDate(date) : QString()); }

void DateField::SetIsoDate(const QString& iso) { SetDate(ParseDate(iso)); }

bool DateField::Validate() {
  // The message box takes the focus, which can finish editing again while the report is still up;
  // this guard keeps that second call from reporting twice.
  if (validating_) return true;
  if (IsEmpty()) {
    // A text of blanks only is cleared, so it reads as empty everywhere.
    edit_->clear();
    return true;
  }
  const QDate date = Date();
  if (date.isValid()) {
    const QString shown = DisplayDate(date);
    // The text is set only when it differs, so an already formatted date fires no extra
    // DateChanged.
    if (edit_->text() != shown) edit_->setText(shown);
    return true;
  }
  validating_ = true;
  ReportError(QStringLiteral("A"));
  validating_ = false;
  // Back into the field, after the message box has given the focus back.
  QTimer::singleShot(0, edit_, [edit = edit_] {
    edit->setFocus();
    edit->selectAll();
  });
  return false;
}

void DateField::ShowCalendar() {
  // The menu lives on the stack and exec blocks, so the lambdas that capture it by reference only
  // run while it exists. The calendar is owned by the menu and goes with it.
  QMenu popup(this);
  auto* calendar = new QCalendarWidget(&popup);
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setGridVisible(true);
  const QDate current = Date();
  calendar->setSelectedDate(current.isValid() ? current : Today());
  auto* action = new QWidgetAction(&popup);
  action->setDefaultWidget(calendar);
  popup.addAction(action);
  connect(calendar, &QCalendarWidget::activated, &popup, [&](const QDate& date) {
    SetDate(date);
    popup.close();
  });
  connect(calendar, &QCalendarWidget::clicked, &popup, [&](const QDate& date) {
    SetDate(date);
    popup.close();
  });
  // The popup opens just below the field's bottom-left corner.
  popup.exec(mapToGlobal(QPoint(0, height())));
  edit_->setFocus();
}

}  // namespace vilmara
