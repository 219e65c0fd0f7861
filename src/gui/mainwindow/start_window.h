#pragma once
#include <QDialog>

class QLabel;

namespace vilmara {

// The small window shown while Vilmara starts: the product name and what is happening.
class StartWindow : public QDialog {
  Q_OBJECT
 public:
  explicit StartWindow(QWidget* parent = nullptr);
  void SetMessage(const QString& text);  // shown and painted at once
  QString Message() const;

 private:
  QLabel* message_ = nullptr;
};

}  // namespace vilmara
