#pragma once

class QComboBox;

namespace vilmara {

// Fills an editable list with the times of the working day (settings slots 7, 8 and 9).
void FillTimeList(QComboBox* list);

// Checks the time typed in `changed` (the from or the until list): a wrong time is reported
// and emptied; the until time then follows the from time. Answers true.
bool ValidateTimePair(QComboBox* from, QComboBox* until, QComboBox* changed);

}  // namespace vilmara
