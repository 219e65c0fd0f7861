#pragma once
#include <QString>

class QWidget;

namespace vilmara::testing {

// Saves a picture of the widget as NAME.png in the folder named by VILMARA_SNAPSHOT_DIR, to
// look at a screen by eye; does nothing when that variable is not set.
void SaveSnapshot(QWidget* widget, const QString& name);

}  // namespace vilmara::testing
