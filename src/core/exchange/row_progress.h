#pragma once
#include <algorithm>

#include "core/exchange/list_export.h"

namespace vilmara {

// The progress of one list export: "Export of list" at 5 %, the rows between 5 and 94 %, and
// "Exit" at 95 %. The caller opens the window at 0 % and closes it at 100 %, so the rows never
// report 100 % themselves (that would close the window under the writer). A row is reported
// only every tenth row and only when its percentage moved, which keeps a long list from
// repainting the window thousands of times.
class RowProgress {
 public:
  RowProgress(const ExportProgress& report, int rowCount) : report_(report), rowCount_(rowCount) {}

  void Start() {
    if (report_) report_(QStringLiteral("Export of list"), 5);
  }
  void Row(int row) {  // 1-based
    if (!report_ || row % 10 != 0 || rowCount_ <= 0) return;
    const int percent = std::clamp(static_cast<int>(100LL * row / rowCount_), 5, 94);
    if (percent == last_) return;
    last_ = percent;
    report_(QStringLiteral("Working on row ") + QString::number(row), percent);
  }
  void Finish() {
    if (report_) report_(QStringLiteral("Exit"), 95);
  }

 private:
  const ExportProgress& report_;
  int rowCount_;
  int last_ = -1;
};

// A cell's text on one line as the exports write it: the CR LF pairs of a multi-line text go,
// a lone CR or LF stays.
inline QString WithoutCrLf(QString text) {
  return text.remove(QStringLiteral("\r\n"));
}

}  // namespace vilmara
