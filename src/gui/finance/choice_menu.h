#pragma once
#include <QStringList>

#include "gui/framework/screen.h"

class QButtonGroup;

namespace vilmara {

// A small menu of options in a frame, with "&Next >>" to open what was chosen: the report
// menu and the statistics menu are made of it.
class ChoiceMenu : public Screen {
  Q_OBJECT
 public:
  ChoiceMenu(const QString& name, const QString& helpSubject, const QString& title, const QString& frame,
             const QStringList& options, QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  // The chosen option, -1 for none.
  int Chosen() const;
  void Choose(int option);

 public slots:
  void Next();

 protected:
  virtual void OpenChosen(int option) = 0;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* options_;
};

}  // namespace vilmara
