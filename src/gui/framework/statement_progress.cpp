#include "gui/framework/statement_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/database.h"
#include "core/db/statement_brake.h"

namespace vilmara {

StatementProgress::StatementProgress(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("statement_progress"));
  setWindowTitle(title);
  // Modal: while the statement runs nothing else may reach the connection.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  auto* label = new QLabel(QStringLiteral("The statement is running ..."), this);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);  // no end is known: the bar only shows that work goes on
  elapsed_ = new QLabel(this);
  elapsed_->setObjectName(QStringLiteral("elapsed"));
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  cancel_->setToolTip(QStringLiteral("Stop the statement."));
  connect(cancel_, &QPushButton::clicked, this, &StatementProgress::reject);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(elapsed_, 1);
  buttons->addWidget(cancel_);
  layout->addWidget(label);
  layout->addWidget(bar);
  layout->addLayout(buttons);
  setFixedWidth(380);
}

void StatementProgress::SetElapsed(qint64 milliseconds) {
  elapsed_->setText(QStringLiteral("%1 s").arg(milliseconds / 1000));
}

void StatementProgress::reject() {
  cancelled_ = true;
  cancel_->setEnabled(false);
}

bool RunCancellable(Database& db, const QString& title, const std::function<void()>& work, int showAfterMs) {
  QElapsedTimer clock;
  clock.start();
  qint64 lastLook = 0;
  QPointer<StatementProgress> window;
  // The engine calls this every few thousand steps; the screens are looked after about twenty
  // times a second, so the brake costs the statement next to nothing.
  StatementBrake brake(db, [&] {
    const qint64 now = clock.elapsed();
    if (now - lastLook < 50) return true;
    lastLook = now;
    if (!window && now >= showAfterMs) {
      window = new StatementProgress(title, QApplication::activeWindow());
      window->show();
    }
    if (window) window->SetElapsed(now);
    // Before the window shows, nothing the user does may reach the connection in between;
    // once it shows it is modal, and only its Cancel takes input.
    QApplication::processEvents(window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !(window && window->Cancelled());
  });
  struct CloseWindow {
    QPointer<StatementProgress>& window;
    ~CloseWindow() {
      // Not close(): a dialog's close goes through reject, which here means Cancel.
      if (!window) return;
      window->hide();
      window->deleteLater();
    }
  } closeWindow{window};
  try {
    work();
  } catch (const DbError& e) {
    if (brake.Pulled() && IsCancelled(e)) return false;
    throw;
  }
  return true;
}

}  // namespace vilmara
