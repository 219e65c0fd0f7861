#pragma once
#include "gui/framework/screen.h"

class QCheckBox;

namespace vilmara {

// "Copy record": what a copy of a library record takes along. Opened with the record's
// number; "&Yes" makes the copy and announces it, "&No" closes.
class LibraryCopy : public Screen {
  Q_OBJECT
 public:
  explicit LibraryCopy(QWidget* parent = nullptr);
  bool Open() override;

 public slots:
  void Copy();

 signals:
  void Copied(qint64 id);

 private:
  qint64 libId_ = 0;
  QCheckBox* bibleRefs_;
  QCheckBox* uses_;
  QCheckBox* fullText_;
  QCheckBox* fileNames_;
  QCheckBox* links_;
  QCheckBox* pictures_;
  QCheckBox* referToOriginal_;
};

}  // namespace vilmara
