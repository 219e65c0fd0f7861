#pragma once
#include <QString>

#include "core/notes/clipboard_notes.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QPlainTextEdit;

namespace vilmara {

// The clipboard note of one record: a yellow note beside the record's screen. There is one
// note window; opened for another record it stores the note it held first. A note is stored
// when the window is left and only when it has a text.
//
// Opening text: record type letter ";" record id ";" the caption of the record's screen.
class PostitEdit : public Screen {
  Q_OBJECT
 public:
  explicit PostitEdit(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  // The note on the window (for the record screens that show it).
  QString NoteLetter() const { return opening_.letter; }
  qint64 NoteRecordId() const { return opening_.id; }

 public slots:
  void Back() override;
  void DeleteNote();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool Store();
  // In the top left corner of the screen the record's window is on.
  void PlaceTopLeft(QWidget* owner);

  ClipboardNoteOpening opening_;
  ClipboardNote note_;
  bool loaded_ = false;
  QPlainTextEdit* text_;
  QCheckBox* clip_;
};

// For the record screens: shows the record's clipboard note beside `owner` when it has one
// and hides the note window when it has none. Showing the same record again does nothing.
void ShowClipboardNote(QWidget* owner, const QString& letter, qint64 id);
// Stores and hides the note window (a record screen adds a new record or is left); with a
// letter, only when the window holds a note of that kind of record.
void CloseClipboardNote(const QString& letter = QString());

}  // namespace vilmara
