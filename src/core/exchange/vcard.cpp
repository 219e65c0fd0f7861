#include "core/exchange/vcard.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cctype>

#include "core/exchange/delimited_file.h"

namespace vilmara {
namespace {

// Whether a property line's value is quoted-printable, as vCard 2.1 writes values that are
// not plain ASCII ("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=98deg=C3=A5rd;;;;").
bool IsQuotedPrintable(const QByteArray& line) {
  const qsizetype colon = line.indexOf(':');
  return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Lines are unfolded first: a line break followed by a space or a tab continues the line, and
// so does the line break after a quoted-printable value's closing "=" (a soft line break).
// This is done on the bytes: a writer that folds at 75 octets may split a character of
// several bytes, which read line by line would be no text at all. Only then is the file
// decoded, as UTF-8 where every line is, else in the Windows code page of older programs.
QStringList UnfoldedLines(const QByteArray& bytes, QList<int>* lineNumbers) {
  QList<QByteArray> lines;
  const QList<QByteArray> raw = QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n').split('\n');
  for (int i = 0; i < raw.size(); ++i) {
    const QByteArray& line = raw[i];
    if (!lines.isEmpty() && lines.last().endsWith('=') && IsQuotedPrintable(lines.last())) {
      lines.last().chop(1);
      lines.last() += line;
      continue;
    }
    if ((line.startsWith(' ') || line.startsWith('\t')) && !lines.isEmpty()) {
      lines.last() += line.mid(1);
      continue;
    }
    lines << line;
    lineNumbers->append(i + 1);
  }
  // The lines hold no line break any more, so the decoded text splits back into the same lines.
  return DecodeImportText(lines.join('\n')).text.split(QLatin1Char('\n'));
}

// Splits at unescaped `separator` and removes the escapes: \n and \N a line break, \\, \;
// and \, the character itself.
QStringList SplitValue(const QString& value, QChar separator) {
  QStringList parts;
  QString part;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == QLatin1Char('\\') && i + 1 < value.size()) {
      const QChar next = value.at(++i);
      part += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
    } else if (c == separator) {
      parts << part;
      part.clear();
    } else {
      part += c;
    }
  }
  parts << part;
  return parts;
}

QString Unescape(const QString& value) { return SplitValue(value, QChar()).join(QString()); }

QString Escape(const QString& value) {
  QString out;
  for (const QChar c : value) {
    if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) out += QLatin1Char('\\');
    if (c == QLatin1Char('\n')) {
      out += QStringLiteral("\\n");
      continue;
    }
    if (c == QLatin1Char('\r')) continue;
    out += c;
  }
  return out;
}

struct Property {
  QString name;                // upper case, without a group
  QStringList types;           // lower case TYPE values, however they were written
  QString value;               // as it stands, escapes kept
};

// A quoted-printable value: "=XX" is a byte; the bytes are text in `charset`, or, where the
// card names none, in UTF-8 when they are valid UTF-8 and the Windows code page otherwise.
QString DecodeQuotedPrintable(const QString& value, const QByteArray& charset) {
  const auto hex = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); };
  QByteArray bytes;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == QLatin1Char('=') && i + 2 < value.size() && hex(value.at(i + 1)) && hex(value.at(i + 2))) {
      bytes += static_cast<char>(value.mid(i + 1, 2).toInt(nullptr, 16));
      i += 2;
    } else {
      bytes += QString(c).toUtf8();
    }
  }
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return DecodeImportText(bytes).text;
}

std::optional<Property> ParseProperty(const QString& line) {
  // The colon that ends the name and parameters is the first one outside double quotes.
  bool quoted = false;
  qsizetype colon = -1;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line.at(i) == QLatin1Char('"')) quoted = !quoted;
    if (line.at(i) == QLatin1Char(':') && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon <= 0) return std::nullopt;
  Property p;
  p.value = line.mid(colon + 1);
  const QStringList head = line.left(colon).split(QLatin1Char(';'));
  p.name = head.first().section(QLatin1Char('.'), -1).toUpper();
  bool quotedPrintable = false;
  QByteArray charset;
  for (qsizetype i = 1; i < head.size(); ++i) {
    QString parameter = head[i];
    QString values;
    if (parameter.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0) {
      quotedPrintable = true;
      continue;
    }
    if (parameter.contains(QLatin1Char('='))) {
      const QString key = parameter.section(QLatin1Char('='), 0, 0).trimmed();
      values = parameter.section(QLatin1Char('='), 1);
      if (key.compare(QLatin1String("ENCODING"), Qt::CaseInsensitive) == 0) {
        quotedPrintable = values.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0;
        continue;
      }
      if (key.compare(QLatin1String("CHARSET"), Qt::CaseInsensitive) == 0) {
        charset = values.remove(QLatin1Char('"')).toLatin1();
        continue;
      }
      if (key.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0) continue;
    } else {
      values = parameter;  // vCard 2.1 writes the types bare: TEL;HOME;VOICE
    }
    values.remove(QLatin1Char('"'));
    for (const QString& type : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) p.types << type.trimmed().toLower();
  }
  if (quotedPrintable) p.value = DecodeQuotedPrintable(p.value, charset);
  return p;
}

QDate ParseBirthday(const QString& value) {
  const QString v = value.trimmed().left(10);
  for (const char* format : {"yyyy-MM-dd", "yyyyMMdd"}) {
    const QDate d = QDate::fromString(v.left(QString::fromLatin1(format).size()), QLatin1String(format));
    if (d.isValid()) return d;
  }
  return {};  // "--0501" (no year) and anything else: no date of birth
}

void Apply(VCardPerson& person, const Property& p) {
  const QString text = Unescape(p.value).trimmed();
  const auto has = [&](const char* type) { return p.types.contains(QLatin1String(type)); };
  if (p.name == QLatin1String("N")) {
    const QStringList parts = SplitValue(p.value, QLatin1Char(';'));
    person.familyName = parts.value(0).trimmed();
    person.givenName = parts.value(1).trimmed();
    person.additionalNames = parts.value(2).trimmed();
    person.prefix = parts.value(3).trimmed();
  } else if (p.name == QLatin1String("FN")) {
    person.formattedName = text;
  } else if (p.name == QLatin1String("ADR")) {
    if (!person.street.isEmpty() && !has("home") && !has("pref")) return;  // the first or the home address
    const QStringList parts = SplitValue(p.value, QLatin1Char(';'));
    person.extendedAddress = parts.value(1).trimmed();
    person.street = parts.value(2).trimmed();
    person.locality = parts.value(3).trimmed();
    person.postalCode = parts.value(5).trimmed();
    person.country = parts.value(6).trimmed();
  } else if (p.name == QLatin1String("TEL")) {
    QString* slot = has("fax") ? &person.fax : has("cell") ? &person.telCell : has("work") ? &person.telWork : &person.telHome;
    if (slot->isEmpty()) *slot = text.startsWith(QLatin1String("tel:")) ? text.mid(4) : text;
  } else if (p.name == QLatin1String("EMAIL")) {
    if (person.email.isEmpty() || has("pref")) person.email = text;
  } else if (p.name == QLatin1String("BDAY")) {
    person.birthday = ParseBirthday(text);
  } else if (p.name == QLatin1String("NOTE")) {
    person.note = text;
  }
}

// Folds a line at 75 octets without splitting a character.
QString Folded(const QString& line) {
  QString out;
  int octets = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    const bool pair = c.isHighSurrogate() && i + 1 < line.size();
    const QString piece = pair ? line.mid(i, 2) : QString(c);
    const int size = static_cast<int>(piece.toUtf8().size());
    if (octets + size > 75) {
      out += QStringLiteral("\r\n ");
      octets = 1;
    }
    out += piece;
    octets += size;
    if (pair) ++i;
  }
  return out + QStringLiteral("\r\n");
}

}  // namespace

QList<VCardPerson> ParseVCards(const QString& text, QStringList* problems) {
  return ParseVCards(text.toUtf8(), problems);
}

QList<VCardPerson> ParseVCards(const QByteArray& bytes, QStringList* problems, QStringList* errors) {
  QList<int> numbers;
  const QStringList lines = UnfoldedLines(bytes, &numbers);
  QList<VCardPerson> people;
  std::optional<VCardPerson> card;
  int cardLine = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) {
      card = VCardPerson();
      cardLine = numbers.value(i);
      continue;
    }
    if (!card) continue;
    if (line.compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0) {
      if (card->familyName.isEmpty() && card->givenName.isEmpty() && card->formattedName.isEmpty()) {
        if (problems) *problems << QStringLiteral("Line %1: a card without a name is skipped.").arg(cardLine);
      } else {
        people << *card;
      }
      card.reset();
      continue;
    }
    if (const auto property = ParseProperty(line)) Apply(*card, *property);
  }
  if (card) {
    // A file cut short: with `errors` it is refused rather than read without its last card.
    QStringList* list = errors ? errors : problems;
    if (list)
      *list << (errors ? QStringLiteral("Line %1: the last card has no end (END:VCARD); the file may have been cut "
                                        "short.")
                       : QStringLiteral("Line %1: the last card has no end and is skipped."))
                   .arg(cardLine);
  }
  return people;
}

QString WriteVCard(const VCardPerson& p) {
  QString out = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
  auto line = [&](const QString& text) { out += Folded(text); };
  QString formatted = p.formattedName;
  if (formatted.isEmpty())
    formatted = QStringList{p.givenName, p.prefix, p.familyName}.filter(QRegularExpression(QStringLiteral("\\S")))
                    .join(QLatin1Char(' '));
  line(QStringLiteral("N:%1;%2;%3;%4;").arg(Escape(p.familyName), Escape(p.givenName), Escape(p.additionalNames),
                                            Escape(p.prefix)));
  line(QStringLiteral("FN:") + Escape(formatted));
  if (!(p.street + p.extendedAddress + p.locality + p.postalCode + p.country).isEmpty())
    line(QStringLiteral("ADR;TYPE=HOME:;%1;%2;%3;;%4;%5")
             .arg(Escape(p.extendedAddress), Escape(p.street), Escape(p.locality), Escape(p.postalCode),
                  Escape(p.country)));
  const std::pair<const QString*, const char*> phones[] = {
      {&p.telHome, "HOME,VOICE"}, {&p.telWork, "WORK,VOICE"}, {&p.telCell, "CELL"}, {&p.fax, "FAX"}};
  for (const auto& [number, type] : phones)
    if (!number->isEmpty()) line(QStringLiteral("TEL;TYPE=%1:%2").arg(QLatin1String(type), Escape(*number)));
  if (!p.email.isEmpty()) line(QStringLiteral("EMAIL;TYPE=INTERNET:") + Escape(p.email));
  if (p.birthday.isValid()) line(QStringLiteral("BDAY:") + p.birthday.toString(Qt::ISODate));
  if (!p.note.isEmpty()) line(QStringLiteral("NOTE:") + Escape(p.note));
  out += QStringLiteral("END:VCARD\r\n");
  return out;
}

}  // namespace vilmara
