#pragma once
#include <QString>

#include "gui/framework/list_screen.h"

class QComboBox;
class QLineEdit;

namespace vilmara {

// "My phone list": one row per contact, narrowed by the first letter of the name, the type,
// the section and a part of the name. A letter key pressed anywhere but in the name box
// chooses that letter.
class ContactsList : public ListScreen {
  Q_OBJECT
 public:
  explicit ContactsList(QWidget* parent = nullptr);
  bool Open() override;
  QString Letter() const { return letter_; }

 public slots:
  void ChooseLetter(const QString& letter);
  void Clear();

 protected:
  void FillGrid() override;
  QString CaptionBase() const override { return caption_; }
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool LetterKey(QKeyEvent* event);
  void ApplyFilter();
  void Detail();

  QString letter_;
  QString caption_ = QStringLiteral("My phone list: all contacts");
  QComboBox* type_;
  QComboBox* area_;
  QLineEdit* name_;
};

}  // namespace vilmara
