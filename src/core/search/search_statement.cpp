/*
 * Turns a search request into one parameterised SELECT on the kind's view, together with a
 * matching count statement. BuildSearch takes the result columns from the presentation and joins
 * the criteria's conditions with and/or in row order. It narrows a library search by the ids a
 * full-text search finds, then appends the sort columns. CountFound runs the count with the same
 * bound values. SearchPresentation reads and writes the remembered column order and sort keys as
 * comma-separated text. StatementWithValues writes the values into the text for display, while
 * ActionStatement and FoundIds reuse a built statement to read all columns or the distinct ids.
 */
#include "core/search/search_statement.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/db/database.h"
#include "core/db/sql_text.h"
#include "core/library/bible_refs.h"
#include "core/library/library_texts.h"

namespace vilmara {
namespace {

// Square brackets quote the name as an identifier.
QString Bracketed(const QString& column) { return QLatin1Char('[') + column + QLatin1Char(']'); }

// A typed text as a part of a like pattern: its own % and _ are characters, not wildcards.
QString LikeLiteral(const QString& text) {
  // The backslash is escaped first, so the backslashes added before % and _ are not doubled again.
  // Example: "50%_off" becomes "50\%\_off".
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return escaped;
}

// Declares the backslash used by LikeLiteral as the like escape character.
const QString kLikeEscape = QStringLiteral(" escape '\\'");

// The number at the start of a typed text, as the old Val read it: "12,50 EUR" is 12.5, a text
// without a number at its start is 0.
QVariant LeadingNumber(const QString& typed) {
  // Examples: "  -3,5kg" gives "-3,5", then "-3.5" and the double -3.5. "12" gives the qlonglong
  // 12, and "7." chops to "7" and becomes the double 7. ".5" gives 0.5, and "abc" gives 0.
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+([.,]\\d*)?|[.,]\\d+))"));
  const QRegularExpressionMatch m = number.match(typed);
  if (!m.hasMatch()) return qlonglong(0);
  QString text = m.captured(1);
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  if (text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
  bool ok = false;
  if (!text.contains(QLatin1Char('.'))) {
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return whole;
  }
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  const double value = text.toDouble(&ok);
  return ok ? QVariant(value) : QVariant(qlonglong(0));
}

// Each part begins with a blank because the parts are joined with " and" or " or" and no space of
// their own.
struct Condition {
  QString sql;  // begins with a blank, as the rows are joined
  QVariantList values;
};

// When only the second box is typed, it is used as the first. With both, the bounds get a trailing
// % and are compared as texts with between, not as like patterns. With one, the text is matched
// anywhere through like, with its own wildcards escaped. Both empty gives no condition.
Condition TextCondition(const QString& columnSql, const QString& fromTyped, const QString& toTyped, bool range) {
  QString from = fromTyped.trimmed();
  QString to = range ? toTyped.trimmed() : QString();
  if (from.isEmpty() && !to.isEmpty()) std::swap(from, to);
  if (from.isEmpty()) return {};
  if (!to.isEmpty())
    return {QStringLiteral(" %1 between ? and ?").arg(columnSql),
            {from + QLatin1Char('%'), to + QLatin1Char('%')}};
  return {QStringLiteral(" %1 like ?").arg(columnSql) + kLikeEscape,
          {QLatin1Char('%') + LikeLiteral(from) + QLatin1Char('%')}};
}

// Both boxes give a numeric between; one box gives equality. Example: "1,5" alone gives "
// [tax_qty] = ?" with 1.5 bound.
Condition NumberCondition(const QString& columnSql, const QString& fromTyped, const QString& toTyped) {
  QString from = fromTyped.trimmed();
  QString to = toTyped.trimmed();
  if (from.isEmpty() && !to.isEmpty()) std::swap(from, to);
  if (from.isEmpty()) return {};
  if (!to.isEmpty())
    return {QStringLiteral(" %1 between ? and ?").arg(columnSql), {LeadingNumber(from), LeadingNumber(to)}};
  return {QStringLiteral(" %1 = ?").arg(columnSql), {LeadingNumber(from)}};
}

}  // namespace

// Sort keys are fields 1, 2 and 3, skipping the number at 0, or -1 where the kind has fewer
// fields. Every field is shown in table order. Example: 3 fields give sort {1, 2, -1}.
SearchPresentation SearchPresentation::Default(int fieldCount) {
  SearchPresentation p;
  for (int i = 0; i < 3; ++i) p.sort[i] = i + 1 < fieldCount ? i + 1 : -1;
  for (int f = 0; f < fieldCount; ++f) p.entries << Entry{f, true};
  return p;
}

// The text holds three sort numbers, then entries of the form "<1 shown|0 hidden><field>".
// Example: "2,-1,-1,10,13,05" sorts by field 2 and shows fields 0 and 3 but hides 5. Text with
// fewer than three parts gives the default.
SearchPresentation SearchPresentation::FromText(const QString& text, int fieldCount) {
  SearchPresentation p = Default(fieldCount);
  const QStringList parts = text.split(QLatin1Char(','));
  if (text.trimmed().isEmpty() || parts.size() < 3) return p;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const int n = parts[i].trimmed().toInt(&ok);
    // A number that no longer names a field (a shorter list, a damaged setting) keeps the default.
    if (ok && n >= -1 && n < fieldCount) p.sort[i] = n;
  }
  p.entries.clear();
  QSet<int> seen;
  for (int i = 3; i < parts.size(); ++i) {
    const QString entry = parts[i].trimmed();
    // The first entry that is malformed or out of range ends the reading; later entries are
    // dropped.
    if (entry.size() < 2 || (entry[0] != QLatin1Char('0') && entry[0] != QLatin1Char('1'))) break;
    bool ok = false;
    const int field = entry.mid(1).toInt(&ok);
    if (!ok || field < 0 || field >= fieldCount) break;
    if (seen.contains(field)) continue;
    seen.insert(field);
    p.entries << Entry{field, entry[0] == QLatin1Char('1')};
  }
  // Fields missing from the text are added hidden at the end, so fields new to a kind appear
  // unticked.
  for (int f = 0; f < fieldCount; ++f)
    if (!seen.contains(f)) p.entries << Entry{f, false};
  p.Normalize(fieldCount);
  return p;
}

void SearchPresentation::Normalize(int fieldCount) {
  // Moves field 0, the record's number, to the front, or adds it there, and always shows it. A
  // fieldCount of zero or less changes nothing.
  if (fieldCount <= 0) return;
  auto number = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.field == 0; });
  if (number == entries.end()) {
    entries.prepend(Entry{0, true});
  } else if (number != entries.begin()) {
    entries.erase(number);
    entries.prepend(Entry{0, true});
  }
  entries.first().shown = true;
}

QString SearchPresentation::ToText() const {
  QStringList parts;
  for (int s : sort) parts << QString::number(s);
  for (int i = 0; i < entries.size(); ++i)
    parts << QString::number(i == 0 || entries[i].shown ? 1 : 0) + QString::number(entries[i].field);
  return parts.join(QLatin1Char(','));
}

// db may be null, and then the full text is skipped. An empty viewColumns lets every sort column
// through.
SearchBuild BuildSearch(Database* db, const SearchKindInfo& kind, const SearchRequest& request,
                        const QStringList& viewColumns) {
  SearchBuild build;
  FoundRecords& found = build.found;
  found.kind = kind.kind;
  found.title = FoundTitle(SearchCaption(kind, FoundAction::kList));

  // Result columns: the ticked fields in the user's order, Number always.
  SearchPresentation presentation = request.presentation;
  // Normalize puts Number first here. FoundIds and the record count rely on that, through the id
  // being the first selected column.
  if (presentation.entries.isEmpty()) presentation = SearchPresentation::Default(int(kind.fields.size()));
  presentation.Normalize(int(kind.fields.size()));
  QStringList select;
  for (int i = 0; i < presentation.entries.size(); ++i) {
    const SearchPresentation::Entry& entry = presentation.entries[i];
    // Entry 0, the Number, escapes the hidden, notes and Bible checks. found.columns and select
    // grow together, so the captions match the leading selected columns. ExportFoundList relies on
    // that to leave out the sort columns.
    if (entry.field < 0 || entry.field >= kind.fields.size()) continue;
    if (i > 0 && !entry.shown) continue;
    const SearchField& field = kind.fields[entry.field];
    const QString column = field.ValueColumn();
    if (i > 0 && IsNotesColumn(column)) continue;
    if (i > 0 && kind.IsLibrary() && !request.showBibleVerses && column.startsWith(QLatin1String("bible"))) continue;
    if (select.contains(column)) continue;
    found.columns << field.caption;
    select << column;
  }

  // Conditions, joined in row order without parentheses: "and" binds before "or".
  QString where;
  for (int row = 0; row < request.criteria.size(); ++row) {
    const SearchCriterion& c = request.criteria[row];
    Condition condition;
    // Every column joins into one text with ifnull, so a single null does not make the whole text
    // null, and the typed text is then matched with like.
    if (c.field == SearchCriterion::kAllFields) {
      QStringList parts;
      for (const QString& column : kind.AllFieldsColumns())
        parts << QStringLiteral("ifnull(%1,'')").arg(Bracketed(column));
      condition = TextCondition(QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')'), c.from,
                                QString(), false);
    } else if (c.field >= 0 && c.field < kind.fields.size()) {
      const SearchField& field = kind.fields[c.field];
      const QString column = Bracketed(field.ValueColumn());
      switch (field.type) {
        case FieldType::kText: condition = TextCondition(column, c.from, QString(), false); break;
        case FieldType::kTextRange: condition = TextCondition(column, c.from, c.to, true); break;
        case FieldType::kNumber: condition = NumberCondition(column, c.from, c.to); break;
        // A date range needs both dates valid; a single date gives no condition. The dates are
        // bound as ISO text.
        case FieldType::kDate:
          if (c.dateFrom.isValid() && c.dateTo.isValid())
            condition = {QStringLiteral(" %1 between ? and ?").arg(column),
                         {c.dateFrom.toString(Qt::ISODate), c.dateTo.toString(Qt::ISODate)}};
          break;
        case FieldType::kList:
          // One placeholder for each chosen value, e.g. two values give " [type] in (?,?)".
          if (!c.chosen.isEmpty()) {
            QStringList marks;
            for (const QString& value : c.chosen) {
              marks << QStringLiteral("?");
              condition.values << value;
            }
            condition.sql = QStringLiteral(" %1 in (%2)").arg(column, marks.join(QLatin1Char(',')));
          }
          break;
        // A passage that cannot be parsed adds its refusals and no condition. bibleRows and
        // bibleTexts grow together, one entry for each criterion row parsed.
        case FieldType::kBible: {
          if (c.from.trimmed().isEmpty() && c.to.trimmed().isEmpty()) break;
          const RangeParse parsed = ParseBibleRange(c.from, c.to);
          if (!parsed.passage) {
            build.refusals << parsed.refusals;
            break;
          }
          build.bibleRows << row;
          build.bibleTexts << QStringList{parsed.passage->fromText, parsed.passage->toText};
          // The reference overlaps the passage asked for.
          condition = {QStringLiteral(" not( ? > [bible_to] or ? < [bible_from] )"),
                       {parsed.passage->from, parsed.passage->to}};
          break;
        }
      }
    }
    // Rows without a condition are skipped, so a row's "or" joins the nearest earlier row that had
    // one. Example: A, "and" B, "or" C gives "A and B or C", which SQL reads as (A and B) or C.
    if (condition.sql.isEmpty()) continue;
    if (c.negate) condition.sql = QStringLiteral(" not(") + condition.sql + QLatin1Char(')');
    if (!where.isEmpty()) where += c.orWithPrevious ? QStringLiteral(" or") : QStringLiteral(" and");
    where += condition.sql;
    found.values << condition.values;
  }

  // The full text narrows what the other criteria find.
  if (kind.IsLibrary() && !request.fullText.trimmed().isEmpty() && db) {
    QList<qint64> ids = FindInLibraryTexts(*db, request.fullText).values();
    std::sort(ids.begin(), ids.end());
    QStringList numbers;
    for (qint64 id : ids) numbers << QString::number(id);
    if (numbers.isEmpty()) numbers << QStringLiteral("-1");
    const QString inTexts = QStringLiteral(" [lib_id] in (%1)").arg(numbers.join(QLatin1Char(',')));
    where = where.isEmpty() ? inTexts : QStringLiteral(" (") + where.mid(1) + QStringLiteral(") and") + inTexts;
  }
  if (!where.isEmpty()) where = QStringLiteral(" where") + where;

  // Sort: columns the list does not show are selected too (the grid hides them).
  QStringList order;
  // Column names are compared case-insensitively.
  auto inView = [&viewColumns](const QString& column) {
    return viewColumns.isEmpty() || viewColumns.contains(column, Qt::CaseInsensitive);
  };
  for (int s : presentation.sort) {
    if (s < 0 || s >= kind.fields.size()) continue;
    const SearchField& field = kind.fields[s];
    // Example: a "place*" field sorts on place_srt, or on place itself when the view lacks
    // place_srt.
    QStringList columns = field.SortColumns();
    // A view without the sort column of a displayed text sorts on the text itself.
    if (!std::all_of(columns.begin(), columns.end(), inView)) columns = QStringList{field.ValueColumn()};
    for (const QString& column : columns) {
      if (!inView(column) || order.contains(column)) continue;
      // Sort columns that are not shown are appended after the result columns, so the statement
      // can have more columns than found.columns has captions.
      if (!select.contains(column)) select << column;
      order << column;
    }
  }
  QStringList selectSql;
  for (const QString& column : select) selectSql << Bracketed(column);
  QStringList orderSql;
  for (const QString& column : order) orderSql << Bracketed(column);

  // distinct merges the rows a view repeats for one record when only the record's own columns are
  // selected.
  const QString body = QStringLiteral("select distinct %1 from %2%3").arg(selectSql.join(QLatin1Char(',')), kind.view, where);
  found.statement = body + (orderSql.isEmpty() ? QString() : QStringLiteral(" order by ") + orderSql.join(QLatin1Char(',')));
  // Counting distinct rows of every column is slow on long lists. Where the view has one row
  // per record, the rows are the records; where it repeats a record (per Bible reference, per
  // service, per family member) but only the record's own columns are listed, the distinct
  // records are the distinct rows.
  QStringList repeated;
  // Repeated columns are the library's Bible columns and every field after the base count, that
  // is, the extra view's columns.
  for (int f = 0; f < kind.fields.size(); ++f) {
    const QString column = kind.fields[f].ValueColumn();
    const bool perReference = kind.IsLibrary() && column.startsWith(QLatin1String("bible"));
    if (perReference || f >= BaseFieldCount(kind)) repeated << column;
  }
  const bool ownColumnsOnly =
      std::none_of(select.begin(), select.end(), [&repeated](const QString& c) { return repeated.contains(c); });
  const QString whereAndBody = QStringLiteral(" from %1%2").arg(kind.view, where);
  // Special days, or any repeated column selected, count the rows of the distinct query itself.
  // Library and extra views with only their own columns count distinct ids. Everything else counts
  // rows. Example: contacts_extra showing only Number and Name uses count(distinct [con_id]).
  if (kind.kind == SearchKind::kSpecialDays || !ownColumnsOnly)
    build.countStatement = QStringLiteral("select count(*) from (") + body + QLatin1Char(')');
  else if (kind.IsLibrary() || kind.extra)
    build.countStatement = QStringLiteral("select count(distinct %1)").arg(Bracketed(kind.idColumn)) + whereAndBody;
  else
    build.countStatement = QStringLiteral("select count(*)") + whereAndBody;
  return build;
}

qint64 CountFound(Database& db, const SearchBuild& build) {
  // No value from the database counts as 0.
  const auto count = db.QueryValue(build.countStatement, build.found.values);
  return count ? count->toLongLong() : 0;
}

// Text in single or double quotes or in brackets is copied unchanged, so a "?" inside it is kept.
// Each other "?" takes the next value, and any "?" beyond the values stays. Example: "[id] = ?"
// with 12 gives "[id] = 12". Null gives null, and text goes through SqlQuoted.
QString StatementWithValues(const QString& statement, const QVariantList& values) {
  QString out;
  int next = 0;
  QChar quote;
  for (int i = 0; i < statement.size(); ++i) {
    const QChar ch = statement[i];
    if (!quote.isNull()) {
      out += ch;
      if (ch == quote) quote = QChar();
      continue;
    }
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
      quote = ch;
    } else if (ch == QLatin1Char('[')) {
      quote = QLatin1Char(']');
    } else if (ch == QLatin1Char('?') && next < values.size()) {
      const QVariant& v = values[next++];
      if (v.isNull()) {
        out += QStringLiteral("null");
      } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        out += QString::number(v.toLongLong());
      } else if (v.typeId() == QMetaType::Double) {
        out += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
      } else {
        out += SqlQuoted(v.toString());
      }
      continue;
    }
    out += ch;
  }
  return out;
}

QString SearchCaption(const SearchKindInfo& kind, FoundAction action) {
  // Every action except kList has a caption of its own; kList falls through to "Search in: " and
  // the title.
  switch (action) {
    case FoundAction::kMailing: return QStringLiteral("Select contacts for mailing");
    case FoundAction::kDelete: return QStringLiteral("Select information for deletion (%1)").arg(kind.title);
    case FoundAction::kListExport: return QStringLiteral("Select information for export (%1)").arg(kind.title);
    case FoundAction::kMailClientExport: return kind.title;
    case FoundAction::kExchangeExport: return QStringLiteral("Select library information for exchange");
    case FoundAction::kList: break;
  }
  return QStringLiteral("Search in: ") + kind.title;
}

QString FoundTitle(const QString& caption) {
  // Replaces every "Search", e.g. "Search in: My library" becomes "Found information in: My
  // library". Captions without it stay the same.
  QString title = caption;
  return title.replace(QStringLiteral("Search"), QStringLiteral("Found information"));
}

QString ActionStatement(const QString& statement) {
  // Replaces everything before the first " from " with "select *", and keeps the where and order
  // by. A statement without " from " is returned unchanged.
  const int from = statement.indexOf(QStringLiteral(" from "), 0, Qt::CaseInsensitive);
  if (from < 0) return statement;
  return QStringLiteral("select *") + statement.mid(from);
}

QList<qint64> FoundIds(Database& db, const FoundRecords& found) {
  // The first column of each row is taken as the id, so the statement must select the record's
  // number first, as BuildSearch does. Ids keep their first order, without repeats. A null reads
  // as 0. Returning true from the callback reads every part.
  QList<qint64> ids;
  QSet<qint64> seen;
  db.ReadRecords(found.statement, found.values, [&](RowSet&& part, bool) {
    for (int r = 0; r < part.Count(); ++r) {
      const qint64 id = part.ValueAt(r, 0).toLongLong();
      if (!seen.contains(id)) {
        seen.insert(id);
        ids << id;
      }
    }
    return true;
  });
  return ids;
}

}  // namespace vilmara
