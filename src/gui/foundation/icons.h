#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

namespace vilmara {

// The program's own picture: window icon, about box, the desktop's menu.
QIcon ProgramIcon();

// A picture from the desktop's icon theme (the Breeze theme stands in where the desktop has
// none): the first of the ";"-separated names that the theme knows. When it knows none, a
// drawn tile with the caption's initial in `color`, so that a picture is never blank.
QIcon ThemeIcon(const QString& names, const QString& caption, const QColor& color);

// The drawn picture on its own.
QIcon DrawnIcon(const QString& caption, const QColor& color);

}  // namespace vilmara
