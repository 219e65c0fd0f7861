#pragma once
#include <QByteArray>
#include <QString>

// Turning text into RTF that shows exactly that text.
namespace vilmara {

// Appends `text` as RTF text: \ { } escaped, tabs as \tab, line separators as \line, no-break
// spaces and soft hyphens as \~ and \-, everything beyond ASCII as \uN followed by a "?"
// for readers that do not know \u; other control characters are left out. The output is
// pure ASCII and assumes \uc1 is in effect.
void AppendRtfEscaped(QStringView text, QByteArray& out);

// An RTF fragment to paste into a template's RTF source so that a letter shows `value` exactly:
// a name, an address with line breaks, "{", "}", "\", "é". Control words in the value stay
// visible text and cannot change the letter's formatting. Line breaks (CR LF, LF, CR) become
// line breaks within the paragraph; the fragment sets its own \uc, whatever the template uses.
QByteArray RtfMergeValue(QStringView value);

}  // namespace vilmara
