/*
 * Support for the RTF tests. ReadFixture loads the raw bytes of a file in the rtf folder under the
 * fixtures directory. DescribeDocument walks every block and fragment of a QTextDocument and
 * prints them as text, so a test can compare two documents with one string comparison. FormatOf
 * and BlockOf find the first case-sensitive whole-word match of a text, so a test can check the
 * formatting at one word.
 */
#pragma once
// Helpers shared by the RTF tests: fixture loading and a canonical description of what a
// document shows, so that two documents can be compared attribute by attribute.
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include "test_paths.h"

namespace vilmara::test {

// Returns an empty array if the file cannot be opened, so a missing fixture reaches the test as
// empty input instead of as an exception.
inline QByteArray ReadFixture(const QString& name) {
  QFile file(FixturesDir() + QStringLiteral("/rtf/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// "-" marks a format with no brush, which keeps an unset colour apart from an explicit one such as
// "#000000".
inline QString ColorName(const QBrush& brush) {
  return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

// One line per paragraph: its alignment, margins and list, then each run with the text and
// every character attribute resolved against the document's defaults.
inline QString DescribeDocument(const QTextDocument& doc) {
  // The document defaults are read once. A run with no family list, or with a point size of 0 or
  // less, is printed with these values instead.
  const QString defaultFamily = doc.defaultFont().family();
  const double defaultSize = doc.defaultFont().pointSizeF();
  // Lists are numbered in the order they are first met (0, 1, ...), so the output does not depend
  // on pointer values.
  QList<const QTextList*> lists;
  QString out;
  auto describeChars = [&](const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    QString flags;
    // Any weight at or above DemiBold prints as B, so semibold and bold text describe the same.
    if (f.fontWeight() >= QFont::DemiBold) flags += u'B';
    if (f.fontItalic()) flags += u'I';
    if (f.fontUnderline()) flags += u'U';
    if (f.fontStrikeOut()) flags += u'S';
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) flags += u'^';
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) flags += u'_';
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(families.isEmpty() ? defaultFamily : families.first())
        .arg(f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize)
        .arg(flags, ColorName(f.foreground()), ColorName(f.background()));
  };
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat bf = block.blockFormat();
    // Vertical flags are masked off. Center is tested first, then justify, then right. Anything
    // else, including no flag, prints as "left".
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    QString line = QStringLiteral("P[%1 l=%2 r=%3")
                       .arg(align & Qt::AlignHCenter   ? "center"
                            : align & Qt::AlignJustify ? "justify"
                            : align & Qt::AlignRight   ? "right"
                                                       : "left")
                       .arg(bf.leftMargin())
                       .arg(bf.rightMargin());
    if (const QTextList* list = block.textList()) {
      if (!lists.contains(list)) lists.append(list);
      line += QStringLiteral(" list#%1 style=%2 indent=%3 item=%4")
                  .arg(lists.indexOf(list))
                  .arg(int(list->format().style()))
                  .arg(list->format().indent())
                  .arg(list->itemNumber(block));
    } else {
      line += QStringLiteral(" fi=%1").arg(bf.textIndent());
    }
    line += u']';
    // A block of length 1 holds only its separator and has no fragments. Its block char format is
    // printed so that formatting on empty lines is compared too.
    if (block.length() == 1) line += QStringLiteral(" {empty %1}").arg(describeChars(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat f = fragment.charFormat();
      if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        // A missing resource gives a null QImage, which prints as 0x0. An unset display size
        // prints as 0.
        const QImage pixels = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        line += QStringLiteral(" {image %1x%2 shown %3x%4}")
                    .arg(pixels.width())
                    .arg(pixels.height())
                    .arg(image.width())
                    .arg(image.height());
        // The image's placeholder character is not printed as run text.
        continue;
      }
      line += QStringLiteral(" {%1|%2}").arg(fragment.text(), describeChars(f));
    }
    out += line + u'\n';
  }
  return out;
}

// Whole-word, case-sensitive matching means "Bold" does not match inside "Bolder" or match "bold".
inline constexpr QTextDocument::FindFlags kFindFlags =
    QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords;

// The character format of the first occurrence of `text` as a whole word.
inline QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text) {
  QTextCursor found = doc.find(text, 0, kFindFlags);
  // If the word is not found, a default format is returned, so the test fails on its attribute
  // checks rather than crashing.
  if (found.isNull()) return {};
  QTextCursor at(found);
  // A cursor reports the format of the character before its position. Moving one past the match
  // start therefore reads the word's first character, not the one before it.
  at.setPosition(found.selectionStart() + 1);
  return at.charFormat();
}

inline QTextBlock BlockOf(const QTextDocument& doc, const QString& text) {
  // If the word is absent, find returns a null cursor and the result is an invalid block.
  return doc.find(text, 0, kFindFlags).block();
}

}  // namespace vilmara::test
