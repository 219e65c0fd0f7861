#pragma once
#include <QDialog>

class QPlainTextEdit;

namespace vilmara {

// The notes viewer: the text of a record's notes field enlarged in a window of its own, with
// Back (also Escape) and Print. What is written here goes back into the field when the window
// closes, unless it was emptied.
class NotesView : public QDialog {
  Q_OBJECT
 public:
  NotesView(const QString& title, const QString& text, QWidget* parent = nullptr);

  QString Text() const;
  QPlainTextEdit* Editor() const { return text_; }

 protected:
  void reject() override;

 private:
  QPlainTextEdit* text_;
};

// Shows the viewer modally over `text`; true when the text came back not empty (and then
// `text` holds it).
bool ViewNotesText(QWidget* owner, const QString& title, QString* text);

}  // namespace vilmara
