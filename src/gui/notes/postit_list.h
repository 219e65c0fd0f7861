#pragma once
#include "gui/framework/list_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vilmara {

class ThumbnailLoader;

// The clipboard: the clipboard notes placed on it, or every picture, in one list. The note of
// the chosen row is read and edited beside the list; Detail opens the record it belongs to.
class PostitList : public ListScreen {
  Q_OBJECT
 public:
  explicit PostitList(QWidget* parent = nullptr);

  bool PicturesMode() const;
  QPlainTextEdit* NoteBox() const { return note_; }
  QLabel* PictureBox() const { return picture_; }

 public slots:
  void Back() override;
  void SetPicturesMode(bool pictures);
  void Filter();
  void ClearCriteria();
  void Detail();
  void DeleteCurrent();

 protected:
  void FillGrid() override;
  QString CaptionBase() const override { return QStringLiteral("My clipboard"); }

 private:
  void ShowCurrent();
  void StorePending();

  QRadioButton* notesMode_;
  QRadioButton* picturesMode_;
  QComboBox* kind_;
  QLineEdit* searchText_;
  QPlainTextEdit* note_;
  QCheckBox* clip_;
  QLabel* picture_;
  QPushButton* detail_;
  QPushButton* delete_;
  ThumbnailLoader* loader_;
  // The note on the panel: its row and whether the user changed it.
  qint64 notePostId_ = 0;
  QString noteLetter_;
  qint64 noteRefId_ = 0;
  bool noteClip_ = false;
  bool filling_ = false;
};

}  // namespace vilmara
