#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

namespace vilmara {

// The small window shown while Vilmara starts: the product name and what is happening.
class StartWindow : public QDialog {
  Q_OBJECT
 public:
  explicit StartWindow(QWidget* parent = nullptr);
  void SetMessage(const QString& text);  // shown and painted at once
  QString Message() const;
  // The bar under the message, shown from the first call (the conversion of an old database).
  void SetProgress(int percent);
  int Progress() const;

 private:
  QLabel* message_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace vilmara
