#pragma once
#include <QImage>
#include <QSize>
#include <QString>

namespace vilmara {

// Reading a picture file for the screen. Cameras and phones write JPEG (with the picture's
// rotation in its EXIF data), PNG and HEIC; whatever Qt's image plug-ins read is read, turned
// as the file says.

// The size a picture of `image` takes in a box: its own when it fits, else scaled down into
// the box keeping its proportions.
QSize FitInto(QSize image, QSize box);

// The picture in `file`, at most as large as `box` (an empty box: its own size). A large
// JPEG is decoded at a reduced scale rather than whole, so a 12-megapixel photo reads in a
// fraction of the time. A file that is missing, not a picture, or damaged answers a null
// image; it never throws and never crashes. `problem` receives why, when it is given.
QImage LoadPicture(const QString& file, QSize box = QSize(), QString* problem = nullptr);

}  // namespace vilmara
