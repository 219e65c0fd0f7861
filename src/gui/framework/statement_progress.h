#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace vilmara {

class Database;

// The small window of a long statement: what runs, how long it has run, and Cancel.
class StatementProgress : public QDialog {
  Q_OBJECT

 public:
  explicit StatementProgress(const QString& title, QWidget* parent = nullptr);
  void SetElapsed(qint64 milliseconds);
  bool Cancelled() const { return cancelled_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void reject() override;  // Escape and the window's close are Cancel too

 private:
  QLabel* elapsed_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

// Runs `work`, which reads through `db`, with a brake on its statements. A statement that
// takes longer than a moment shows the progress window, which keeps the screens painted and
// offers Cancel; Cancel stops the statement that runs. Answers true when the work was done,
// false when it was cancelled. Every other DbError goes to the caller as it was.
bool RunCancellable(Database& db, const QString& title, const std::function<void()>& work,
                    int showAfterMs = 400);

}  // namespace vilmara
