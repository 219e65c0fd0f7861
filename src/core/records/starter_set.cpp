#include "core/records/starter_set.h"

#include <initializer_list>

#include "core/db/database.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

struct StarterList {
  const char* table;
  std::initializer_list<const char*> values;
};

// In the order the choice lists show them; the order column keeps that order. Parishes and
// churches are left empty: only the user knows their names, and the service screen asks for them.
const StarterList kLists[] = {
    {"ContactTypes", {"Member household", "Other household", "Colleague", "Organisation", "Supplier"}},
    // One list for the kinds of appointment and of communication.
    {"CommTypes",
     {"Home visit", "Telephone call", "Letter", "E-mail", "Hospital visit", "Birthday visit", "Pastoral talk",
      "Meeting", "Service", "Baptism", "Wedding", "Funeral"}},
    {"LibraryTypes", {"Sermon", "Book", "Article", "Meditation", "Bible study", "Prayer", "Document"}},
    {"MemberTypes", {"Confessing member", "Baptised member", "Friend of the parish", "Not a member"}},
    {"AreaTypes", {"Centre", "North", "East", "South", "West"}},
    {"FamilyTypes",
     {"Son", "Daughter", "Father", "Mother", "Brother", "Sister", "Grandson", "Granddaughter", "Foster child",
      "Son-in-law", "Daughter-in-law"}},
    {"MaritalTypes", {"Married", "Single", "Widowed", "Divorced", "Living together"}},
    // The books in the order of the Bible, so that a reference can be typed from the first day.
    {"BibleTypes",
     {"Genesis",      "Exodus",        "Leviticus",       "Numbers",         "Deuteronomy",  "Joshua",
      "Judges",       "Ruth",          "1 Samuel",        "2 Samuel",        "1 Kings",      "2 Kings",
      "1 Chronicles", "2 Chronicles",  "Ezra",            "Nehemiah",        "Esther",       "Job",
      "Psalms",       "Proverbs",      "Ecclesiastes",    "Song of Songs",   "Isaiah",       "Jeremiah",
      "Lamentations", "Ezekiel",       "Daniel",          "Hosea",           "Joel",         "Amos",
      "Obadiah",      "Jonah",         "Micah",           "Nahum",           "Habakkuk",     "Zephaniah",
      "Haggai",       "Zechariah",     "Malachi",         "Matthew",         "Mark",         "Luke",
      "John",         "Acts",          "Romans",          "1 Corinthians",   "2 Corinthians", "Galatians",
      "Ephesians",    "Philippians",   "Colossians",      "1 Thessalonians", "2 Thessalonians", "1 Timothy",
      "2 Timothy",    "Titus",         "Philemon",        "Hebrews",         "James",        "1 Peter",
      "2 Peter",      "1 John",        "2 John",          "3 John",          "Jude",         "Revelation"}},
    {"SermonTypes",
     {"Morning service", "Evening service", "Holy Communion", "Baptism", "Wedding", "Funeral", "Christmas",
      "Good Friday", "Easter", "Ascension Day", "Pentecost", "Youth service"}},
    {"YearTypes", {"Year A", "Year B", "Year C"}},
    {"NoteTypes", {"General", "Memo", "Minutes", "Idea", "Sermon outline"}},
};

struct StarterSlot {
  int slot;
  const char* value;
};

// The settings screen's numbers. Birthdays from age 0: a contact is reminded of only when the
// user ticks "Remind me of special days" on the card, so a higher age would hide what was asked.
const StarterSlot kSlots[] = {
    {3, "0"},                       // birthdays as of this age
    {4, "1"},                       // days of death until this many years after
    {5, "12.5, 25, 40, 50, 60"},    // anniversaries
    {6, "14"},                      // special days this many days ahead
    {7, "8"},                       // working day from 08:00
    {8, "18"},                      // to 18:00
    {9, "30"},                      // time lists in steps of 30 minutes
    {10, "6"},                      // schedules planned six months ahead
};

}  // namespace

void WriteStarterSet(Database& db) {
  Transaction transaction(db);
  for (const StarterList& list : kLists) {
    const QString table = QLatin1String(list.table);
    // Row 1 is the empty choice every list has; anything beyond it is the user's.
    if (db.QueryValue(QStringLiteral("select count(*) from %1 where type_id <> 1").arg(table))->toInt() > 0) continue;
    int sort = 0;
    for (const char* value : list.values)
      db.RunSql(QStringLiteral("insert into %1 (type_val, type_srt) values (?, ?)").arg(table),
                {QString::fromUtf8(value), sort++});
  }

  SettingsArray settings;
  LoadSettings(db, settings);
  for (const StarterSlot& s : kSlots) {
    if (!settings.Slot(s.slot).trimmed().isEmpty()) continue;
    settings.SetSlot(s.slot, QString::fromLatin1(s.value));
    SaveSettings(db, s.slot, s.slot, settings);
  }
  transaction.Commit();
}

}  // namespace vilmara
