#pragma once
#include <QPixmap>
#include <QSize>

namespace vilmara {

// What stands in for a picture: while it is being read (`missing` false, an empty frame), or
// when its file is not there or cannot be read (a frame saying so).
QPixmap PicturePlaceholder(QSize size, bool missing = true);

}  // namespace vilmara
