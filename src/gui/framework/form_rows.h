#pragma once

class QWidget;

namespace vilmara {

// Small adjustments of a row the form builder laid out, found by one of its widgets.

// A short field in a row made for a long one keeps to the left, under the fields above it.
void KeepLeft(QWidget* area, QWidget* field);

// A widget added to a row without growing takes the width of the row after all.
void GrowInRow(QWidget* area, QWidget* widget);

}  // namespace vilmara
