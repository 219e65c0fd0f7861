// The library of the sample parish: records, Bible references, texts, links, uses and lending.
#include <algorithm>
#include <set>
#include <utility>

#include "core/sample/sample_parish_writer.h"

namespace vilmara::sample {

// The reference is packed as chapter * 1000 + verse, so chapter 3 verse 16 gives 3016. A whole
// chapter runs from verse 0 to 999 (3000 to 3999), which keeps any real verse of that chapter
// inside the range.
Writer::Reference Writer::MakeReference() {
  const auto& books = sample::BibleBooks();
  int book;
  switch (Weighted(rng_, {25, 12, 63})) {
    case 0:
      book = 39 + rng_.Below(4);
      break;  // the gospels
    case 1:
      book = 18;
      break;  // the psalms
    default:
      // Any book of the list can also come up here, the gospels and psalms included, so those two
      // get a little more than their own weights.
      book = rng_.Below(static_cast<int>(books.size()));
      break;
  }
  const int chapters = books[static_cast<size_t>(book)].chapters;
  const int chapter = rng_.Between(1, chapters);
  int from = 0, to = 0;
  switch (Weighted(rng_, {15, 55, 12, 18})) {
    case 0:  // a whole chapter
      from = chapter * 1000;
      to = chapter * 1000 + 999;
      break;
    case 1: {
      const int verse = rng_.Between(1, 30);
      from = chapter * 1000 + verse;
      to = chapter * 1000 + verse + rng_.Between(1, 15);
      break;
    }
    case 2:
      from = to = chapter * 1000 + rng_.Between(1, 40);
      break;
    default: {
      // On the last chapter of a book next equals chapter, and the range then runs to the end of
      // that chapter instead of into a chapter that does not exist. For example, chapter 5 of 5
      // gives 5xxx to 5999.
      const int next = std::min(chapter + 1, chapters);
      from = chapter * 1000 + rng_.Between(1, 30);
      to = next * 1000 + (next == chapter ? 999 : rng_.Between(1, 20));
      break;
    }
  }
  const QString a = VerseText(from);
  const QString b = VerseText(to);
  // A single verse has from equal to to, so both texts match and the label shows one reference
  // instead of "x - x".
  return {book, from, to, a.compare(b, Qt::CaseInsensitive) == 0 ? a : a + QStringLiteral(" - ") + b};
}

// Builds a 13-digit ISBN from a fixed five-digit prefix and seven random digits, then adds the
// check digit.
QString Writer::Isbn13(Random& rng) {
  QString digits = QStringLiteral("97890");
  for (int i = 0; i < 7; ++i) digits += QChar(u'0' + rng.Below(10));
  int sum = 0;
  // ISBN-13 weights the twelve digits alternately by 1 and 3.
  for (int i = 0; i < 12; ++i) sum += (digits[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
  // The check digit brings the weighted sum up to a multiple of ten. A sum of 96 gives 4, and a
  // sum of 100 gives (10 - 0) % 10 = 0.
  digits += QChar(u'0' + (10 - sum % 10) % 10);
  // The digits are split into groups of 3, 2, 4, 3 and 1, for example 978-90-1234-567-c.
  return digits.left(3) + QLatin1Char('-') + digits.mid(3, 2) + QLatin1Char('-') + digits.mid(5, 4) + QLatin1Char('-') +
         digits.mid(9, 3) + QLatin1Char('-') + digits.mid(12);
}

void Writer::WriteLibrary() {
  Rows library(db_, "Library",
               {"lib_type_id", "lib_author", "lib_title", "lib_subtitle", "lib_source", "lib_publisher", "lib_edition",
                "lib_page", "lib_remark", "lib_subject", "lib_sermon_type_id", "lib_year_type_id", "lib_spec1",
                "lib_spec2", "lib_spec3", "lib_spec4", "lib_keywords", "lib_notes", "lib_files"});
  const QString me = UserName();
  // Stays parallel to library_: one entry per record, holding an index into services, or SIZE_MAX
  // when the record came from no service. WriteLibraryUses reads it by the same index.
  std::vector<size_t> preached;  // the services a sermon record was made from, by record
  std::vector<const ServiceRow*> services;
  for (const ServiceRow& s : services_)
    if (s.IsService()) services.push_back(&s);
  size_t nextService = 0;

  for (int i = 0; i < profile_.library; ++i) {
    const int kind = Weighted(rng_, {40, 25, 15, 8, 6, 3, 3});
    const int type = std::vector<int>{lists_.lbSermon, lists_.lbBook,   lists_.lbArticle, lists_.lbMeditation,
                                      lists_.lbStudy,  lists_.lbPrayer, lists_.lbDocument}[static_cast<size_t>(kind)];
    QString theme = rng_.Pick(sample::Themes());
    QString author, title, subtitle, source, publisher, edition, page, remark, isbn, shelf, keywords, notes, files;
    int sermon = 1, year = 1;
    QString subject = (theme.left(1).toUpper() + theme.mid(1)).left(50);
    size_t fromService = SIZE_MAX;
    if (type == lists_.lbSermon) {
      author = me;
      if (nextService < services.size() && rng_.Chance(85)) {
        // Most sermons were written for a service of the schedule and carry its data.
        fromService = nextService;
        // Stepping one or two services ahead means each service feeds at most one sermon, and some
        // services get none.
        nextService += 1 + static_cast<size_t>(rng_.Below(2));
        const ServiceRow& s = *services[fromService];
        title = s.subject;
        subject = s.subject.left(50);
        source = QStringLiteral("Service of ") + DisplayDate(s.date);
        sermon = s.sermon;
        year = LiturgicalYear(s.date);
      } else {
        title = rng_.Pick(sample::SermonTitleForms()).arg(theme);
        sermon = rng_.Pick(std::vector<int>{lists_.smMorning, lists_.smEvening, lists_.smCommunion});
        year = rng_.Pick(lists_.years);
      }
      if (rng_.Chance(40)) files = QStringLiteral("sermons/%1.docx").arg(i + 1);
    } else if (type == lists_.lbBook) {
      author = rng_.Pick(sample::Authors());
      if (rng_.Chance(20)) author += QStringLiteral(", ") + rng_.Pick(sample::Authors());
      title = rng_.Pick(sample::BookTitleForms()).arg(theme);
      if (rng_.Chance(40)) subtitle = QStringLiteral("Essays for the church year");
      publisher = rng_.Pick(sample::Publishers());
      edition = QStringLiteral("%1 edition, %2")
                    .arg(rng_.Chance(70) ? QStringLiteral("1st") : QStringLiteral("2nd"))
                    .arg(rng_.Between(1965, base_.year()));
      isbn = Isbn13(rng_);
      shelf = QStringLiteral("Study, shelf %1").arg(rng_.Between(1, 12));
    } else if (type == lists_.lbArticle) {
      author = rng_.Pick(sample::Authors());
      title = rng_.Pick(sample::BookTitleForms()).arg(theme);
      source = rng_.Pick(sample::Journals());
      page = QStringLiteral("p. %1-%2").arg(rng_.Between(3, 40)).arg(rng_.Between(41, 80));
      if (rng_.Chance(30)) files = QStringLiteral("https://journals.example.org/articles/%1").arg(1000 + i);
    } else {
      author = rng_.Chance(70) ? me : rng_.Pick(sample::Authors());
      title = rng_.Pick(sample::SermonTitleForms()).arg(theme);
      if (type == lists_.lbDocument) title = QStringLiteral("Parish paper: ") + theme;
    }
    title = title.left(1).toUpper() + title.mid(1);
    if (rng_.Chance(10)) remark = QStringLiteral("Lent to the reading group once");
    if (rng_.Chance(35)) keywords = theme + QStringLiteral("; ") + rng_.Pick(sample::Themes());
    if (rng_.Chance(25)) notes = Sentences(1, 2);
    // Author, title, source and keywords are cut to the column widths before the insert. lib_spec3
    // and lib_spec4 are written as null.
    const qint64 id =
        library.Add({type, Text(author.left(100)), title.left(100), Text(subtitle), Text(source.left(50)),
                     Text(publisher), Text(edition), Text(page), Text(remark), subject, sermon, year, Text(isbn),
                     Text(shelf), QVariant(), QVariant(), Text(keywords.left(100)), Text(notes), Text(files)});
    // The same 100-character title is kept in memory, so captions built from library_ match the
    // stored title.
    library_.push_back({id, type, title.left(100), QString()});
    preached.push_back(fromService);
  }

  // The order matters: WriteBibleRefs fills firstRef, which WriteLibraryTexts reads for its
  // opening line.
  WriteBibleRefs();
  WriteLibraryTexts();
  WriteLibraryLinks();
  WriteLibraryUses(services, preached);
}

void Writer::WriteBibleRefs() {
  // First a natural number of references is chosen per record type. The counts are then nudged at
  // random until they add up to exactly profile_.bibleRefs.
  std::vector<int> counts(library_.size());
  int total = 0;
  for (size_t i = 0; i < library_.size(); ++i) {
    const int type = library_[i].type;
    int n;
    if (type == lists_.lbSermon)
      n = rng_.Between(1, 4);
    else if (type == lists_.lbStudy)
      n = rng_.Between(1, 5);
    else if (type == lists_.lbMeditation)
      n = rng_.Between(1, 2);
    else if (type == lists_.lbDocument)
      n = 0;
    else
      n = rng_.Below(3);
    counts[i] = n;
    total += n;
  }
  // With no records the loops below would draw an index from an empty range, so the function stops
  // here.
  if (library_.empty()) return;
  while (total < profile_.bibleRefs) {
    ++counts[static_cast<size_t>(rng_.Below(static_cast<int>(counts.size())))];
    ++total;
  }
  while (total > profile_.bibleRefs) {
    // A pick that lands on a record with no references changes nothing and the loop draws again.
    // Only records with references lose one.
    int& n = counts[static_cast<size_t>(rng_.Below(static_cast<int>(counts.size())))];
    if (n > 0) {
      --n;
      --total;
    }
  }
  Rows refs(db_, "BibleRefs", {"bible_lib_id", "bible_type_id", "bible_from", "bible_to", "bible_ref", "bible_notes"});
  static const char* const notes[] = {"Reading", "Key text", "Psalm of the day", "Compare the Greek"};
  for (size_t i = 0; i < library_.size(); ++i) {
    for (int k = 0; k < counts[i]; ++k) {
      const Reference r = MakeReference();
      QString note;
      // The first reference of a sermon is always its sermon text. Other references get a random
      // note one time in four.
      if (k == 0 && library_[i].type == lists_.lbSermon)
        note = QStringLiteral("Sermon text");
      else if (rng_.Chance(25))
        note = QString::fromUtf8(notes[rng_.Below(4)]);
      // lists_.books translates the book's position in the sample list into its id in the
      // database.
      refs.Add({library_[i].id, lists_.books[static_cast<size_t>(r.book)], r.from, r.to, r.text, Text(note)});
      // Only the first reference becomes firstRef, which is the reading line at the top of the
      // record's text.
      if (k == 0)
        library_[i].firstRef =
            QString::fromUtf8(sample::BibleBooks()[static_cast<size_t>(r.book)].name) + QLatin1Char(' ') + r.text;
    }
  }
}

void Writer::WriteLibraryTexts() {
  // Sermons first, then what else a minister writes down in full.
  std::vector<size_t> order;
  // Types are listed in priority order, so cutting the list to profile_.texts keeps sermons before
  // meditations, studies and the rest. For example, 10 texts and 40 sermons keep the first 10
  // sermons.
  for (int type : {lists_.lbSermon, lists_.lbMeditation, lists_.lbStudy, lists_.lbPrayer, lists_.lbDocument,
                   lists_.lbArticle, lists_.lbBook})
    for (size_t i = 0; i < library_.size(); ++i)
      if (library_[i].type == type) order.push_back(i);
  order.resize(std::min(order.size(), static_cast<size_t>(profile_.texts)));
  // Sorting the chosen indices again writes the documents in record order, whatever their
  // priority.
  std::sort(order.begin(), order.end());
  Rows docs(db_, "LibraryDocs", {"libdoc_lib_id", "libdoc_rtext"});
  for (size_t i : order) {
    const LibraryRow& row = library_[i];
    QStringList paragraphs;
    if (!row.firstRef.isEmpty()) paragraphs << QStringLiteral("Reading: ") + row.firstRef;
    const int count = rng_.Between(3, 6);
    for (int p = 0; p < count; ++p) paragraphs << Sentences(3, 5);
    if (row.type == lists_.lbSermon) paragraphs << QStringLiteral("Amen.");
    docs.Add({row.id, sample::SimpleRtf(row.title, paragraphs)});
  }
}

void Writer::WriteLibraryLinks() {
  const int n = static_cast<int>(library_.size());
  if (n < 2) return;
  Rows links(db_, "LibraryRefs", {"libref_lib_id", "libref_ref_id"});
  std::set<std::pair<int, int>> made;
  // The target is capped at the number of distinct unordered pairs, n(n-1)/2. For n = 4 that is 6.
  // Without the cap the loop could never reach a larger target.
  const int target = std::min(profile_.libraryLinks, n * (n - 1) / 2);
  while (static_cast<int>(made.size()) < target) {
    const int a = rng_.Below(n);
    const int b = rng_.Below(n);
    // A pair is stored as (smaller, larger), so a-b and b-a count as one link. Self-links are
    // drawn again.
    if (a == b || !made.insert({std::min(a, b), std::max(a, b)}).second) continue;
    links.Add({library_[static_cast<size_t>(a)].id, library_[static_cast<size_t>(b)].id});
  }
}

void Writer::WriteLibraryUses(const std::vector<const ServiceRow*>& services, const std::vector<size_t>& preached) {
  Rows uses(db_, "LibraryUses", {"libuse_lib_id", "libuse_rost_id"});
  std::set<std::pair<qint64, qint64>> made;
  std::vector<size_t> sermons;
  for (size_t i = 0; i < library_.size(); ++i) {
    // A sermon made from a service is first linked to that service, and this stops as soon as
    // profile_.libraryUses uses exist.
    if (made.size() >= static_cast<size_t>(profile_.libraryUses)) break;
    if (preached[i] == SIZE_MAX) continue;
    sermons.push_back(i);
    made.insert({library_[i].id, services[preached[i]]->id});
    uses.Add({library_[i].id, services[preached[i]]->id});
  }
  // A good sermon is preached again, later and elsewhere.
  int attempts = 0;
  // Later uses link a random preached sermon to a random service. Pairs that already exist are
  // redrawn, and the attempt limit of twenty times the target ends the loop when too few new pairs
  // remain.
  while (!sermons.empty() && !services.empty() && made.size() < static_cast<size_t>(profile_.libraryUses) &&
         attempts++ < profile_.libraryUses * 20) {
    const size_t record = rng_.Pick(sermons);
    const ServiceRow* service = services[static_cast<size_t>(rng_.Below(static_cast<int>(services.size())))];
    if (!made.insert({library_[record].id, service->id}).second) continue;
    uses.Add({library_[record].id, service->id});
  }
}

void Writer::WriteLending() {
  Rows lending(db_, "Lending",
               {"lend_type", "lend_lib_id", "lend_con_id", "lend_date", "lend_lib_desc", "lend_con_desc", "lend_desc",
                "lend_notes", "lend_date_exp", "lend_date_act", "lend_lost"});
  std::vector<size_t> books;
  for (size_t i = 0; i < library_.size(); ++i)
    if (library_[i].type == lists_.lbBook) books.push_back(i);
  static const char* const objects[] = {"Projector",           "Folding chairs (20)", "Communion set",
                                        "Banner for the fair", "Sound system",        "Christmas crib"};
  static const char* const reasons[] = {"Reading group", "Sermon preparation", "Study", "Confirmation class",
                                        "Funeral",       "Parish fair"};
  for (int i = 0; i < profile_.lendings; ++i) {
    // lend_type is written as 1 for a lent-out item and 0 otherwise.
    const bool lentOut = rng_.Chance(70);
    QVariant libId, conId;
    QString object, person;
    // When the library has books, most entries lend a book and link its record. Otherwise one of
    // the fixed parish objects is lent.
    if (!books.empty() && rng_.Chance(80)) {
      const LibraryRow& book = library_[rng_.Pick(books)];
      libId = book.id;
      object = book.title.left(50);
    } else {
      object = QString::fromUtf8(objects[rng_.Below(6)]);
    }
    if (rng_.Chance(70)) {
      const Household& h = RandomPerson();
      conId = h.id;
      person = h.head.Name().left(50);
    } else {
      person = rng_.Chance(50) ? QStringLiteral("Public library Northbrook") : QStringLiteral("Rev. ") + RandomName();
    }
    // A quarter of the register is recent, so that some items are still out.
    const QDate date =
        rng_.Chance(25) ? rng_.DateBetween(base_.addDays(-60), base_) : rng_.DateBetween(spanStart_, base_);
    // The expected return is two to six whole weeks after the lending date.
    const QDate expected = date.addDays(7 * rng_.Between(2, 6));
    const bool lost = rng_.Chance(3);
    QDate back;
    // Loans expected back more than 60 days before base_ are always returned, and newer ones are
    // returned 40% of the time. A lost item is never returned. The return date lies between the
    // loan date and 30 days past the expected date, but never after base_.
    if (!lost && (expected < base_.addDays(-60) || rng_.Chance(40)))
      back = rng_.DateBetween(date, std::min(expected.addDays(30), base_));
    const qint64 id = lending.Add({lentOut ? 1 : 0, libId, conId, Day(date), object, person,
                                   Text(rng_.Chance(60) ? QString::fromUtf8(reasons[rng_.Below(6)]) : QString()),
                                   Text(rng_.Chance(15) ? QStringLiteral("Handle with care") : QString()),
                                   Day(expected), Day(back), Bit(lost)});
    lendingCaptions_.push_back({id, QStringLiteral("Lending: ") + object});
    // Lost items reuse the caption just stored, so both lists carry the same id and text.
    if (lost) lost_.push_back(lendingCaptions_.back());
  }
}

}  // namespace vilmara::sample
