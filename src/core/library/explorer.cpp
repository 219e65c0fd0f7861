/*
 * Builds the SQL and captions behind the Explorer, which browses library and contact records. A
 * filter names a column of a search view and a query for its choices. A category pairs a query for
 * distinct values with a query that takes one ? parameter and returns the records holding a chosen
 * value. ExplorerValues and ExplorerRecords run a category's queries through Database and drop
 * repeats, and the previews turn one record into caption lines. The labels list is shared by
 * position: entries 0 to 3 caption the lib_spec fields, entries 4 to 6 the con_spec fields.
 */
#include "core/library/explorer.h"

#include <QSet>

#include "core/base/dates.h"

namespace vilmara {
namespace {

// An out-of-range index gives an empty label, so a short labels list just hides those fields.
QString Label(const QStringList& labels, int index) { return labels.value(index).trimmed(); }

// Columns joined with a blank between them; an empty column adds only its blank.
QString Joined(std::initializer_list<const char*> columns) {
  QStringList parts;
  // coalesce keeps one null column from turning the whole concatenation into null.
  for (const char* c : columns) parts << QStringLiteral("coalesce(%1,'')").arg(QLatin1String(c));
  return parts.join(QStringLiteral(" || ' ' || "));
}

// A select list of two columns, the record's line and then its id, in the order ExplorerRecords
// reads them (column 0, then column 1).
const QString kLibraryLine = QStringLiteral("trim(type || ': ' || ") +
                             Joined({"lib_title", "lib_author", "lib_source", "lib_subject"}) +
                             QStringLiteral(" || ' (Nr.' || lib_id || ')'), lib_id");
const QString kContactLine = QStringLiteral("type || ': ' || trim(") +
                             Joined({"con_fullname", "con_initials", "con_firstname", "con_adres1"}) +
                             QStringLiteral(" || ' (Nr.' || con_id || ')'), con_id");

// Selects the records of a library view whose column equals the bound value; the view and column
// are pasted in as text.
QString LibraryRecords(const char* view, const char* column) {
  return QStringLiteral("select ") + kLibraryLine + QStringLiteral(" from %1 where %2=? order by type_srt, type, lib_title, lib_author")
                                                        .arg(QLatin1String(view), QLatin1String(column));
}

QString ContactRecords(const char* column) {
  return QStringLiteral("select ") + kContactLine +
         QStringLiteral(" from search_contacts where %1=? order by type_srt, type, con_fullname, con_initials")
             .arg(QLatin1String(column));
}

// Lists only the types that at least one row of the table uses, leaving out ids of 1 and below.
QString UsedTypes(const char* list, const char* column, const char* table) {
  return QStringLiteral("select type_val from %1 where type_id in (select %2 from %3) and type_id>1 order by type_srt, type_val")
      .arg(QLatin1String(list), QLatin1String(column), QLatin1String(table));
}

// order by 1 sorts on the selected column.
QString Distinct(const char* column, const char* table) {
  return QStringLiteral("select distinct %1 from %2 order by 1").arg(QLatin1String(column), QLatin1String(table));
}

QString ListValues(const char* list) {
  return QStringLiteral("select type_val from %1 order by type_srt, type_val").arg(QLatin1String(list));
}

}  // namespace

// Each filter's position is the index of its choice in ExplorerSelection::choices, and
// ExplorerConditions looks its column up by name.
QList<ExplorerFilter> ExplorerFilters(ExplorerKind kind) {
  if (kind == ExplorerKind::Library)
    return {{QStringLiteral("Type"), QStringLiteral("type"), ListValues("LibraryTypes")},
            {QStringLiteral("Author"), QStringLiteral("lib_author"), Distinct("lib_author", "Library")},
            {QStringLiteral("Place/source"), QStringLiteral("lib_source"), Distinct("lib_source", "Library")},
            {QStringLiteral("Bible book"), QStringLiteral("bible"), ListValues("BibleTypes")},
            {QStringLiteral("Service"), QStringLiteral("sermon"), ListValues("SermonTypes")}};
  return {{QStringLiteral("Type"), QStringLiteral("type"), ListValues("ContactTypes")},
          {QStringLiteral("Gender"), QStringLiteral("con_sex"), ListValues("SexTypes")},
          {QStringLiteral("Marital state"), QStringLiteral("marital"), ListValues("MaritalTypes")},
          {QStringLiteral("Membership"), QStringLiteral("con_member"), ListValues("MemberTypes")},
          {QStringLiteral("Section"), QStringLiteral("area"), ListValues("AreaTypes")}};
}

QString ExplorerTextCaption(ExplorerKind kind) {
  return kind == ExplorerKind::Library ? QStringLiteral("Title or subject") : QStringLiteral("Name");
}

// shortList chooses the short search view and header over the long one.
ExplorerList ExplorerListOf(ExplorerKind kind, bool shortList, const QStringList& labels) {
  // Joins the labels from..to inclusive with ';'. A missing label still adds an empty entry, so
  // the header keeps a fixed number of columns.
  auto joined = [&labels](int from, int to) {
    QStringList some;
    for (int i = from; i <= to; ++i) some << labels.value(i);
    return some.join(QLatin1Char(';'));
  };
  // Each list is a key, a query over a search view and its ';'-separated column header, with the
  // spec labels inserted among the fixed captions.
  if (kind == ExplorerKind::Library) {
    if (shortList)
      return {QStringLiteral("lib_short"),
              QStringLiteral("select * from search_library_short order by lib_author, lib_title"),
              QStringLiteral("Number;Type of document;Author(s);Title;Subtitle;Place/source;Publisher;Subject;"
                             "Type of service;Liturgical year;Keywords;") +
                  joined(0, 3)};
    return {QStringLiteral("lib_long"), QStringLiteral("select * from search_library order by lib_author, lib_title"),
            QStringLiteral("Number;Type of document;Author(s);Title;Subtitle;Place/source;Publisher;Edition;Page;"
                           "Remarks;Subject;Bible book;From/to;Bible notes;Type of service;Liturgical year;Keywords;") +
                joined(0, 3) + QStringLiteral(";Notes;Files")};
  }
  if (shortList)
    return {QStringLiteral("con_short"),
            QStringLiteral("select * from search_contacts_short order by con_fullname, con_part_fullname"),
            QStringLiteral("Number;Type of contact;Name;Partner;Address;Place;Membership;Section;Tel home;Tel work;"
                           "Tel mobile;Email;Fax;Keywords;") +
                joined(4, 6)};
  return {QStringLiteral("con_long"),
          QStringLiteral("select * from search_contacts order by con_fullname, con_firstname"),
          QStringLiteral("Number;Type of contact;Name;Initials;First name;Gender;Membership;Date of birth;Age;"
                         "Date of death;Baptised;Confirmed;Partner;Partner's initials;Partner's first name;"
                         "Partner's gender;Partner's membership;Partner's date of birth;Partner's age;"
                         "Partner's date of death;Partner baptised;Partner confirmed;Address;Address 2;Zip code;"
                         "Place;Section;Marital state;Together since;Together until;Children;Tel home;Tel work;"
                         "Tel mobile;Email;Fax;Member reference;Membership notes;Keywords;") +
              joined(4, 6) + QStringLiteral(";Notes")};
}

QList<FilterCondition> ExplorerConditions(ExplorerKind kind, const QStringList& columns,
                                          const ExplorerSelection& selection) {
  // Gives the case-insensitive position of a column name, or -1 when the columns lack it.
  auto indexOf = [&columns](const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  QList<FilterCondition> conditions;
  const QList<ExplorerFilter> filters = ExplorerFilters(kind);
  // Choice i belongs to filter i; choices or filters beyond the shorter of the two lists are
  // ignored.
  for (int i = 0; i < filters.size() && i < selection.choices.size(); ++i) {
    const QString value = selection.choices[i];
    const int column = indexOf(filters[i].column);
    // An empty choice means no filter; a column missing from this list cannot be filtered and is
    // skipped without notice.
    if (value.isEmpty() || column < 0) continue;
    conditions << FilterCondition{column, FilterCondition::Op::Equal, value};
  }
  // The free text is trimmed and matched as a substring of the expl column.
  if (!selection.text.trimmed().isEmpty())
    if (const int column = indexOf(QStringLiteral("expl")); column >= 0)
      conditions << FilterCondition{column, FilterCondition::Op::Contains, selection.text.trimmed()};
  if (!selection.keywords.trimmed().isEmpty()) {
    // Keywords match as a substring of the keyword column of the kind.
    const QString name = kind == ExplorerKind::Library ? QStringLiteral("lib_keywords") : QStringLiteral("con_keywords");
    if (const int column = indexOf(name); column >= 0)
      conditions << FilterCondition{column, FilterCondition::Op::Contains, selection.keywords.trimmed()};
  }
  return conditions;
}

// Example: an empty title with 12 rows gives "Select with the Explorer (12)".
QString ExplorerCaption(const QString& title, int rows) {
  return (title.isEmpty() ? QStringLiteral("Select with the Explorer") : title) + QStringLiteral(" (%1)").arg(rows);
}

QList<ExplorerCategory> ExplorerCategories(ExplorerKind kind, const QStringList& labels) {
  QList<ExplorerCategory> c;
  if (kind == ExplorerKind::Library) {
    // The record line leaves out the type, since every record listed shares the chosen one.
    c.push_back({QStringLiteral("Type of document"), UsedTypes("LibraryTypes", "lib_type_id", "Library"),
                 QStringLiteral("select trim(") + Joined({"lib_title", "lib_author", "lib_source", "lib_subject"}) +
                     QStringLiteral(" || ' (Nr.' || lib_id || ')'), lib_id from search_library_short where type=? "
                                    "order by lib_title, lib_author")});
    c.push_back({QStringLiteral("Author(s)"), Distinct("lib_author", "Library"),
                 LibraryRecords("search_library_short", "lib_author")});
    c.push_back({QStringLiteral("Subject"), Distinct("lib_subject", "Library"),
                 LibraryRecords("search_library_short", "lib_subject")});
    c.push_back({QStringLiteral("Place/source"), Distinct("lib_source", "Library"),
                 LibraryRecords("search_library_short", "lib_source")});
    // Reads the full search_library view, where a record can appear once per Bible reference;
    // ExplorerRecords drops the repeats by id.
    c.push_back({QStringLiteral("Bible book"), UsedTypes("BibleTypes", "bible_type_id", "BibleRefs"),
                 LibraryRecords("search_library", "bible")});
    c.push_back({QStringLiteral("Type of service"), UsedTypes("SermonTypes", "lib_sermon_type_id", "Library"),
                 LibraryRecords("search_library_short", "sermon")});
    c.push_back({QStringLiteral("Liturgical year"), UsedTypes("YearTypes", "lib_year_type_id", "Library"),
                 LibraryRecords("search_library_short", "year")});
    const char* const spec[] = {"lib_spec1", "lib_spec2", "lib_spec3", "lib_spec4"};
    // A spec field becomes a category only when its label is set.
    for (int i = 0; i < 4; ++i)
      if (!Label(labels, i).isEmpty())
        c.push_back({Label(labels, i), Distinct(spec[i], "Library"), LibraryRecords("search_library_short", spec[i])});
    return c;
  }
  // The contact categories follow the library ones: the first lists the used types, with lines
  // that leave out the type.
  c.push_back({QStringLiteral("Type of contact"), UsedTypes("ContactTypes", "con_type_id", "Contacts"),
               QStringLiteral("select trim(") + Joined({"con_fullname", "con_initials", "con_firstname", "con_adres1"}) +
                   QStringLiteral(" || ' (Nr.' || con_id || ')'), con_id from search_contacts where type=? "
                                  "order by con_fullname, con_initials")});
  c.push_back({QStringLiteral("Name"), Distinct("con_fullname", "Contacts"), ContactRecords("con_fullname")});
  c.push_back({QStringLiteral("Membership"), UsedTypes("MemberTypes", "con_member_type_id", "Contacts"),
               ContactRecords("con_member")});
  c.push_back({QStringLiteral("Marital state"), UsedTypes("MaritalTypes", "con_marital_type_id", "Contacts"),
               ContactRecords("marital")});
  c.push_back({QStringLiteral("Section"), UsedTypes("AreaTypes", "con_area_type_id", "Contacts"),
               ContactRecords("area")});
  c.push_back({QStringLiteral("Zip code"), Distinct("con_postcode", "Contacts"), ContactRecords("con_postcode")});
  c.push_back({QStringLiteral("Place"), Distinct("con_city", "Contacts"), ContactRecords("con_city")});
  const char* const spec[] = {"con_spec1", "con_spec2", "con_spec3"};
  // Contact spec fields take labels 4 to 6.
  for (int i = 0; i < 3; ++i)
    if (!Label(labels, 4 + i).isEmpty())
      c.push_back({Label(labels, 4 + i), Distinct(spec[i], "Contacts"), ContactRecords(spec[i])});
  return c;
}

QStringList ExplorerValues(Database& db, const ExplorerCategory& category) {
  QStringList values;
  QSet<QString> seen;
  const RowSet rows = db.OpenRecords(category.valuesSql);
  for (int r = 0; r < rows.Count(); ++r) {
    const QString value = rows.At(r, 0).toString();
    // Blank values are skipped and exact repeats are kept once, so values that differ only in case
    // or blanks both stay; the query's order is kept.
    if (value.trimmed().isEmpty() || seen.contains(value)) continue;
    seen.insert(value);
    values << value;
  }
  return values;
}

QList<ExplorerRecord> ExplorerRecords(Database& db, const ExplorerCategory& category, const QString& value) {
  QList<ExplorerRecord> records;
  QSet<qint64> seen;
  // The chosen value fills the query's one ? parameter; column 0 is the line and column 1 the id.
  const RowSet rows = db.OpenRecords(category.recordsSql, {value});
  for (int r = 0; r < rows.Count(); ++r) {
    // Empty columns leave no run of blanks in the line.
    const QString text = rows.At(r, 0).toString().simplified();
    const qint64 id = rows.At(r, 1).toLongLong();
    // A record with two references to one book is listed once.
    if (text.trimmed().isEmpty() || seen.contains(id)) continue;
    seen.insert(id);
    records.push_back({text, id});
  }
  return records;
}

ExplorerState ExplorerState::Parse(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('|'));
  ExplorerState state;
  // The text is "library|contacts|tab", with 1 meaning set. Contacts is chosen only when the
  // second part is 1 and the first is not, so a missing or unreadable text opens the library.
  state.contacts = parts.value(1).trimmed() == QLatin1String("1") && parts.value(0).trimmed() != QLatin1String("1");
  // Any tab other than "1" falls back to 0.
  state.tab = parts.value(2).trimmed() == QLatin1String("1") ? 1 : 0;
  return state;
}

QString ExplorerState::Text() const {
  // Example: contacts on tab 1 writes "0|1|1", which Parse reads back the same.
  return QStringLiteral("%1|%2|%3").arg(contacts ? 0 : 1).arg(contacts ? 1 : 0).arg(tab);
}

namespace {

// Lines of a preview: captioned lines are padded to 15 characters; a line without caption
// stands under the value before it.
class Preview {
 public:
  void Line(const QString& caption, const QString& value) {
    const QString v = value.trimmed();
    // A lone comma also counts as empty, so its line is dropped.
    if (v.isEmpty() || v == QLatin1String(",")) return;
    if (caption.isEmpty()) {
      // Twenty blanks and the tab take the place of the caption column, so the value lines up
      // under the previous one.
      lines_ << QString(20, QLatin1Char(' ')) + QStringLiteral("\t  ") + v;
      return;
    }
    // A blank line separates captioned entries, but none comes before the first.
    if (!lines_.isEmpty()) lines_ << QString();
    // leftJustified pads but does not cut, so a caption longer than 15 characters pushes its value
    // along.
    lines_ << caption.leftJustified(15) + QStringLiteral("\t: ") + v;
  }
  QString Text() const { return lines_.join(QLatin1Char('\n')); }

 private:
  QStringList lines_;
};

QString Shown(const QVariant& value) {
  const QString text = value.toString();
  // Dates are stored ISO; the preview shows them as everywhere else.
  const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
  // Only a text of exactly 10 characters that is a valid ISO date is reformatted; a date with a
  // time stays as stored.
  return text.size() == 10 && date.isValid() ? DisplayDate(date) : text;
}

}  // namespace

QString LibraryPreview(Database& db, qint64 libId, const QStringList& labels) {
  // Returns one row per Bible reference, sorted on bible_srt and bible_from; the record's own
  // fields are read from the first row.
  const RowSet rows = db.OpenRecords(QStringLiteral("select * from search_library where lib_id=? order by bible_srt, bible_from"), {libId});
  if (rows.Count() == 0) return {};
  // A column the view lacks reads as empty, and an empty value drops its line.
  auto v = [&rows](const char* column) {
    const int c = rows.ColumnIndex(QLatin1String(column));
    return c < 0 ? QString() : Shown(rows.At(0, c));
  };
  Preview p;
  // Type and number share one line; if both are empty, the blank between them is trimmed away and
  // the line is dropped.
  p.Line(QStringLiteral("Number"), v("type") + QLatin1Char(' ') + v("lib_id"));
  p.Line(QStringLiteral("Author(s)"), v("lib_author"));
  p.Line(QStringLiteral("Title"), v("lib_title"));
  p.Line(QString(), v("lib_subtitle"));
  p.Line(QStringLiteral("Source"), v("lib_source"));
  p.Line(QStringLiteral("Publisher"), v("lib_publisher"));
  // Edition and page share a line.
  p.Line(QStringLiteral("Edition"), v("lib_edition") + QLatin1Char(' ') + v("lib_page"));
  p.Line(QStringLiteral("Remarks"), v("lib_remark"));
  p.Line(QStringLiteral("Subject"), v("lib_subject"));
  p.Line(QStringLiteral("Keywords"), v("lib_keywords"));
  const char* const spec[] = {"lib_spec1", "lib_spec2", "lib_spec3", "lib_spec4"};
  // An unlabelled spec field is still shown when it holds a value, captioned "Field 1" to "Field
  // 4".
  for (int i = 0; i < 4; ++i) {
    const QString label = Label(labels, i);
    p.Line(label.isEmpty() ? QStringLiteral("Field %1").arg(i + 1) : label, v(spec[i]));
  }
  const int book = rows.ColumnIndex(QStringLiteral("bible"));
  const int ref = rows.ColumnIndex(QStringLiteral("bible_ref"));
  // Only the first reference carries the caption; the rest line up under it.
  for (int r = 0; r < rows.Count(); ++r) {
    const QString line = rows.At(r, book).toString() + QLatin1Char(' ') + rows.At(r, ref).toString();
    p.Line(r == 0 ? QStringLiteral("Bible ref.") : QString(), line);
  }
  p.Line(QStringLiteral("Notes"), v("lib_notes"));
  return p.Text();
}

QString ContactPreview(Database& db, qint64 conId, const QStringList& labels) {
  const RowSet rows = db.OpenRecords(QStringLiteral("select * from search_contacts where con_id=?"), {conId});
  // An unknown id gives an empty preview.
  if (rows.Count() == 0) return {};
  auto v = [&rows](const char* column) {
    const int c = rows.ColumnIndex(QLatin1String(column));
    return c < 0 ? QString() : Shown(rows.At(0, c));
  };
  // Gives the name and initials, then ", " and the first name when there is one.
  auto name = [](const QString& full, const QString& initials, const QString& first) {
    QString n = (full + QLatin1Char(' ') + initials).trimmed();
    if (!first.trimmed().isEmpty()) n += QStringLiteral(", ") + first.trimmed();
    return n;
  };
  Preview p;
  p.Line(QStringLiteral("Number"), v("type") + QLatin1Char(' ') + v("con_id"));
  p.Line(QStringLiteral("Name"), name(v("con_fullname"), v("con_initials"), v("con_firstname")));
  // The partner's name has no caption and stands under the contact's.
  p.Line(QString(), name(v("con_part_fullname"), v("con_part_initials"), v("con_part_firstname")));
  p.Line(QStringLiteral("Marital state"), v("marital"));
  p.Line(QStringLiteral("Address"), v("con_adres1"));
  p.Line(QString(), v("con_adres2"));
  // Zip code and place share a line.
  p.Line(QString(), v("con_postcode") + QLatin1Char(' ') + v("con_city"));
  p.Line(QStringLiteral("Section"), v("area"));
  p.Line(QStringLiteral("Tel home"), v("con_telhome"));
  p.Line(QStringLiteral("Tel work"), v("con_telwork"));
  p.Line(QStringLiteral("Tel mobile"), v("con_telgsm"));
  p.Line(QStringLiteral("Fax"), v("con_fax"));
  p.Line(QStringLiteral("Email"), v("con_email"));
  p.Line(QStringLiteral("Remarks"), v("con_member_notes"));
  p.Line(QStringLiteral("Keywords"), v("con_keywords"));
  const char* const spec[] = {"con_spec1", "con_spec2", "con_spec3"};
  // Contact spec fields use labels 4 to 6 and fall back to "Field 5" to "Field 7".
  for (int i = 0; i < 3; ++i) {
    const QString label = Label(labels, 4 + i);
    p.Line(label.isEmpty() ? QStringLiteral("Field %1").arg(i + 5) : label, v(spec[i]));
  }
  p.Line(QStringLiteral("Notes"), v("con_notes"));
  return p.Text();
}

}  // namespace vilmara
