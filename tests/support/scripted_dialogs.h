#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/foundation/dialogs.h"

namespace vilmara::testing {

// Answers every dialog from a script and records what was shown. Without a scripted answer,
// a question is answered Yes and a file dialog with the empty text (the user gave up).
class ScriptedDialogs final : public Dialogs {
 public:
  struct Shown {
    QString title;
    QString text;
  };

  ScriptedDialogs();   // installs itself
  ~ScriptedDialogs() override;  // uninstalls itself

  void AnswerNext(Answer answer) { answers_ << answer; }
  void FileNext(const QString& file) { files_ << file; }
  void InputNext(const QString& text, bool ok = true) { inputs_ << qMakePair(text, ok); }

  const QList<Shown>& Messages() const { return shown_; }
  QString LastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
  QString LastTitle() const { return shown_.isEmpty() ? QString() : shown_.last().title; }
  QStringList Texts() const;
  void Clear() { shown_.clear(); }

  Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
  QString OpenFileName(const QString& title, const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& folder, const QString& filter) override;
  bool InputText(const QString& title, const QString& label, QString* value) override;

 private:
  QList<Answer> answers_;
  QStringList files_;
  QList<QPair<QString, bool>> inputs_;
  QList<Shown> shown_;
};

}  // namespace vilmara::testing
