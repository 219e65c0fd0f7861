/*
 * Holds the fixed word stock of the sample parish (the books of the Bible, names, streets, towns,
 * titles, sentences, subjects and vendors) and three text helpers: Paragraph joins stock
 * sentences, SimpleRtf wraps text as a small RTF document through RtfEscaped, and AsciiLetters
 * reduces text to plain lowercase letters and digits. Each list is a function-local static, built
 * on the first call and returned by reference, so every caller shares one copy for the rest of the
 * run. The order of each list is fixed in the source, so a given index always names the same
 * entry, and a pick made with a seeded Random lands on the same word every time.
 */
#include "core/sample/sample_words.h"

#include <initializer_list>

namespace vilmara::sample {
namespace {

// The literals hold letters outside ASCII, such as "ö", "é" and "ø", so each is read as UTF-8;
// reserve sizes the vector once for the whole list.
std::vector<QString> List(std::initializer_list<const char*> items) {
  std::vector<QString> out;
  out.reserve(items.size());
  for (const char* item : items) out.push_back(QString::fromUtf8(item));
  return out;
}

}  // namespace

// The 66 books in canonical order, from Genesis to Revelation, each with its number of chapters
// (Psalms 150, Obadiah 1); code that indexes books by canonical position depends on this order.
const std::vector<BibleBook>& BibleBooks() {
  // Built on the first call only; C++ initialises a function-local static once, even when several
  // threads call at the same time.
  static const std::vector<BibleBook> books = {
      {"Genesis", 50},       {"Exodus", 40},          {"Leviticus", 27},     {"Numbers", 36},
      {"Deuteronomy", 34},   {"Joshua", 24},          {"Judges", 21},        {"Ruth", 4},
      {"1 Samuel", 31},      {"2 Samuel", 24},        {"1 Kings", 22},       {"2 Kings", 25},
      {"1 Chronicles", 29},  {"2 Chronicles", 36},    {"Ezra", 10},          {"Nehemiah", 13},
      {"Esther", 10},        {"Job", 42},             {"Psalms", 150},       {"Proverbs", 31},
      {"Ecclesiastes", 12},  {"Song of Songs", 8},    {"Isaiah", 66},        {"Jeremiah", 52},
      {"Lamentations", 5},   {"Ezekiel", 48},         {"Daniel", 12},        {"Hosea", 14},
      {"Joel", 3},           {"Amos", 9},             {"Obadiah", 1},        {"Jonah", 4},
      {"Micah", 7},          {"Nahum", 3},            {"Habakkuk", 3},       {"Zephaniah", 3},
      {"Haggai", 2},         {"Zechariah", 14},       {"Malachi", 4},        {"Matthew", 28},
      {"Mark", 16},          {"Luke", 24},            {"John", 21},          {"Acts", 28},
      {"Romans", 16},        {"1 Corinthians", 16},   {"2 Corinthians", 13}, {"Galatians", 6},
      {"Ephesians", 6},      {"Philippians", 4},      {"Colossians", 4},     {"1 Thessalonians", 5},
      {"2 Thessalonians", 3}, {"1 Timothy", 6},       {"2 Timothy", 4},      {"Titus", 3},
      {"Philemon", 1},       {"Hebrews", 13},         {"James", 5},          {"1 Peter", 5},
      {"2 Peter", 3},        {"1 John", 5},           {"2 John", 1},         {"3 John", 1},
      {"Jude", 1},           {"Revelation", 22},
  };
  return books;
}

// Mixes apostrophes ("O'Neill", "D'Angelo"), lowercase prefixes ("van der Berg", "ter Horst"), a
// dotted form ("St. John") and accents, so that sorting, searching and escaping meet awkward
// surnames; the first surnames of the featured households are among them.
const std::vector<QString>& Surnames() {
  static const std::vector<QString> names = List({
      "O'Neill",     "Bäcker",      "van der Berg", "de Vries",    "Jansen",      "Smith",
      "Müller",      "D'Angelo",    "Okafor",       "Nguyen",      "Kowalski",    "Brown",
      "van Dijk",    "Bakker",      "Visser",       "Meijer",      "Mulder",      "de Boer",
      "Peeters",     "Dubois",      "Lefèvre",      "García",      "Núñez",       "Søndergaard",
      "Öztürk",      "Schröder",    "Wright",       "MacLeod",     "O'Brien",     "Fitzgerald",
      "Hendriks",    "van den Heuvel", "ter Horst", "Vermeulen",   "Kramer",      "Postma",
      "Dijkstra",    "Hoekstra",    "Wójcik",       "Novák",       "Larsen",      "Johansson",
      "Andersson",   "Ferreira",    "Costa",        "Rossi",       "Bianchi",     "Achterberg",
      "Zwart",       "de Jong",     "Evans",        "Taylor",      "Williams",    "Mensah",
      "Adeyemi",     "Kim",         "Tanaka",       "Haddad",      "Petrović",    "Clarke",
      "Hughes",      "Baptiste",    "St. John",     "Lambert",     "Boucher",     "Wagner",
      "Fischer",     "Weber",       "Schäfer",      "Koch",        "Brouwer",     "Smit",
  });
  return names;
}

// The featured first names "Seán", "Johannes" and "Marco" are here as well, next to names with
// "ø", "ü", "ç" and "á".
const std::vector<QString>& MaleFirstNames() {
  static const std::vector<QString> names = List({
      "Pieter", "Jan",    "Thomas", "André",  "José",    "Søren",   "Johannes", "Willem", "Daniel",
      "Samuel", "David",  "Joris",  "Lucas",  "Matthew", "Kwame",   "Emeka",    "Jürgen", "François",
      "Noah",   "Liam",   "Sven",   "Hendrik", "Michael", "Anton",  "Bartholomew", "Ruben", "Marco",
      "Tomás",  "Ian",    "Hugh",   "Seán",   "Karel",   "Frederik", "Otto",    "Minh",   "Hiro",
  });
  return names;
}

// Holds the featured "Renée", "Lucía" and "Aoife", with other accented forms such as "Zoë",
// "Siobhán" and "Inês".
const std::vector<QString>& FemaleFirstNames() {
  static const std::vector<QString> names = List({
      "Maria",  "Anna",   "Zoë",     "Renée",   "Chloé",   "Ingrid",  "Johanna", "Elisabeth", "Sarah",
      "Esther", "Ruth",   "Hannah",  "Grace",   "Amara",   "Ngozi",   "Björk",   "Maaike",    "Fenna",
      "Sophie", "Emma",   "Lotte",   "Margriet", "Agnès",  "Inês",    "Lucía",   "Siobhán",   "Aoife",
      "Mai",    "Yuki",   "Helena",  "Claire",  "Dorothea", "Wilhelmina", "Eva",  "Judith",    "Miriam",
  });
  return names;
}

const std::vector<QString>& Streets() {
  static const std::vector<QString> streets = List({
      "Church Street",  "Kerkstraat",      "Mill Lane",        "Station Road",   "Linden Avenue",
      "Parkweg",        "High Street",     "Rue de l'Église",  "Schulstraße",    "Brook Side",
      "Orchard Close",  "Beukenlaan",      "Market Square",    "Canal Walk",     "Meadow View",
      "Vicarage Road",  "Hofweg",          "Dorpsstraat",      "King's Road",    "Bell Lane",
      "Oak Crescent",   "Weverstraat",     "Bridge Street",    "Willow Grove",   "Chapel Row",
  });
  return streets;
}

// Seven towns; two names contain letters outside ASCII and are read with QString::fromUtf8, the
// rest are plain QStringLiteral values.
const std::vector<Town>& Towns() {
  static const std::vector<Town> towns = {
      {QStringLiteral("Northbrook"), QStringLiteral("7411"), QStringLiteral("0570")},
      {QStringLiteral("Elmstead"), QStringLiteral("7421"), QStringLiteral("0570")},
      {QStringLiteral("Kingsbridge"), QStringLiteral("7431"), QStringLiteral("0571")},
      {QString::fromUtf8("Sainte-Hélène"), QStringLiteral("7441"), QStringLiteral("0572")},
      {QStringLiteral("Westerholt"), QStringLiteral("7451"), QStringLiteral("0548")},
      {QStringLiteral("Lindenau"), QStringLiteral("7461"), QStringLiteral("0548")},
      {QString::fromUtf8("Großmoor"), QStringLiteral("7471"), QStringLiteral("0546")},
  };
  return towns;
}

const std::vector<QString>& Occupations() {
  static const std::vector<QString> items = List({
      "Teacher", "Nurse", "Farmer", "Retired", "Engineer", "Carpenter", "Student", "Shop owner",
      "Accountant", "Bus driver", "Physician", "Social worker", "Baker", "Electrician", "Pharmacist",
      "Civil servant", "Homemaker", "Musician", "Software developer", "Lawyer",
  });
  return items;
}

const std::vector<QString>& Groups() {
  static const std::vector<QString> items = List({
      "Choir", "Youth group", "Bible study group", "Visiting team", "Church council", "Sunday school",
      "Flower team", "Coffee rota", "Deacons", "Senior circle",
  });
  return items;
}

const std::vector<QString>& SpecialRemarks() {
  static const std::vector<QString> items = List({
      "Needs transport on Sundays", "Hard of hearing", "Wheelchair user", "Prefers a call before a visit",
      "Lives in the care home", "Often abroad for work", "Speaks little English", "Recently moved here",
  });
  return items;
}

const std::vector<QString>& Authors() {
  static const std::vector<QString> items = List({
      "C. Whitfield", "M. de Groot", "A. Lindqvist", "H. Okonkwo", "J. van Aalst", "E. Marchetti",
      "R. O'Donnell", "P. Brandt", "S. Kagame", "T. Heller", "L. Ferreira", "D. Bonhoff", "K. Nakamura",
      "G. Aurelius", "F. Müller-Weiß", "N. Achebe-Ross", "W. ter Linden", "B. Chen",
  });
  return items;
}

const std::vector<QString>& Publishers() {
  static const std::vector<QString> items = List({
      "Lamplight Press", "Northgate Publishers", "Kerk & Wereld", "Mustard Seed Books",
      "Old Well Publishing", "Verlag Brückenbau", "Candle House", "Pilgrim Road Press",
  });
  return items;
}

const std::vector<QString>& Journals() {
  static const std::vector<QString> items = List({
      "Parish Monthly", "Preaching Today and Tomorrow", "Pastoral Review", "The Lectern",
      "Liturgy & Life", "Theologische Blätter", "Church Times Digest",
  });
  return items;
}

const std::vector<QString>& Themes() {
  static const std::vector<QString> items = List({
      "grace", "hope", "mercy", "forgiveness", "the good shepherd", "the vineyard", "the harvest",
      "the narrow gate", "the lost sheep", "the prodigal son", "the stranger at the gate", "daily bread",
      "living water", "the promise", "the covenant", "joy", "patience", "the kingdom", "the light of the world",
      "the mustard seed", "the talents", "the Good Samaritan", "Pentecost", "the empty tomb", "the star",
      "the wilderness", "the burning bush", "Ruth's loyalty", "Jonah's anger", "the psalmist's lament",
      "peace", "reconciliation", "faithfulness", "the widow's mite", "Zacchaeus", "the storm on the lake",
  });
  return items;
}

// Each form holds a single "%1" to be filled through QString::arg; for example "Living with %1"
// with the theme "hope" becomes "Living with hope".
const std::vector<QString>& SermonTitleForms() {
  static const std::vector<QString> items = List({
      "On %1", "Living with %1", "The meaning of %1", "%1 in our time", "Rediscovering %1",
      "What %1 asks of us", "A word about %1", "When %1 seems far away",
  });
  return items;
}

// Same "%1" pattern as the sermon forms: "%1: a commentary" with "the covenant" becomes "the
// covenant: a commentary".
const std::vector<QString>& BookTitleForms() {
  static const std::vector<QString> items = List({
      "A theology of %1", "Preaching %1", "%1: a commentary", "Stories of %1", "The practice of %1",
      "Reflections on %1", "%1 and the church today", "Pastoral care and %1",
  });
  return items;
}

// Thirty sentences: the first twenty read like sermon text, the last ten like parish notices and
// minutes. Paragraph picks from this list by index modulo its size.
const std::vector<QString>& Sentences() {
  static const std::vector<QString> items = List({
      "We gather this morning with grateful hearts.",
      "The text we read today is older than any of our churches, yet it speaks to us as if it were written this week.",
      "Many of us know what it is to wait for news that does not come.",
      "Jesus does not answer the question; he tells a story instead.",
      "Notice how the shepherd leaves the ninety-nine.",
      "It is easy to read past the small words, but \"and\" and \"yet\" carry the weight here.",
      "The prophet speaks to people in exile, far from everything familiar.",
      "Grace is not a reward for the deserving; it is a gift to the empty-handed.",
      "Our neighbours are not only the people who live next door.",
      "The disciples did not understand, and the gospel writer is honest about it.",
      "Think of the last time you were welcomed without having to explain yourself.",
      "Bread and water: the simplest things become signs of God's care.",
      "The psalmist does not hide his anger; he brings it into prayer.",
      "We are invited, not summoned; invited, not forced.",
      "Forgiveness does not mean pretending that nothing happened.",
      "The early church shared what it had, and no one was in need.",
      "In the quiet after the storm, a voice is heard.",
      "This is a promise, not a programme.",
      "Hope is a discipline as much as a feeling.",
      "The story ends at an empty tomb and a question: why do you look for the living among the dead?",
      "Our visiting team met twenty-three households this month.",
      "Please remember the families who lost a loved one this year.",
      "The council agreed to review the rota for the coffee after the service.",
      "The roof of the old church needs repairs before the winter.",
      "Thank you to everyone who helped with the harvest festival.",
      "Next week the children's choir will sing during the offering.",
      "The café in Sainte-Hélène offers a room for our Bible study on Thursdays.",
      "Zoë and Søren brought flowers from their garden for the altar.",
      "The collection for the food bank raised more than last year.",
      "We will meet again after Easter to plan the summer camp.",
  });
  return items;
}

const std::vector<QString>& ActionNotes() {
  static const std::vector<QString> items = List({
      "Prepare the sermon for Sunday", "Call the organist about the hymns", "Order new hymn books",
      "Write to the diocese about the roof", "Visit the care home", "Book the hall for the council meeting",
      "Send Christmas cards", "Plan the confirmation classes", "Update the member list",
      "Check the accounts with the treasurer", "Arrange a guest preacher", "Renew the insurance",
      "Answer the letter from Mrs Bäcker", "Print the service sheets", "Ask for volunteers for the fair",
  });
  return items;
}

const std::vector<QString>& MeetingSubjects() {
  static const std::vector<QString> items = List({
      "Church council", "Bible study group", "Catechism class", "Staff meeting", "Deacons' meeting",
      "Youth group", "Choir rehearsal", "Ecumenical breakfast", "Diocesan synod", "Pastoral supervision",
      "Confirmation class", "Preparing the fair", "Meeting with the organist", "School assembly",
  });
  return items;
}

// All six lists are declared before the switch, so all of them are built on the first call,
// whatever kind is asked for. Some subjects appear under two kinds, such as "Visit after surgery"
// for home and hospital and "Condolence visit" for home and funeral.
const std::vector<QString>& VisitSubjects(VisitKind kind) {
  // Each kind of visit with the subjects that go with it, so that the agenda reads as a
  // parish's would: a wedding is prepared, a funeral arranged.
  static const std::vector<QString> home = List({"Pastoral visit", "Welcome visit", "Visit after surgery",
                                                 "Baptism talk", "Condolence visit"});
  static const std::vector<QString> birthday = List({"Birthday visit", "Birthday visit with the family"});
  static const std::vector<QString> hospital = List({"Hospital visit", "Visit before surgery", "Visit after surgery"});
  static const std::vector<QString> pastoral = List({"Pastoral talk", "Communion at home", "Monthly pastoral visit"});
  static const std::vector<QString> funeral = List({"Funeral arrangements", "Condolence visit", "Planning the funeral service"});
  static const std::vector<QString> wedding = List({"Wedding preparation", "Planning the wedding service",
                                                    "Wedding talk with the couple"});
  switch (kind) {
    case VisitKind::Birthday: return birthday;
    case VisitKind::Hospital: return hospital;
    case VisitKind::Pastoral: return pastoral;
    case VisitKind::Funeral: return funeral;
    case VisitKind::Wedding: return wedding;
    // Home leaves the switch and reaches the return below, as does any value that matches no case.
    case VisitKind::Home: break;
  }
  return home;
}

const std::vector<QString>& CommActions() {
  static const std::vector<QString> items = List({
      "Call back next week", "Send a card", "Visit again in a month", "Ask the deacons to help",
      "Bring flowers on Sunday", "Pass on to the visiting team", "Arrange transport to church",
  });
  return items;
}

const std::vector<QString>& Vendors() {
  static const std::vector<QString> items = List({
      "Bookshop De Zaaier", "Stationers & Co", "Florist Rosalie", "Northbrook Telecom", "Rail company",
      "Garage Elmstead", "Printing house Lindenau", "Café Bäckerei Großmoor", "Conference centre Emmaus",
  });
  return items;
}

// Indexes wrap modulo the number of sentences, so with thirty sentences the index 31 gives the
// second one. Sentences are joined with single spaces, and an empty index list gives an empty
// string.
QString Paragraph(const std::vector<int>& sentenceIndexes) {
  QStringList parts;
  for (int i : sentenceIndexes) parts << Sentences()[static_cast<size_t>(i) % Sentences().size()];
  return parts.join(QLatin1Char(' '));
}

namespace {
QString RtfEscaped(const QString& text) {
  QString out;
  // Sixteen extra characters of room for escapes; a longer result simply grows the string.
  out.reserve(text.size() + 16);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u == u'\n') {
      out += QLatin1String("\\par\n");
    } else if (u < 0x80) {
      out += c;
    } else {
      // \uN takes a signed 16-bit number; the "?" is what a reader without Unicode shows.
      out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
    }
  }
  return out;
}
}  // namespace

QString SimpleRtf(const QString& title, const QStringList& paragraphs) {
  QString rtf = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\n"
      "\\viewkind4\\pard\\f0\\fs20 ");
  // The title is set bold and larger, then bold and size are switched back before the blank line,
  // so the paragraphs after it start in normal text.
  if (!title.isEmpty())
    rtf += QStringLiteral("\\b\\fs24 ") + RtfEscaped(title) + QStringLiteral("\\b0\\fs20\\par\n\\par\n");
  for (const QString& p : paragraphs) rtf += RtfEscaped(p) + QStringLiteral("\\par\n");
  // Closes the group opened by "{\rtf1"; without it the document is unbalanced.
  rtf += QLatin1Char('}');
  return rtf;
}

// Reduces text to lowercase ASCII letters and digits. Spaces, apostrophes, hyphens and dots are
// dropped, so "O'Neill" becomes "oneill", "Müller-Weiß" becomes "mullerweiss" and "Søndergaard"
// becomes "sondergaard".
QString AsciiLetters(const QString& text) {
  QString out;
  // Decomposition (form D) splits an accented letter into its base letter and a combining mark, as
  // "é" into "e" plus an accent. The base letter is kept, and the mark falls outside every range
  // below and is dropped.
  for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
    // Each UTF-16 unit is lowered on its own, so "Ø" becomes "ø" and reaches the mapping further
    // down.
    const char16_t u = c.toLower().unicode();
    // "ß" and "ø" have no decomposition and are mapped by hand. Any other letter that does not
    // decompose, such as "æ", is dropped.
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) out += QChar(u);
    else if (u == u'ß') out += QStringLiteral("ss");
    else if (u == u'ø') out += QLatin1Char('o');
  }
  return out;
}

}  // namespace vilmara::sample
