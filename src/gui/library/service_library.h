#pragma once
#include "core/library/library_uses.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vilmara {

class GridList;

// The library of one service: above, the records used in it; below, the other records that may
// be relevant to it (the same type of service and liturgical year), which link to the service
// with one click. Opened with "<service>;<date and parish>;<type of service>;<liturgical year>".
class ServiceLibrary : public Screen {
  Q_OBJECT
 public:
  explicit ServiceLibrary(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;

  GridList* UsedGrid() const { return used_; }
  GridList* OtherGrid() const { return other_; }

 public slots:
  void Refresh();
  void LinkCurrent();
  void DeleteCurrent();
  void NewRecord();

 protected:
  bool event(QEvent* event) override;

 private:
  ServiceLibraryOpening service_;
  QCheckBox* sameSermon_;
  QCheckBox* sameYear_;
  QCheckBox* onlyServices_;
  QLabel* usedTitle_;
  QLabel* otherTitle_;
  GridList* used_;
  GridList* other_;
  QPushButton* link_;
  QPushButton* delete_;
  QPushButton* detail1_;
  QPushButton* detail2_;
};

}  // namespace vilmara
