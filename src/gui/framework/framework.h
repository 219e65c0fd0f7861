#pragma once
#include <QString>
#include <QUrl>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace vilmara {

// Opens a document, folder, web address, "mailto:" or "tel:" link with the desktop's own
// program. A failure says "The link to [...] cannot be opened."
void OpenDocument(QWidget* owner, const QString& target);
// The same without a message: answers whether the desktop took the document.
bool TryOpenDocument(const QString& target);
QUrl DocumentUrl(const QString& target);
// Tests replace the desktop with a recorder.
void SetUrlOpenerForTesting(std::function<bool(const QUrl&)> opener);

// The file dialog: purpose 0 opens an existing file, 1 saves (asking before it overwrites).
// Answers "" when the user gives up.
QString ChooseFile(int purpose, const QString& filter = QString(), const QString& folder = QString());

// The enlarged notes editor over a field; its text replaces the field's when not empty.
void ViewNotes(QPlainTextEdit* field, const QString& title = QString());

// The button "..." beside a notes field that opens it in the larger editor.
QToolButton* NotesButton(QPlainTextEdit* field, const QString& title = QString());

// The button ".." beside a text that offers the values used before in `column` of `source`.
QToolButton* ValuePickButton(QLineEdit* field, const QString& source, const QString& column);

// Fills a list from "a;b;-;c" ("-" becomes a separator line) and selects the index (>= 0).
void FillChoices(QComboBox* list, const QString& text, int index);

// Fills a choice list with a list of values (type_val shown, type_id as item data), ordered
// by type_srt then type_val.
void FillListChoice(QComboBox* list, const QString& listTable);

// Waits the seconds while the window stays responsive.
void Wait(double seconds);

// The value picker over a field: values used before in `column` of `source`.
void PickValue(QLineEdit* field, const QString& source, const QString& column);

}  // namespace vilmara
