/*
 * Declares the widget-based Dialogs of the window program. Each method shows a modal Qt dialog on
 * the active window.
 */
#pragma once
#include "core/base/dialogs.h"

namespace vilmara {

// The real dialogs of the window program: message boxes, file dialogs and input boxes.
class WidgetDialogs final : public Dialogs {
 public:
  // Answers Ok for an Ok box, otherwise Yes or No; Escape gives No.
  Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) override;
  QString OpenFileName(const QString& title, const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& folder, const QString& filter) override;
  bool InputText(const QString& title, const QString& label, QString* value) override;
  bool InputSecret(const QString& title, const QString& label, QString* value) override;
  bool EditNotes(const QString& title, QString* text) override;
  // Writes *chosen only when the dialog is accepted with an item selected.
  PickAnswer PickValue(const QString& caption, const QString& label, const QStringList& values,
                       QString* chosen) override;
  ExportChoice ChooseExport(const QString& openingText) override;
};

}  // namespace vilmara
