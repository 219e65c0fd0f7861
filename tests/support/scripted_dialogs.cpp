/*
 * Stands in for the program's dialogs: each call logs what it showed in shown_, then takes its
 * reply from the front of the queue the test filled for that kind of dialog, so replies go out in
 * the order they were scripted. On destruction, a reply still queued fails the test and lists the
 * texts of every dialog shown.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace vilmara {

void PrintTo(const ExportChoice& choice, std::ostream* out) {
  // The names are indexed by the kind's integer value, so they have to follow the order of Kind's
  // enumerators.
  static const char* const kinds[] = {"Back", "Csv", "Workbook", "Print"};
  *out << kinds[static_cast<int>(choice.kind)] << " \"" << choice.path.toStdString() << '"';
  if (choice.labels) *out << " labels " << choice.labels->across << 'x' << choice.labels->down << " from " << choice.labels->first;
}

}  // namespace vilmara

namespace vilmara::testing {

ScriptedDialogs::ScriptedDialogs() { SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() {
  SetDialogs(nullptr);
  // An answer nobody asked for means the screen did not ask what the test expected.
  const qsizetype unused = answers_.size() + files_.size() + inputs_.size() + notes_.size() + picks_.size() +
                           exports_.size();
  if (unused > 0)
    ADD_FAILURE() << unused << " scripted answer(s) left unused; the dialogs shown were:\n"
                  << Texts().join(QStringLiteral("\n---\n")).toStdString();
}

QStringList ScriptedDialogs::Texts() const {
  QStringList texts;
  for (const Shown& s : shown_) texts << s.text;
  return texts;
}

Dialogs::Answer ScriptedDialogs::Box(Icon, const QString& title, const QString& text, Buttons buttons) {
  shown_.push_back({title, text, buttons == Buttons::YesNoDefaultNo});
  // Runs the hook at most once: std::exchange empties duringBox_ before the call, so a later box
  // does not repeat it, and the hook may set a new one for the next box.
  if (auto act = std::exchange(duringBox_, nullptr)) act();
  // A plain message takes no reply, so it leaves the answer queue as it is.
  if (buttons == Buttons::Ok) return Answer::Ok;
  // A scripted answer still wins; the fallback is used only once the queue is empty.
  if (answers_.isEmpty() && unscripted_) return *unscripted_;
  if (answers_.isEmpty()) {
    // A question the test did not expect: it fails, and nothing is destroyed on its account.
    ADD_FAILURE() << "A question nobody scripted: " << text.toStdString();
    return Answer::No;
  }
  return answers_.takeFirst();
}

QString ScriptedDialogs::OpenFileName(const QString& title, const QString&, const QString&) {
  shown_.push_back({title, QString()});
  return files_.isEmpty() ? QString() : files_.takeFirst();
}

QString ScriptedDialogs::SaveFileName(const QString& title, const QString&, const QString&) {
  shown_.push_back({title, QString()});
  return files_.isEmpty() ? QString() : files_.takeFirst();
}

bool ScriptedDialogs::InputText(const QString& title, const QString& label, QString* value) {
  shown_.push_back({title, label});
  if (inputs_.isEmpty()) return false;
  const auto [text, ok] = inputs_.takeFirst();
  // A cancelled entry is still used up, and the value stays as the caller passed it.
  if (ok) *value = text;
  return ok;
}

bool ScriptedDialogs::InputSecret(const QString& title, const QString& label, QString* value) {
  return InputText(title, label, value);
}

bool ScriptedDialogs::EditNotes(const QString& title, QString* text) {
  shown_.push_back({title, *text});
  if (notes_.isEmpty()) return false;
  const auto [newText, ok] = notes_.takeFirst();
  if (ok) *text = newText;
  return ok;
}

Dialogs::PickAnswer ScriptedDialogs::PickValue(const QString& caption, const QString& label,
                                               const QStringList& values, QString* chosen) {
  shown_.push_back({caption, label});
  // Kept even when no pick is scripted, so a test can check the offered values after the screen
  // went back.
  lastPickValues_ = values;
  if (picks_.isEmpty()) return PickAnswer::Back;
  const auto [answer, value] = picks_.takeFirst();
  *chosen = value;
  return answer;
}

ExportChoice ScriptedDialogs::ChooseExport(const QString& openingText) {
  shown_.push_back({QStringLiteral("export"), openingText});
  if (exports_.isEmpty()) return {};  // the user went back
  return exports_.takeFirst();
}

}  // namespace vilmara::testing
