/*
 * Shared screen helpers: turning a typed target into a URL and opening it through a replaceable
 * opener, looping file choice, the notes and value-pick buttons, filling combo boxes from fixed
 * text or a list table, and a blocking wait. The dialogs come from CurrentDialogs().
 */
#include "gui/framework/framework.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/value_picker.h"
#include "gui/framework/guard.h"

namespace vilmara {
namespace {
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}
}  // namespace

QUrl DocumentUrl(const QString& target) {
  const QString t = target.trimmed();
  static const QRegularExpression scheme(QStringLiteral("^(https?|mailto|tel|file|ftp):"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (scheme.match(t).hasMatch()) return QUrl(t);
  if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return QUrl(QStringLiteral("https://") + t);
  return QUrl::fromLocalFile(QDir::fromNativeSeparators(t));
}

void SetUrlOpenerForTesting(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

bool TryOpenDocument(const QString& target) {
  const QUrl url = DocumentUrl(target);
  // A blank target fails, and a local file must exist before anything is opened. A test opener,
  // when set, takes the place of QDesktopServices.
  bool ok = url.isValid() && !target.trimmed().isEmpty();
  if (ok && url.isLocalFile()) ok = QFileInfo::exists(url.toLocalFile());
  if (ok) ok = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  return ok;
}

void OpenDocument(QWidget*, const QString& target) {
  if (!TryOpenDocument(target)) ShowMessage(kProblem, QStringLiteral("The link to [%f] cannot be opened."), target);
}

QString ChooseFile(int purpose, const QString& filter, const QString& folder) {
  // Purpose 1 saves and any other value opens. The loop asks again after a refused overwrite or a
  // missing file, and returns empty only when the dialog gives no file.
  while (true) {
    const QString file = purpose == 1 ? CurrentDialogs().SaveFileName(QStringLiteral("Save as"), folder, filter)
                                      : CurrentDialogs().OpenFileName(QStringLiteral("Select the file"), folder, filter);
    if (file.isEmpty()) return {};
    const bool exists = QFileInfo::exists(file);
    if (purpose == 1) {
      if (!exists) return file;
      if (ShowMessage(kConfirmDestructive, QStringLiteral("The file [%f] already exists.\r\n\r\nDo you want to overwrite ?"), file))
        return file;
    } else {
      if (exists) return file;
      ShowMessage(kProblem, QStringLiteral("The file [%f] does not exist."), file);
    }
  }
}

void ViewNotes(QPlainTextEdit* field, const QString& title) {
  QString text = field->toPlainText();
  // The field changes only when the dialog accepts and returns non-empty text, so emptying the
  // larger window leaves the field as it was.
  if (CurrentDialogs().EditNotes(title.isEmpty() ? QStringLiteral("Notes") : title, &text) && !text.isEmpty())
    field->setPlainText(text);
}

QToolButton* NotesButton(QPlainTextEdit* field, const QString& title) {
  auto* button = new QToolButton(field->parentWidget());
  button->setObjectName(field->objectName() + QStringLiteral("_view"));
  button->setText(QStringLiteral("..."));
  button->setToolTip(QStringLiteral("Show the notes in a larger window."));
  // With `field` as the context object, the connection ends when the field is destroyed.
  QObject::connect(button, &QToolButton::clicked, field, [field, title] { ViewNotes(field, title); });
  return button;
}

QToolButton* ValuePickButton(QLineEdit* field, const QString& source, const QString& column) {
  auto* button = new QToolButton(field->parentWidget());
  button->setObjectName(QStringLiteral("pick_") + field->objectName());
  button->setText(QStringLiteral(".."));
  button->setToolTip(QStringLiteral("Choose from the values you used before."));
  button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button, &QToolButton::clicked, field,
                   Guarded([field, source, column] { PickValue(field, source, column); }));
  return button;
}

void FillChoices(QComboBox* list, const QString& text, int index) {
  list->clear();
  // Splits on ";", so "a;-;b" gives three items, the middle one a line of twenty em dashes. An
  // index of -1 leaves the current item as Qt set it while adding.
  for (const QString& part : text.split(QLatin1Char(';'))) {
    if (part == QLatin1String("-")) {
      list->addItem(QString(20, QChar(0x2014)));
      // A separator line cannot be chosen.
      if (auto* model = qobject_cast<QStandardItemModel*>(list->model()))
        model->item(list->count() - 1)->setEnabled(false);
    } else {
      list->addItem(part);
    }
  }
  if (index >= 0) list->setCurrentIndex(index);
}

void FillListChoice(QComboBox* list, const QString& listTable) {
  // Keeps the chosen id across the refill. `listTable` is put into the statement as text.
  const QVariant keep = list->currentData();
  list->clear();
  const RowSet rows = OpenRecords(QStringLiteral("select type_id, type_val from %1 order by type_srt, type_val").arg(listTable));
  for (int r = 0; r < rows.Count(); ++r) list->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  const int index = keep.isValid() ? list->findData(keep) : -1;
  // If the kept id is found at index 3, index 3 becomes current; if it is missing or nothing was
  // chosen, the first row does.
  list->setCurrentIndex(index >= 0 ? index : 0);
}

void Wait(double seconds) {
  QElapsedTimer timer;
  timer.start();
  QEventLoop loop;
  // Runs a nested event loop, so events keep being handled until the single shot quits it. The
  // seconds become whole milliseconds: 0.25 gives 250.
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

void PickValue(QLineEdit* field, const QString& source, const QString& column) {
  const QStringList values = PickValueChoices(CurrentDatabase(), source, column);
  QString chosen;
  const auto answer = CurrentDialogs().PickValue(
      QStringLiteral("Select (%1)").arg(values.size()),
      QStringLiteral("You can choose from below values which you used before in this field:"), values, &chosen);
  // The field's text is always replaced with what ApplyPickedValue makes of the old text, the
  // answer and the chosen value.
  field->setText(ApplyPickedValue(field->text(), answer, chosen));
}

}  // namespace vilmara
