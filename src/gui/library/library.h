#pragma once
#include <QList>
#include <QString>
#include <array>

#include "gui/framework/browsing_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vilmara {

// "My library": one item of the library at a time (a book, an article, a sermon...), with
// the buttons to everything that hangs on it: Bible references, uses in services, the full
// text, lending, links, notes, pictures and transactions. It walks the library as a browsing
// screen does (opening texts there); moving to another record stores the shown one.
class Library : public BrowsingScreen {
  Q_OBJECT
 public:
  explicit Library(QWidget* parent = nullptr);

  // The record shown; 0 for a new one not yet stored.
  qint64 ShownRecordId() const { return ShownId(); }
  // The references line under "Classification".
  QString BibleRefText() const;

 public slots:
  void DeleteShown();
  void CopyShown();
  // After a copy: the copy is shown, ready to be edited.
  void ShowCopy(qint64 id);

 protected:
  void AfterLoad() override;
  QString MissingFields() const override;
  void AfterShow() override;
  void ShownAgain() override;

 private:
  void BuildForm();
  void BuildButtons();
  void FillTypes();
  qint64 TypeId() const;
  void UpdateCaption();
  void UpdateButtons();
  void UpdateIndicators();
  void ShowNoteIfAny();
  void AddFile();
  void OpenLinked(const char* screen, const QString& openingText);
  QString Title() const;

  QComboBox* type_;
  QLineEdit* number_;
  QLineEdit* title_;
  QLineEdit* bibleRef_;
  QLineEdit* files_;
  std::array<QLabel*, 4> specLabels_{};

  QPushButton* insert_;
  QPushButton* delete_;
  QPushButton* bible_;
  QPushButton* service_;
  QPushButton* text_;
  QPushButton* lending_;
  QPushButton* link_;
  QPushButton* explorer_;
  QPushButton* palster_;
  QPushButton* copy_;
  QPushButton* postit_;
  QPushButton* tax_;
  QPushButton* pic_;
};

}  // namespace vilmara
