#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <functional>
#include <iosfwd>

#include "core/base/dialogs.h"

namespace vilmara {
// Lets a failed comparison of two choices show them.
void PrintTo(const ExportChoice& choice, std::ostream* out);
}  // namespace vilmara

namespace vilmara::testing {

// Answers every dialog from a script and records what was shown. A question (Yes/No) needs a
// scripted answer: one that nobody scripted fails the test, and so does an answer left unused
// when the object goes. A message needs none; a file dialog without a scripted file answers
// the empty text (the user gave up).
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString title;
    QString text;
    // For a question: whether No is the button that Enter presses.
    bool defaultNo = false;
  };

  ScriptedDialogs();   // installs itself
  ~ScriptedDialogs() override;  // uninstalls itself

  void AnswerNext(Answer answer) { answers_ << answer; }
  // For tests that drive a whole flow of the program rather than one question: the questions
  // nobody scripted get this answer instead of failing the test.
  void AnswerUnscriptedWith(Answer answer) { unscripted_ = answer; }
  // Runs `act` while the next message box is open, as a real modal box lets the focus change
  // and timers run before it answers.
  void DuringNextBox(std::function<void()> act) { duringBox_ = std::move(act); }
  void FileNext(const QString& file) { files_ << file; }
  void InputNext(const QString& text, bool ok = true) { inputs_ << qMakePair(text, ok); }
  void NotesNext(const QString& text, bool ok = true) { notes_ << qMakePair(text, ok); }
  void PickNext(PickAnswer answer, const QString& value) { picks_ << qMakePair(answer, value); }
  QStringList LastPickValues() const { return lastPickValues_; }
  // The export dialog's next choice; a choice of Kind::Back (the default) goes back.
  void ExportNext(const ExportChoice& choice = {}) { exports_ << choice; }

  const QList<Shown>& Messages() const { return shown_; }
  QString LastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
  QString LastTitle() const { return shown_.isEmpty() ? QString() : shown_.last().title; }
  QStringList Texts() const;
  void Clear() { shown_.clear(); }

  Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
  QString OpenFileName(const QString& title, const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& folder, const QString& filter) override;
  bool InputText(const QString& title, const QString& label, QString* value) override;
  // Answered from the same queue as InputText (InputNext).
  bool InputSecret(const QString& title, const QString& label, QString* value) override;
  bool EditNotes(const QString& title, QString* text) override;
  PickAnswer PickValue(const QString& caption, const QString& label, const QStringList& values,
                       QString* chosen) override;
  ExportChoice ChooseExport(const QString& openingText) override;

 private:
  std::function<void()> duringBox_;
  QList<ExportChoice> exports_;
  QList<QPair<QString, bool>> notes_;
  QList<QPair<PickAnswer, QString>> picks_;
  QStringList lastPickValues_;
  QList<Answer> answers_;
  std::optional<Answer> unscripted_;
  QStringList files_;
  QList<QPair<QString, bool>> inputs_;
  QList<Shown> shown_;
};

// The dialogs of a test that drives a whole flow (start-up, the settings, a screen with its
// questions along the way): every question nobody scripted is answered Yes.
class FlowDialogs : public ScriptedDialogs {
 public:
  FlowDialogs() { AnswerUnscriptedWith(Answer::Yes); }
};

}  // namespace vilmara::testing
