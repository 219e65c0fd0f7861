#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/mailing/mail_merge.h"
#include "gui/framework/screen.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace vilmara {

struct FoundRecords;
class RichTextField;

// The merged letters of a mailing run, one at a time: to browse, correct, copy, save and print,
// and to print all of them as one document, on paper or on sheets of labels.
class Mailing : public Screen {
  Q_OBJECT
 public:
  explicit Mailing(QWidget* parent = nullptr);

  // Starts a run on the found contacts with the template `found.mailingName`: takes a snapshot
  // of the rows, checks that there are contacts and a template, and shows letter 1 in the
  // mailing screen (a new one; an earlier run's screen closes). Answers whether it started.
  static bool Run(const FoundRecords& found);
  // The screen of the run in progress, or null.
  static Mailing* Current();

  void ShowLetter(int number);  // 1-based
  int LetterNumber() const { return current_; }
  int LetterCount() const { return rows_.Count(); }
  const MailingRows& Rows() const { return rows_; }
  QString TemplateName() const { return name_; }
  RichTextField* Editor() const { return editor_; }

  // Prints every letter through the print dialog as one document, with a progress window that
  // can stop it. Answers whether the run was printed to the end.
  bool PrintAll();
  void CopyLetter();
  void SaveLetter();
  void PrintLetter();

  // Tests look at the progress window after each letter (and may press its Cancel).
  static void SetProgressHookForTesting(std::function<void(QWidget* progress, int done)> hook);

 private:
  void Start(MailingRows rows, QByteArray templateRtf, const QString& name);
  void UpdateButtons();

  MailingRows rows_;
  QByteArray template_;
  QString name_;
  int current_ = 0;
  RichTextField* editor_;
  QLabel* page_;
  QToolButton* previous_;
  QToolButton* next_;
  QPushButton* printAll_;
};

}  // namespace vilmara
