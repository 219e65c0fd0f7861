#pragma once
#include "gui/framework/screen.h"

class QFormLayout;
class QLabel;

namespace vilmara {

// The about box: the version, the user, the extra modules, where the database is, and the
// versions of the libraries underneath.
class About : public Screen {
  Q_OBJECT
 public:
  explicit About(QWidget* parent = nullptr);
  bool Open() override;
  QString Fact(const QString& name) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* AddFact(const QString& label, const QString& name);
  QFormLayout* facts_;
};

}  // namespace vilmara
