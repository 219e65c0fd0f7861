#pragma once
#include <QByteArray>
#include <QDate>
#include <functional>
#include <optional>

#include "core/mailing/label_layout.h"

class QPagedPaintDevice;
class QPainter;

namespace vilmara {

struct MailingRows;

// One run of a mailing onto paper: every row merged into the template, each letter starting
// on a new page, or, on labels, each letter's plain text on the next label of the sheet.
struct MailingPrint {
  const MailingRows* rows = nullptr;
  QByteArray templateRtf;
  QDate today;
  std::optional<LabelSheet> labels;
  std::optional<LabelPreset> preset;  // the sheet's measures; without one the page is shared out
};

// Told after each letter (done of total); answering false stops the run.
using MailingProgress = std::function<bool(int done, int total)>;

// Prints the run on `painter`, which is active on `device`: one document of as many pages as
// the letters need. Answers how many letters were printed, or -1 when the progress stopped
// the run (the caller then throws the document away).
int PrintMailing(QPainter& painter, QPagedPaintDevice& device, const MailingPrint& run,
                 const MailingProgress& progress = {});

// The lines of a letter as they go on a label: its plain text, line by line.
QStringList LabelLines(const QByteArray& mergedRtf);

}  // namespace vilmara
