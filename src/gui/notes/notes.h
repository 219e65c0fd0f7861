#pragma once
#include <QList>
#include <optional>

#include "gui/framework/browsing_screen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vilmara {

class DateField;
class RichTextField;
class RichTextToolbar;

// The notepad: working texts with a type, subject, date and keywords, newest first, written
// in a small rich-text editor. Notes of the type "Mailing" are the mailing templates, into
// which merge fields can be inserted.
//
// Opening texts ("*" first reloads): "" walks every note; a note id shows that one note.
// While a note is being written a recovery copy of its text is kept in the app folder; after
// a crash, the next opening of that note offers it.
class Notes : public BrowsingScreen {
  Q_OBJECT
 public:
  explicit Notes(QWidget* parent = nullptr);

  RichTextField* Editor() const { return editor_; }
  RichTextToolbar* Toolbar() const { return toolbar_; }
  // Only the notes whose subject or keywords hold this text are walked ("" all of them).
  QString SearchText() const { return search_; }

 public slots:
  void Back() override;
  void DeleteShown();
  void InsertField();
  void LoadFile();
  void SaveFile();
  void Search();

 protected:
  QString WalkQuery() const override;
  QString MissingFields() const override;
  void AfterShow() override;
  void ApplyDefaults() override;

 private:
  void BuildForm();
  void BuildButtons();
  void FillTypes();
  qint64 TypeId() const;
  void UpdateCaption();
  void UpdateButtons();
  void WriteRecovery();
  void OfferRecovery();
  void OpenLinked(const char* screen, const QString& openingText);

  QComboBox* type_;
  QLineEdit* number_;
  QLineEdit* subject_;
  QLineEdit* keywords_;
  DateField* date_;
  RichTextField* editor_;
  RichTextToolbar* toolbar_;
  QPushButton* insert_;
  QPushButton* delete_;
  QPushButton* mailing_;
  QPushButton* pictures_;
  QPushButton* postit_;
  QTimer* recoveryTimer_;
  std::optional<qint64> recoveryWritten_;  // the note whose recovery copy is on disk
  bool mailingType_ = false;
  QString search_;
};

}  // namespace vilmara
