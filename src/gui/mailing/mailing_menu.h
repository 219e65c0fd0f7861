#pragma once
#include "gui/framework/screen.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vilmara {

// The mailing menu: make a new template, edit one, or run a mailing with one, which goes on
// to the contact search and from its result to the mailing screen.
class MailingMenu : public Screen {
  Q_OBJECT
 public:
  explicit MailingMenu(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;

 public slots:
  void Next();

 private:
  // Opens the notepad on the template, after adding it when `make` is set.
  void OpenTemplate(bool make, const QString& name);
  // Fills both choices with the template names; what was chosen stays chosen.
  void FillTemplates();

  QRadioButton* makeNew_;
  QRadioButton* edit_;
  QRadioButton* run_;
  QLineEdit* newName_;
  QComboBox* editList_;
  QComboBox* runList_;
};

}  // namespace vilmara
