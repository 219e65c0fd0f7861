/*
 * Keeps at most one non-modal progress dialog, driven only by ShowProgress. The dialog is parented
 * to whichever window is active when it is created. Each call updates and repaints it, then
 * handles pending events other than user input, so the dialog shows during long work on the GUI
 * thread.
 */
#include "gui/framework/progress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vilmara {
namespace {

class ProgressWindow : public QDialog {
 public:
  ProgressWindow()
      : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("progress"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    label = new QLabel(this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    bar = new QProgressBar(this);
    bar->setRange(0, 100);
    layout->addWidget(label);
    layout->addWidget(bar);
    setFixedWidth(380);
  }
  QLabel* label;
  QProgressBar* bar;
};

QPointer<ProgressWindow>& ProgressWindowSlot() {
  static QPointer<ProgressWindow> window;
  return window;
}

}  // namespace

void ShowProgress(const QString& text, int percent) {
  QPointer<ProgressWindow>& window = ProgressWindowSlot();
  if (!window || !window->isVisible()) {
    // A closing call while no window shows does nothing, so a closing call never opens an empty
    // window.
    if (percent == 100) return;
    if (!window) window = new ProgressWindow();
    window->setWindowTitle(text);
    window->bar->setValue(0);
    window->show();
  }
  // Closing also deletes the dialog and clears the pointer, so the next start builds a new one
  // parented to the window active then.
  if (percent > 99) {
    window->close();
    window->deleteLater();
    window = nullptr;
    return;
  }
  QString shown = text;
  // At 0 the label reads "Loading data", and the given text goes to the title only.
  if (percent == 0) shown = QStringLiteral("Loading data");
  // An empty text keeps the label already shown.
  if (!shown.isEmpty()) window->label->setText(shown + QStringLiteral(" ..."));
  // Negative values are shown as 0.
  window->bar->setValue(std::max(percent, 0));
  window->repaint();
  // User input is left out, so clicks cannot start other work in the middle of the running work.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ProgressShown() { return ProgressWindowSlot() && ProgressWindowSlot()->isVisible(); }
QString ProgressLabel() { return ProgressWindowSlot() ? ProgressWindowSlot()->label->text() : QString(); }

}  // namespace vilmara
