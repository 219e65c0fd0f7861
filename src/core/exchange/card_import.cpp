#include "core/exchange/import_kinds.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "core/base/clock.h"
#include "core/base/dates.h"
#include "core/db/database.h"
#include "core/exchange/delimited_file.h"
#include "core/exchange/icalendar.h"
#include "core/exchange/vcard.h"
#include "core/planning/appointments.h"
#include "core/planning/recurrence.h"
#include "core/records/data_events.h"

namespace vilmara {
namespace {

// The values of one record, by position in ImportRecord::values.
namespace contact {
enum {
  Name,
  Initials,
  FirstName,
  Street,
  Street2,
  PostCode,
  City,
  TelHome,
  TelWork,
  TelCell,
  Email,
  Fax,
  Birthday,
  Note
};
}
namespace appointment {
enum { Date, Start, End, Subject, Place, Notes, Marker, Dates, DatesNote };
}
namespace task {
enum { Description, Due, Text, Status, Start };
}

// What a file's entries are called in the notes: "Card 3, E-mail: cut to 50 characters."
const char* ItemNoun(ImportKind kind) {
  switch (kind) {
    case ImportKind::ContactsVCard: return "Card";
    case ImportKind::AgendaICalendar: return "Appointment";
    default: return "Task";
  }
}

class CardReader {
 public:
  CardReader(ImportKind kind, ImportReading* reading) : kind_(kind), reading_(reading) {}

  void Next() { ++item_; }
  int Item() const { return item_; }
  QString Where(const char* field) const {
    return QStringLiteral("%1 %2, %3: ").arg(QLatin1String(ItemNoun(kind_))).arg(item_).arg(QLatin1String(field));
  }
  void Note(const QString& text) { reading_->notes << text; }

  // The text cut to its column, and the cut noted. A character of two halves is not split.
  QString Cut(const QString& text, int width, const char* field) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= width) return trimmed;
    qsizetype keep = width;
    if (trimmed.at(keep - 1).isHighSurrogate()) --keep;
    Note(Where(field) + QStringLiteral("cut to %1 characters.").arg(width));
    return trimmed.left(keep);
  }

 private:
  ImportKind kind_;
  ImportReading* reading_;
  int item_ = 0;
};

QVariant DateOrNull(const QDate& date) {
  return date.isValid() ? QVariant(IsoDate(date)) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QByteArray> ReadBytes(const QString& path, ImportReading* reading) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    reading->errors << QStringLiteral("The file cannot be read: %1").arg(file.errorString());
    return std::nullopt;
  }
  return file.readAll();
}

void ReadCards(const QByteArray& bytes, ImportReading* reading) {
  if (!bytes.toUpper().contains("BEGIN:VCARD")) {
    reading->errors << QStringLiteral("The file is not a vCard file: it holds no address cards.");
    return;
  }
  QStringList problems;
  const QList<VCardPerson> people = ParseVCards(bytes, &problems, &reading->errors);
  reading->notes << problems;
  if (!reading->errors.isEmpty()) return;
  CardReader r(ImportKind::ContactsVCard, reading);
  for (const VCardPerson& p : people) {
    r.Next();
    // The name as the contact list keeps it: the family name, and the middle names after a comma.
    QString name = (p.familyName.isEmpty() ? p.formattedName : p.familyName).trimmed();
    if (!p.additionalNames.isEmpty()) name += QStringLiteral(", ") + p.additionalNames;
    name = r.Cut(name, 50, "Name");
    if (name.isEmpty()) {
      r.Note(QStringLiteral("Card %1 has no name and is skipped.").arg(r.Item()));
      continue;
    }
    const QString firstName = r.Cut(p.givenName, 20, "First name");
    ImportRecord record;
    record.line = r.Item();
    record.listText =
        p.familyName.isEmpty() ? p.formattedName.trimmed() : (p.familyName + QLatin1Char(' ') + p.givenName).trimmed();
    record.values.resize(contact::Note + 1);
    record.values[contact::Name] = name;
    record.values[contact::Initials] = firstName.isEmpty() ? QString() : firstName.left(1) + QLatin1Char('.');
    record.values[contact::FirstName] = firstName;
    record.values[contact::Street] = r.Cut(p.street, 50, "Street");
    record.values[contact::Street2] = r.Cut(p.extendedAddress, 50, "Address line 2");
    record.values[contact::PostCode] = r.Cut(p.postalCode, 10, "Postal code");
    record.values[contact::City] = r.Cut(p.locality, 50, "City");
    record.values[contact::TelHome] = r.Cut(p.telHome, 20, "Home telephone");
    record.values[contact::TelWork] = r.Cut(p.telWork, 20, "Business telephone");
    record.values[contact::TelCell] = r.Cut(p.telCell, 20, "Mobile telephone");
    record.values[contact::Email] = r.Cut(p.email, 50, "E-mail");
    record.values[contact::Fax] = r.Cut(p.fax, 20, "Fax");
    record.values[contact::Birthday] = DateOrNull(p.birthday);
    record.values[contact::Note] = p.note;
    reading->records << record;
  }
  reading->linesRead = r.Item();
}

RepeatInterval IntervalOf(CalendarRepeat repeat) {
  switch (repeat) {
    case CalendarRepeat::Daily: return RepeatInterval::Day;
    case CalendarRepeat::Weekly: return RepeatInterval::Week;
    case CalendarRepeat::Monthly: return RepeatInterval::Month;
    default: return RepeatInterval::Year;
  }
}

void ReadEvents(const CalendarFile& file, ImportReading* reading) {
  CardReader r(ImportKind::AgendaICalendar, reading);
  for (const CalendarEvent& e : file.events) {
    r.Next();
    const QString subject = r.Cut(e.subject, 50, "Subject");
    if (subject.isEmpty()) {
      r.Note(
          QStringLiteral("Appointment %1 on %2 has no subject and is skipped.").arg(r.Item()).arg(DisplayDate(e.date)));
      continue;
    }
    ImportRecord record;
    record.line = r.Item();
    record.listText = DisplayDate(e.date) + (e.start.isEmpty() ? QString() : QLatin1Char(' ') + e.start) +
                      QStringLiteral("  ") + subject;
    record.values.resize(appointment::DatesNote + 1);
    record.values[appointment::Date] = IsoDate(e.date);
    record.values[appointment::Start] = e.start;
    record.values[appointment::End] = e.end;
    record.values[appointment::Subject] = subject;
    record.values[appointment::Place] = r.Cut(e.location, 50, "Location");
    record.values[appointment::Notes] = e.notes;
    // A rule that ends on its first date is a single appointment.
    const bool series = e.repeat != CalendarRepeat::None && e.lastDate.isValid() && e.lastDate > e.date;
    record.values[appointment::Marker] = series ? HeadMarker(IntervalOf(e.repeat), e.lastDate) : QString();
    // A rule that no series holds, or several whole days: a single appointment on each date.
    QStringList dates;
    for (const QDate& d : e.dates) dates << IsoDate(d);
    record.values[appointment::Dates] = dates;
    record.values[appointment::DatesNote] = e.datesNote;
    if (!e.dates.isEmpty()) {
      record.listText += QStringLiteral(" (%1 dates)").arg(e.dates.size());
      reading->notes << e.datesNote;
    }
    reading->records << record;
  }
  reading->linesRead = r.Item();
}

void ReadTasks(Database& db, const CalendarFile& file, ImportReading* reading) {
  CardReader r(ImportKind::ActionsICalendar, reading);
  QSet<int> statuses;
  for (const CalendarTask& t : file.tasks) {
    r.Next();
    const QString description = r.Cut(t.description, 50, "Subject");
    if (description.isEmpty()) {
      r.Note(QStringLiteral("Task %1 has no subject and is skipped.").arg(r.Item()));
      continue;
    }
    // The states come from a fixed mapping; the list of action states must still hold them.
    if (!statuses.contains(t.status)) {
      if (!db.QueryValue(QStringLiteral("select type_id from ActionTypes where type_id = ?"), {t.status}))
        reading->errors << r.Where("Status") +
                               QStringLiteral("the state %1 is not in the list Action status.").arg(t.status);
      statuses.insert(t.status);
    }
    ImportRecord record;
    record.line = r.Item();
    record.listText = t.due.isValid() ? DisplayDate(t.due) + QStringLiteral("  ") + description : description;
    record.values.resize(task::Start + 1);
    record.values[task::Description] = description;
    record.values[task::Due] = DateOrNull(t.due);
    record.values[task::Text] = t.notes;
    record.values[task::Status] = t.status;
    record.values[task::Start] = DateOrNull(t.start);
    reading->records << record;
  }
  reading->linesRead = r.Item();
}

// A blank value of the file leaves what the contact has: a card without an address says
// nothing about where the household lives. The birth date and the notes, which the contact
// card keeps with more care than an address book does, are only filled in where they are empty.
const char kUpdateContact[] =
    "update Contacts set con_adres1 = coalesce(nullif(?, ''), con_adres1), "
    "con_adres2 = coalesce(nullif(?, ''), con_adres2), con_postcode = coalesce(nullif(?, ''), con_postcode), "
    "con_city = coalesce(nullif(?, ''), con_city), con_telhome = coalesce(nullif(?, ''), con_telhome), "
    "con_telwork = coalesce(nullif(?, ''), con_telwork), con_telgsm = coalesce(nullif(?, ''), con_telgsm), "
    "con_email = coalesce(nullif(?, ''), con_email), con_fax = coalesce(nullif(?, ''), con_fax), "
    "con_birthday = coalesce(con_birthday, ?), "
    "con_notes = case when coalesce(con_notes, '') = '' then nullif(?, '') else con_notes end "
    "where con_id = ?";

// The contacts by name and first name, read once for the whole import: a file of thousands
// of cards would otherwise search the table once per card. Names compare as the table's
// columns do, without regard to the case of the letters A to Z.
class ContactIndex {
 public:
  explicit ContactIndex(Database& db) {
    const RowSet rows = db.OpenRecords(QStringLiteral(
        "select con_id, con_fullname, con_firstname, con_birthday, con_adres1 from Contacts order by con_id"));
    for (int r = 0; r < rows.Count(); ++r)
      Add(rows.At(r, 0).toLongLong(), rows.At(r, 1).toString(), rows.At(r, 2).toString(), rows.At(r, 3).toString(),
          rows.At(r, 4).toString());
  }

  // The contact a card is, 0 when the card is someone new. A contact is known by its name and
  // first name; people of one name (a father and his son) are told apart by their birth dates.
  // - A contact this import has written already is the card's only when every identifying
  //   field agrees (name, first name, birth date, street): two cards of one file are two
  //   people, else the second one's address and phones would be written over the first's.
  // - Of the contacts that were there before, one with the card's birth date comes first,
  //   then one of whom either side has no birth date, at the card's street first; one with
  //   another birth date is someone else. Each is taken by one card only.
  qint64 Find(const QString& name, const QString& firstName, const QString& birthday, const QString& street) const {
    const auto found = byName_.constFind(Key(name, firstName));
    if (found == byName_.cend()) return 0;
    for (const Known& known : *found)
      if (written_.contains(known.id) && known.birthday == birthday && known.street == street) return known.id;
    const auto first = [&](auto fits) -> qint64 {
      for (const Known& known : *found)
        if (!written_.contains(known.id) && fits(known)) return known.id;
      return 0;
    };
    const auto noBirthday = [&](const Known& k) { return birthday.isEmpty() || k.birthday.isEmpty(); };
    if (const qint64 id = first([&](const Known& k) { return !birthday.isEmpty() && k.birthday == birthday; })) return id;
    if (const qint64 id = first([&](const Known& k) { return noBirthday(k) && k.street == street; })) return id;
    return first(noBirthday);
  }
  void Add(qint64 id, const QString& name, const QString& firstName, const QString& birthday, const QString& street) {
    byName_[Key(name, firstName)].append({id, birthday, street});
  }
  // Written by this import: the birth date filled in where the contact had none, the street
  // as the card gave it.
  void Written(qint64 id, const QString& name, const QString& firstName, const QString& birthday,
               const QString& street) {
    written_.insert(id);
    for (Known& known : byName_[Key(name, firstName)])
      if (known.id == id) {
        if (known.birthday.isEmpty()) known.birthday = birthday;
        known.street = street;
      }
  }

 private:
  struct Known {
    qint64 id;
    QString birthday;
    QString street;
  };
  static QString Key(const QString& name, const QString& firstName) {
    QString key = name + QChar(0x1F) + firstName;
    for (QChar& c : key)
      if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return key;
  }
  QHash<QString, QList<Known>> byName_;
  QSet<qint64> written_;
};

enum class CardWritten { Added, Changed, Unchanged };

// What an update may change of a contact, to tell a card that changes it from one that finds
// it as it is (the same file imported again).
QVariantList ContactSnapshot(Database& db, qint64 id) {
  const RowSet row = db.OpenRecords(
      QStringLiteral("select con_adres1, con_adres2, con_postcode, con_city, con_telhome, con_telwork, con_telgsm, "
                     "con_email, con_fax, con_birthday, con_notes from Contacts where con_id = ?"),
      {id});
  QVariantList values;
  for (int c = 0; row.Count() > 0 && c < row.ColumnCount(); ++c) values << row.At(0, c);
  return values;
}

// Writes one contact: added, or an existing one changed or found as the card has it.
CardWritten WriteContact(Database& db, const QVariantList& v, qint64 typeId, ContactIndex& contacts) {
  const QString name = v[contact::Name].toString(), firstName = v[contact::FirstName].toString();
  const QString birthday = v[contact::Birthday].toString(), street = v[contact::Street].toString();
  qint64 id = contacts.Find(name, firstName, birthday, street);
  const bool added = id == 0;
  if (added) {
    db.RunSql(QStringLiteral("insert into Contacts (con_type_id, con_fullname, con_initials, con_firstname, "
                             "con_adres1, con_adres2, con_postcode, con_city, con_telhome, con_telwork, con_telgsm, "
                             "con_email, con_fax, con_birthday, con_notes) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, nullif(?, ''))"),
              QVariantList{typeId} + v);
    id = db.LastInsertId();
    contacts.Add(id, name, firstName, birthday, street);
    contacts.Written(id, name, firstName, birthday, street);
    return CardWritten::Added;
  }
  const QVariantList before = ContactSnapshot(db, id);
  db.RunSql(QString::fromLatin1(kUpdateContact), v.mid(contact::Street) + QVariantList{id});
  contacts.Written(id, name, firstName, birthday, street);
  return ContactSnapshot(db, id) == before ? CardWritten::Unchanged : CardWritten::Changed;
}

// The appointments the agenda held before the import, each as one key of the fields the file
// gives, read once: the same file read again adds nothing, and a file of thousands of
// appointments does not search the table once for each.
class AgendaIndex {
 public:
  explicit AgendaIndex(Database& db) {
    const RowSet rows = db.OpenRecords(QStringLiteral(
        "select ag_date, ag_start, ag_end, ag_subject, ag_place, ag_notes, ag_repeat from Agenda"));
    for (int r = 0; r < rows.Count(); ++r) {
      QStringList key;
      for (int c = 0; c < rows.ColumnCount(); ++c) key << rows.At(r, c).toString();
      keys_.insert(key.join(QChar(0x1F)));
    }
  }
  // `row`: the type, then the fields in the order of the query above.
  bool Contains(const QVariantList& row) const {
    QStringList key;
    for (qsizetype c = 1; c <= 7; ++c) key << row.value(c).toString();
    return keys_.contains(key.join(QChar(0x1F)));
  }

 private:
  QSet<QString> keys_;
};
}  // namespace

ImportReading ReadCardImport(Database& db, const ImportJob& job) {
  ImportReading reading;
  const auto bytes = ReadBytes(job.path, &reading);
  if (!bytes) return reading;
  if (job.kind == ImportKind::ContactsVCard) {
    ReadCards(*bytes, &reading);
    return reading;
  }
  // Calendars of older programs were written in the Windows code page.
  const QString text = DecodeImportText(*bytes).text;
  if (!text.contains(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive) &&
      !text.contains(QLatin1String(job.kind == ImportKind::AgendaICalendar ? "BEGIN:VEVENT" : "BEGIN:VTODO"),
                     Qt::CaseInsensitive)) {
    reading.errors << QStringLiteral("The file is not an iCalendar file.");
    return reading;
  }
  const CalendarFile file = ParseICalendar(text.toUtf8(), Today());
  if (job.kind == ImportKind::AgendaICalendar) {
    reading.errors << file.errors;
    if (!file.errors.isEmpty()) return reading;
    reading.notes << file.problems;
    ReadEvents(file, &reading);
  } else {
    // The appointments' problems do not concern an import of the tasks.
    ReadTasks(db, file, &reading);
  }
  return reading;
}

ImportOutcome RunCardImport(Database& db, const ImportJob& job, const ImportReading& reading, qint64 typeId,
                            const ImportProgress& progress) {
  ImportOutcome outcome;
  const int selected = MarkedCount(reading);
  int added = 0, changed = 0, unchanged = 0, repetitions = 0, writtenOut = 0, done = 0;
  QStringList notes;
  std::optional<ContactIndex> contacts;
  std::optional<AgendaIndex> agenda;
  std::optional<PreparedStatement> insertAppointment;
  try {
    Transaction transaction(db);
    for (const ImportRecord& r : reading.records) {
      if (!r.marked) continue;
      const QVariantList& v = r.values;
      switch (job.kind) {
        case ImportKind::ContactsVCard:
          if (!contacts) contacts.emplace(db);
          switch (WriteContact(db, v, typeId, *contacts)) {
            case CardWritten::Added: ++added; break;
            case CardWritten::Changed: ++changed; break;
            case CardWritten::Unchanged: ++unchanged; break;
          }
          break;
        case ImportKind::AgendaICalendar: {
          if (!agenda) {
            agenda.emplace(db);
            insertAppointment.emplace(
                db, QStringLiteral("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_subject, ag_place, "
                                   "ag_notes, ag_repeat) values (?, ?, ?, ?, ?, ?, nullif(?, ''), nullif(?, ''))"));
          }
          QVariantList row = QVariantList{typeId} + v.mid(appointment::Date, appointment::Marker + 1);
          const QStringList dates = v[appointment::Dates].toStringList();
          if (dates.isEmpty()) {
            if (agenda->Contains(row)) {
              ++unchanged;
              break;
            }
            insertAppointment->Run(row);
            // A series as the appointment screen stores it: the head with its marker, and a row
            // per repetition naming the head.
            if (!v[appointment::Marker].toString().isEmpty()) repetitions += WriteRepetitions(db, db.LastInsertId());
          } else {
            int made = 0;
            for (const QString& date : dates) {
              row[1 + appointment::Date] = date;
              if (agenda->Contains(row)) continue;
              insertAppointment->Run(row);
              ++made;
            }
            if (made == 0) {
              ++unchanged;
              break;
            }
            writtenOut += made;
            notes << v[appointment::DatesNote].toString();
          }
          ++added;
          break;
        }
        default:
          db.RunSql(QStringLiteral("insert into Actions (act_ranking, act_notes, act_date, act_text, act_status_id, "
                                   "act_start) values (0, ?, ?, nullif(?, ''), ?, ?)"),
                    v);
          ++added;
          break;
      }
      ++done;
      if (progress && !progress(done, selected)) {
        outcome.cancelled = true;
        return outcome;  // the transaction rolls back
      }
    }
    transaction.Commit();
  } catch (const DbError& e) {
    outcome.error = e.Message();
    return outcome;
  }
  const char* table = job.kind == ImportKind::ContactsVCard     ? "Contacts"
                      : job.kind == ImportKind::AgendaICalendar ? "Agenda"
                                                                : "Actions";
  DataEvents::Instance().Announce(QLatin1String(table), 0);
  outcome.committed = true;
  outcome.notes = notes;
  outcome.counts << QStringLiteral("Nr of records: %1").arg(reading.linesRead)
                 << QStringLiteral("Nr selected: %1").arg(selected)
                 << QStringLiteral("Nr of records added: %1").arg(added)
                 << QStringLiteral("Nr of records changed: %1").arg(changed);
  // The same file read again changes nothing, and says so.
  if (unchanged > 0)
    outcome.counts << QStringLiteral("Nr of records already there as in the file: %1").arg(unchanged);
  if (job.kind == ImportKind::AgendaICalendar && repetitions > 0)
    outcome.counts << QStringLiteral("Nr of repetitions added: %1").arg(repetitions);
  if (writtenOut > 0)
    outcome.counts << QStringLiteral("Nr of single appointments made from repeat rules and days: %1").arg(writtenOut);
  return outcome;
}

}  // namespace vilmara
