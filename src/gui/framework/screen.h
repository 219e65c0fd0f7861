#pragma once
#include <QString>
#include <QWidget>

namespace vilmara {

// A top-level screen of the program. It carries the opening text it was opened with and its
// help subject; F1 opens the help at that subject and Escape is the Back button, unless a
// drop-down list or an editor of the screen takes the key.
class Screen : public QWidget {
  Q_OBJECT
 public:
  Screen(const QString& name, const QString& helpSubject, QWidget* parent = nullptr);

  QString ScreenName() const { return objectName(); }
  QString HelpSubject() const { return helpSubject_; }
  QString OpeningText() const { return openingText_; }
  void SetOpeningText(const QString& text) { openingText_ = text; }
  // The opening text split at ";" after ";;" was appended, so missing parts are empty.
  QString OpeningPart(int index) const;

  // List screens stay loaded after Back and are shown again; record screens close when left.
  virtual bool StaysLoaded() const { return false; }
  // Called by OpenScreen after the opening text was stored, before the screen is shown; the
  // screen reads the database here, not in its constructor. False when there is nothing to
  // show (the record no longer exists; the screen said why): the screen is then not shown.
  virtual bool Open() { return true; }
  // What Escape does when it reaches the window: Back, unless the screen asks a question whose
  // Back answers Yes to something that cannot be undone.
  virtual void EscapePressed() { Back(); }

 public slots:
  virtual void Back();
  void Help();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString helpSubject_;
  QString openingText_;
};

}  // namespace vilmara
