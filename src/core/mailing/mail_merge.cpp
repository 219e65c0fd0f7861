/*
 * Prepares and performs the mail merge of contact records into RTF letters. TakeMailingSnapshot
 * reruns a search's statement for every column and keeps the chosen rows. It turns column names
 * into merge-field headers and cells into display text, then adds an "Attn of" column. MergeLetter
 * replaces each bracketed field name in the template's RTF source with that header's value for one
 * row. Templates are notes of the note type "Mailing", found or created through MailingTypeId,
 * MailingTemplate and MailingTemplateNames.
 */
#include "core/mailing/mail_merge.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/notes/rtf_escape.h"
#include "core/search/found_records.h"

namespace vilmara {
namespace {

const QString kAttnOf = QStringLiteral("Attn of");
const QString kMailingType = QStringLiteral("Mailing");

struct ColumnField {
  const char* column;
  const char* field;
};

// The headers of the contact search results, which the notepad's field picker offers as merge
// fields; the family and special-day columns of the other contact views come along.
constexpr ColumnField kFields[] = {
    {"con_id", "Number"},
    {"type", "Type of contact"},
    {"con_fullname", "Name"},
    {"con_initials", "Initials"},
    {"con_firstname", "First name"},
    {"con_sex", "Gender"},
    {"con_member", "Membership"},
    {"con_birthday", "Date of birth"},
    {"con_age", "Age"},
    {"con_deathday", "Deceased"},
    {"con_baptday", "Baptised"},
    {"con_profday", "Confession"},
    {"con_part_fullname", "Partner name"},
    {"con_part_initials", "Partner initials"},
    {"con_part_firstname", "Partner first name"},
    {"part_sex", "Partner gender"},
    {"part_member", "Partner membership"},
    {"con_part_birthday", "Partner date of birth"},
    {"con_part_age", "Partner age"},
    {"con_part_deathday", "Partner deceased"},
    {"con_part_baptday", "Partner baptised"},
    {"con_part_profday", "Partner confession"},
    {"con_adres1", "Address line 1"},
    {"con_adres2", "Address line 2"},
    {"con_postcode", "Zip code"},
    {"con_city", "Place"},
    {"area", "Section"},
    {"marital", "Marital state"},
    {"con_part_start", "Since"},
    {"con_part_end", "Divorced"},
    {"con_children", "Children"},
    {"con_telhome", "Tel home"},
    {"con_telwork", "Tel work"},
    {"con_telgsm", "Tel mobile"},
    {"con_email", "Email"},
    {"con_fax", "Fax"},
    {"con_member_ref", "Member Nr"},
    {"con_member_notes", "Remarks"},
    {"con_keywords", "Keywords"},
    {"con_notes", "Notes"},
    {"family", "Family: relationship"},
    {"fam_fullname", "Family: name"},
    {"fam_initials", "Family: initials"},
    {"fam_firstname", "Family: first name"},
    {"fam_sex", "Family: gender"},
    {"fam_member", "Family: membership"},
    {"fam_birthday", "Family: date of birth"},
    {"fam_age", "Family: age"},
    {"fam_deathday", "Family: deceased"},
    {"fam_baptday", "Family: baptised"},
    {"fam_profday", "Family: confession"},
    {"fam_notes", "Family: notes"},
    {"daytype", "Type of day"},
    {"con_now", "Date now"},
    {"con_date", "Date then"},
};

// The columns that hold a date, shown in a letter as the lists show them.
bool IsDateColumn(const QString& column) {
  static const QSet<QString> dates = {
      QStringLiteral("con_birthday"),      QStringLiteral("con_deathday"),      QStringLiteral("con_baptday"),
      QStringLiteral("con_profday"),       QStringLiteral("con_part_birthday"), QStringLiteral("con_part_deathday"),
      QStringLiteral("con_part_baptday"),  QStringLiteral("con_part_profday"),  QStringLiteral("con_part_start"),
      QStringLiteral("con_part_end"),      QStringLiteral("fam_birthday"),      QStringLiteral("fam_deathday"),
      QStringLiteral("fam_baptday"),       QStringLiteral("fam_profday"),       QStringLiteral("con_now"),
      QStringLiteral("con_date")};
  // Column names are compared lower-cased, so "Con_Birthday" counts too.
  return dates.contains(column.toLower());
}

QString CellText(const QString& column, const QVariant& value) {
  // NULL becomes an empty cell. A date column whose text ParseDate cannot read keeps its text as
  // it is.
  if (value.isNull()) return {};
  const QString text = value.toString();
  if (IsDateColumn(column)) {
    const QDate date = ParseDate(text);
    if (date.isValid()) return DisplayDate(date);
  }
  return text;
}

// The statement with its select list replaced by "*": the action gets every column of the
// view, whatever columns the list showed.
QString EveryColumn(const QString& statement) {
  // Example: "select con_id, con_fullname from view_x where ..." becomes "select * from view_x
  // where ...". The cut is after the first "from" with whitespace on both sides, and a statement
  // without one runs unchanged.
  static const QRegularExpression from(QStringLiteral("\\sfrom\\s"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = from.match(statement);
  if (!m.hasMatch()) return statement;
  return QStringLiteral("select * from ") + statement.mid(m.capturedEnd());
}

int LastColumnNamed(const QStringList& headers, const QString& name) {
  // Searching from the end makes the last column with that header win, compared without case.
  for (int c = static_cast<int>(headers.size()) - 1; c >= 0; --c)
    if (headers[c].compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

QByteArray EncodedFieldName(const QString& name) {
  QByteArray out;
  // The key is the name passed through AppendRtfEscaped. The template's source is matched against
  // that form byte for byte.
  AppendRtfEscaped(name, out);
  return out;
}

}  // namespace

QString MailingRows::Value(int row, const QString& header) const {
  const int column = static_cast<int>(headers.indexOf(header));
  // Headers must match exactly. An unknown header, a row out of range or a row shorter than the
  // headers answers empty.
  if (column < 0 || row < 0 || row >= rows.size()) return {};
  return rows[row].value(column);
}

QString MergeFieldOfColumn(const QString& column, const QStringList& contactFreeFieldLabels) {
  const QString lower = column.toLower();
  // con_spec1 to con_spec3 take the labels at index 0 to 2. They keep their column name when the
  // label is blank or missing.
  for (int i = 0; i < 3; ++i) {
    if (lower == QStringLiteral("con_spec%1").arg(i + 1)) {
      const QString label = contactFreeFieldLabels.value(i).trimmed();
      return label.isEmpty() ? column : label;
    }
  }
  for (const ColumnField& f : kFields)
    if (lower == QLatin1String(f.column)) return QString::fromLatin1(f.field);
  return column;
}

QString SurnameDisplayForm(const QString& surname) {
  // Example: "Vries, de" becomes "de Vries" and "Boer de" turns round to "de Boer". "de Boer"
  // stays, being typed with its prefix first. A name with a hyphen, or with no comma or space,
  // stays as it is.
  qsizetype at = surname.indexOf(QLatin1Char(','));
  if (at < 0) {
    at = surname.indexOf(QLatin1Char(' '));
    // "de Boer", "van der Berg": typed with the prefix in front already, and so shown.
    if (at > 0 && surname.at(0).isLower()) return surname;
  }
  if (at < 0 || surname.contains(QLatin1Char('-'))) return surname;
  return surname.mid(at + 1).trimmed() + QLatin1Char(' ') + surname.left(at).trimmed();
}

void AddAttentionColumn(MailingRows& rows) {
  const int name = LastColumnNamed(rows.headers, QStringLiteral("Name"));
  const int gender = LastColumnNamed(rows.headers, QStringLiteral("Gender"));
  // Without both a Name and a Gender header, no column is added.
  if (name < 0 || gender < 0) return;
  int target = static_cast<int>(rows.headers.size()) - 1;
  // A last header of "Attn of" is reused, so a second call overwrites that column instead of
  // adding another.
  if (rows.headers.isEmpty() || rows.headers.last() != kAttnOf) {
    rows.headers << kAttnOf;
    target = static_cast<int>(rows.headers.size()) - 1;
  }
  for (QStringList& row : rows.rows) {
    while (row.size() <= target) row << QString();
    // Only "Male", in any case, gives "mr "; every other gender, blank included, gives "mrs ".
    const bool male = row.value(gender).compare(QLatin1String("Male"), Qt::CaseInsensitive) == 0;
    row[target] = (male ? QStringLiteral("mr ") : QStringLiteral("mrs ")) + SurnameDisplayForm(row.value(name));
  }
}

MailingRows TakeMailingSnapshot(Database& db, const FoundRecords& found, const QStringList& contactFreeFieldLabels) {
  const RowSet set = db.OpenRecords(EveryColumn(found.statement), found.values);
  MailingRows rows;
  const QStringList& columns = set.Columns();
  for (const QString& column : columns) rows.headers << MergeFieldOfColumn(column, contactFreeFieldLabels);
  const QSet<qint64> chosen(found.ids.cbegin(), found.ids.cend());
  rows.rows.reserve(set.Count());
  for (int r = 0; r < set.Count(); ++r) {
    // The chosen rows by the record number in the first column, in the order found.
    if (!chosen.isEmpty() && !chosen.contains(set.At(r, 0).toLongLong())) continue;
    QStringList row;
    row.reserve(columns.size());
    for (int c = 0; c < columns.size(); ++c) row << CellText(columns[c], set.At(r, c));
    rows.rows << row;
  }
  // The attention column is added after the headers are renamed, so it finds the display headers
  // "Name" and "Gender".
  AddAttentionColumn(rows);
  return rows;
}

qint64 MailingTypeId(Database& db) {
  const QString select = QStringLiteral("select type_id from NoteTypes where type_val = ? order by type_id");
  // The lowest type_id with the value "Mailing" is used. Only when none exists is the type
  // inserted and its new id answered.
  if (const auto id = db.QueryValue(select, {kMailingType})) return id->toLongLong();
  db.RunSql(QStringLiteral("insert into NoteTypes (type_val) values (?)"), {kMailingType});
  return db.LastInsertId();
}

QByteArray MailingTemplate(Database& db, const QString& name) {
  const auto text = db.QueryValue(
      QStringLiteral("select note_rtext from Notes where note_subject = ? and note_type_id = (select type_id from "
                     "NoteTypes where type_val = ? order by type_id limit 1) order by note_id limit 1"),
      {name, kMailingType});
  // A missing template or a NULL text answers an empty array; otherwise the text is handed on as
  // UTF-8 bytes.
  if (!text || text->isNull()) return {};
  return text->toString().toUtf8();
}

QStringList MailingTemplateNames(Database& db) {
  // The names are distinct, with blank names left out, sorted without regard to case, and taken
  // only from the first "Mailing" type.
  const RowSet set = db.OpenRecords(
      QStringLiteral("select distinct note_subject from Notes where note_subject is not null and trim(note_subject) "
                     "<> '' and note_type_id = (select type_id from NoteTypes where type_val = ? order by type_id "
                     "limit 1) order by note_subject collate nocase"),
      {kMailingType});
  QStringList names;
  for (int r = 0; r < set.Count(); ++r) names << set.At(r, 0).toString();
  return names;
}

QByteArray MergeLetter(const QByteArray& templateRtf, const QStringList& headers, const QStringList& values,
                       const QDate& today) {
  // Each field as it is written in RTF source; the first column of a header wins.
  QHash<QByteArray, QByteArray> fields;
  auto add = [&fields](const QString& name, const QString& value) {
    const QByteArray key = EncodedFieldName(name);
    // Empty keys are skipped. Since a key is never replaced, a column headed "Date" wins over
    // today's date, which is added last.
    if (!key.isEmpty() && !fields.contains(key)) fields.insert(key, RtfMergeValue(value));
  };
  for (int c = 0; c < headers.size(); ++c) add(headers[c], values.value(c));
  // The field picker says "MemberNr", the search results "Member Nr".
  const int member = static_cast<int>(headers.indexOf(QStringLiteral("Member Nr")));
  if (member >= 0) add(QStringLiteral("MemberNr"), values.value(member));
  const int memberPicker = static_cast<int>(headers.indexOf(QStringLiteral("MemberNr")));
  if (memberPicker >= 0) add(QStringLiteral("Member Nr"), values.value(memberPicker));
  add(QStringLiteral("Date"), DisplayDate(today));
  qsizetype longest = 0;
  // No field name is longer than `longest`, so bracketed text beyond that length is copied without
  // a lookup.
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) longest = std::max(longest, it.key().size());

  QByteArray out;
  out.reserve(templateRtf.size() + templateRtf.size() / 4);
  qsizetype i = 0;
  const qsizetype n = templateRtf.size();
  while (i < n) {
    const qsizetype open = templateRtf.indexOf('[', i);
    if (open < 0) break;
    out.append(templateRtf.constData() + i, open - i);
    const qsizetype close = templateRtf.indexOf(']', open + 1);
    // A "[" with no later "]" gives close -1 and is copied as text.
    if (close > open && close - open - 1 <= longest) {
      const auto found = fields.constFind(templateRtf.mid(open + 1, close - open - 1));
      if (found != fields.cend()) {
        out += found.value();
        i = close + 1;
        continue;
      }
    }
    // A "[" that opens no known field is copied, and the scan resumes just after it, so a field
    // inside it still merges. In "[x [Name]" the first pair fails, then "[Name]" is replaced.
    out += '[';
    i = open + 1;
  }
  if (i < n) out.append(templateRtf.constData() + i, n - i);
  return out;
}

}  // namespace vilmara
