#pragma once
#include <QString>

#include "gui/framework/screen.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vilmara {

class ThumbnailLoader;

// The pictures of one record (a contact, a library record or a note): a strip of thumbnails
// with their descriptions, which are edited in place, and the chosen picture large beside
// them. Pictures are read by workers, so a list of camera photos never holds the window up;
// one that cannot be read shows a placeholder.
//
// Opening text: record id ";" record type letter ("12;C").
class PicList : public Screen {
  Q_OBJECT
 public:
  explicit PicList(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QListWidget* Grid() const { return grid_; }
  QLabel* PictureBox() const { return picture_; }
  // The picture shown large is the one of this row (0 none), and it has arrived.
  qint64 ShownPicture() const { return shownPicture_; }
  // How many thumbnails have arrived since the list was filled.
  int ThumbnailsShown() const { return thumbnailsShown_; }

 public slots:
  void Back() override;
  void NewPicture();
  void SelectFile();
  void DeletePicture();
  void CopyPicture();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void AddItem(qint64 picId, const QString& description);
  void ShowCurrent();
  void StoreDescription(QListWidgetItem* item);
  void CommitEditing();
  void UpdateCaption();
  qint64 IdOf(const QListWidgetItem* item) const;
  QListWidgetItem* ItemOf(qint64 picId) const;

  qint64 refId_ = 0;
  QString letter_;
  bool open_ = false;
  qint64 shownPicture_ = 0;
  int thumbnailsShown_ = 0;
  QListWidget* grid_;
  QLabel* picture_;
  QPushButton* delete_;
  QPushButton* select_;
  ThumbnailLoader* thumbnails_;
  ThumbnailLoader* large_;
};

}  // namespace vilmara
