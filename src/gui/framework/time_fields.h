#pragma once

class QComboBox;

namespace vilmara {

// Fills an editable list with the times of the working day (settings slots 7, 8 and 9).
void FillTimeList(QComboBox* list);

// Checks the time typed in `changed` (the from or the until list) as it is left. A wrong time
// is emptied and reported, and the other list keeps its time; a good one is written "hh:mm"
// and the until time follows the from time. Answers false for a wrong time.
bool ValidateTimePair(QComboBox* from, QComboBox* until, QComboBox* changed);

// The check before a record is stored: both times are written "hh:mm"; the first one that
// cannot be read is reported, keeps its text and gets the focus, and the answer is false. An
// until time without a from time is refused too.
bool NormalizeTimePair(QComboBox* from, QComboBox* until);

}  // namespace vilmara
