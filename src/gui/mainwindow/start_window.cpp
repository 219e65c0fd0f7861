/*
 * Builds a frameless, centred start-up dialog with the product name, a message line and a progress
 * bar that stays hidden at first. SetMessage and SetProgress repaint at once and then run pending
 * events, so the window keeps updating while start-up work holds the event loop. The bar appears
 * on the first SetProgress call, and Progress answers -1 until then.
 */
#include "gui/mainwindow/start_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace vilmara {

StartWindow::StartWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("starting"));
  setWindowTitle(QStringLiteral("Vilmara"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(36, 28, 36, 28);
  layout->setSpacing(14);
  auto* name = new QLabel(QStringLiteral("Vilmara"), this);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 2.6);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  message_ = new QLabel(QStringLiteral("Vilmara is starting . . ."), this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  layout->addWidget(message_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setRange(0, 100);
  progress_->hide();
  layout->addWidget(progress_);
  // The size is never below 360x160: a size hint of 300x180 gives 360x180.
  setFixedSize(sizeHint().expandedTo(QSize(360, 160)));
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void StartWindow::SetMessage(const QString& text) {
  message_->setText(text);
  repaint();
  // User input is left queued, so no click or key press is handled while start-up code is still
  // running.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString StartWindow::Message() const { return message_->text(); }

void StartWindow::SetProgress(int percent) {
  if (!progress_->isVisible()) {
    progress_->show();
    // The window grows to fit the newly shown bar, and expandedTo(size()) keeps the current size
    // as its floor, so it never shrinks.
    setFixedSize(sizeHint().expandedTo(size()));
  }
  progress_->setValue(percent);
  repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int StartWindow::Progress() const { return progress_->isVisible() ? progress_->value() : -1; }

}  // namespace vilmara
