#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

namespace vilmara {

// Chooses the icon theme once (the Breeze theme where the desktop names none). Message boxes
// call it too, so that a box shown before the main window has the same pictures as later ones.
void PrepareIconTheme();

// The program's own picture: window icon, about box, the desktop's menu.
QIcon ProgramIcon();

// A picture of `size` pixels from the desktop's icon theme (the Breeze theme stands in where
// the desktop has none): the first of the ";"-separated names that the theme knows, drawn once
// and then kept in the user's cache. When the theme knows none of the names, a drawn tile with
// the caption's initial in `color`, so that a picture is never blank.
QIcon ThemeIcon(const QString& names, const QString& caption, const QColor& color, int size = 48);

// Where the picture for these names and size is kept ("" without a theme or a cache folder).
QString PictureCacheFile(const QString& names, int size);

// The drawn picture on its own.
QIcon DrawnIcon(const QString& caption, const QColor& color);

}  // namespace vilmara
