// The notepad, the clipboard and the pictures of the sample parish.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/sample/sample_parish_writer.h"

namespace vilmara::sample {

void Writer::WriteNotes() {
  Rows notes(db_, "Notes", {"note_type_id", "note_date", "note_subject", "note_keywords", "note_rtext"});
  for (int i = 0; i < profile_.notes; ++i) {
    int type;
    QString subject;
    QStringList paragraphs;
    // The first four notes are always the letter templates with fixed subjects. With fewer than
    // four notes, only that many are written, so subjects[i] stays in range.
    if (i < 4) {
      // Letter templates for the mailing.
      type = lists_.ntMailing;
      static const char* const subjects[] = {"Invitation to the parish fair", "Christmas letter",
                                             "Welcome to new members", "Visiting team rota"};
      subject = QString::fromUtf8(subjects[i]);
      paragraphs << QStringLiteral("Dear friends,") << Sentences(2, 4) << Sentences(2, 3)
                 << QStringLiteral("With warm regards,\n") + UserName();
    } else {
      type = std::vector<int>{lists_.ntMemo, lists_.ntMinutes, lists_.ntIdea, lists_.ntOutline,
                              lists_.ntLetter}[static_cast<size_t>(Weighted(rng_, {35, 20, 15, 20, 10}))];
      const QString theme = rng_.Pick(sample::Themes());
      if (type == lists_.ntMinutes)
        subject = QStringLiteral("Minutes: ") + rng_.Pick(sample::MeetingSubjects());
      else if (type == lists_.ntOutline)
        subject = QStringLiteral("Outline: ") + theme;
      else if (type == lists_.ntLetter)
        subject = QStringLiteral("Letter to ") + RandomName();
      else
        subject = theme.left(1).toUpper() + theme.mid(1);
      const int count = rng_.Between(1, 4);
      for (int p = 0; p < count; ++p) paragraphs << Sentences(2, 4);
    }
    // The subject is cut to 50 characters before it is used both as the note subject and as the
    // RTF title, so the two agree.
    subject = subject.left(50);
    const QDate date = rng_.DateBetween(spanStart_, base_);
    const qint64 id =
        notes.Add({type, Day(date), subject, Text(rng_.Chance(40) ? rng_.Pick(sample::Themes()) : QString()),
                   sample::SimpleRtf(subject, paragraphs)});
    // noteCaptions_ is read later by WriteClipNotes and WritePictures, so notes must be written
    // before both.
    noteCaptions_.push_back({id, QStringLiteral("Note: ") + subject});
  }
}

void Writer::WriteClipNotes() {
  Rows postit(db_, "Postit", {"post_type", "post_ref_id", "post_ref", "post_note", "post_clip"});
  static const char* const texts[] = {"Call before visiting.",         "Remember the birthday card.",
                                      "Bring the communion set.",      "Check the spelling of the name.",
                                      "Ask about the new grandchild.", "Follow up after Easter.",
                                      "Waiting for the invoice.",      "Lent to the choir, ask back."};
  // Each pool pairs the letter stored in post_type with the records a note can hang on. The pool
  // index must match the nine weights of the Weighted call below.
  std::vector<std::pair<QString, std::vector<Captioned>>> pools;
  std::vector<Captioned> contacts, appointments, services, library;
  for (const Household& h : households_) contacts.push_back({h.id, h.head.Name()});
  // Only every third appointment is offered, and at most 20000, which bounds the size of the
  // caption pool.
  for (size_t i = 0; i < appointments_.size() && appointments.size() < 20000; i += 3)
    appointments.push_back(
        {appointments_[i].id,
         QStringLiteral("Appointment on %1 (%2)").arg(DisplayDate(appointments_[i].date), appointments_[i].subject)});
  for (const ServiceRow& s : services_)
    services.push_back({s.id, QStringLiteral("Service on %1 (%2)").arg(DisplayDate(s.date), s.subject)});
  for (const LibraryRow& l : library_) library.push_back({l.id, l.title});
  pools.emplace_back(QStringLiteral("C"), std::move(contacts));
  // The member caption lists are copied, not moved, because the writer still owns them.
  pools.emplace_back(QStringLiteral("F"), familyCaptions_);
  pools.emplace_back(QStringLiteral("M"), commCaptions_);
  pools.emplace_back(QStringLiteral("A"), std::move(appointments));
  pools.emplace_back(QStringLiteral("N"), noteCaptions_);
  pools.emplace_back(QStringLiteral("L"), std::move(library));
  pools.emplace_back(QStringLiteral("R"), std::move(services));
  pools.emplace_back(QStringLiteral("G"), lendingCaptions_);
  pools.emplace_back(QStringLiteral("T"), taxCaptions_);
  // The key is pool index plus id, so records of different kinds that share an id can each carry a
  // note.
  std::set<std::pair<int, qint64>> made;  // one note per record, as the note window keeps it
  auto add = [&](int pool) {
    const auto& [letter, records] = pools[static_cast<size_t>(pool)];
    if (records.empty()) return;
    const Captioned& record = rng_.Pick(records);
    // A second pick of the same record is dropped without a row, so made.size() counts exactly the
    // rows written.
    if (!made.insert({pool, record.id}).second) return;
    postit.Add(
        {letter, record.id, record.caption.left(100), QString::fromUtf8(texts[rng_.Below(8)]), Bit(rng_.Chance(80))});
  };
  // Every kind of record once, then mostly contacts and appointments.
  for (int pool = 0; pool < static_cast<int>(pools.size()) && static_cast<int>(made.size()) < profile_.clipNotes;
       ++pool)
    add(pool);
  int attempts = 0;
  // Attempts are capped at twenty times the target, so small pools that run out of unused records
  // end the loop.
  while (static_cast<int>(made.size()) < profile_.clipNotes && attempts++ < profile_.clipNotes * 20)
    add(Weighted(rng_, {30, 8, 8, 20, 6, 12, 8, 3, 5}));
}

void Writer::WritePictures() {
  Rows pics(db_, "Pics", {"pic_type", "pic_ref_id", "pic_desc", "pic_file"});
  for (int i = 0; i < profile_.pictures; ++i) {
    QString type, desc;
    qint64 ref = 0;
    // Pictures rotate through contact, library and note. Picture 0 shows a contact, 1 a library
    // record, 2 a note, 3 a contact again, and so on.
    switch (i % 3) {
      case 0: {
        const Household& h = RandomPerson();
        type = QStringLiteral("C");
        ref = h.id;
        desc = (rng_.Chance(50) ? QStringLiteral("Family photo ") : QStringLiteral("Portrait of ")) + h.head.Called();
        break;
      }
      case 1: {
        const LibraryRow& l = library_[static_cast<size_t>(rng_.Below(static_cast<int>(library_.size())))];
        type = QStringLiteral("L");
        ref = l.id;
        desc = QStringLiteral("Cover: ") + l.title;
        break;
      }
      default: {
        // With no notes, this continue skips the rest of the loop body, so no row is written and
        // that file number is left unused.
        if (noteCaptions_.empty()) continue;
        const Captioned& n = rng_.Pick(noteCaptions_);
        type = QStringLiteral("N");
        ref = n.id;
        desc = QStringLiteral("Sketch for ") + n.caption;
        break;
      }
    }
    const qint64 id =
        pics.Add({type, ref, desc.left(50), QStringLiteral("photo_%1.png").arg(i + 1, 4, 10, QLatin1Char('0'))});
    pictureIds_.push_back(id);
  }
  // The image files are optional. The rows above are written whether or not a folder was given.
  if (!options_.picturesFolder.isEmpty()) WritePictureFiles();
}

void Writer::WritePictureFiles() {
  const QString folder = options_.picturesFolder;
  if (!QDir().mkpath(folder))
    throw std::runtime_error(QStringLiteral("The folder %1 cannot be made.").arg(folder).toStdString());
  // The colours come from their own generator, seeded from the option seed. This keeps rng_ from
  // being drawn here, so whether the pictures are written never changes any later data.
  Random colours(options_.seed ^ 0x9e3779b97f4a7c15ULL);
  for (const qint64 id : pictureIds_) {
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor::fromHsv(colours.Below(360), 90, 240));
    sky.setColorAt(1, QColor::fromHsv(colours.Below(360), 140, 160));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 5; ++k) {
      // Each of the five ellipses gets a colour with alpha 200, so overlapping shapes show through
      // each other. Each radius falls between 10 and 59 pixels.
      painter.setBrush(QColor::fromHsv(colours.Below(360), 120 + colours.Below(100), 120 + colours.Below(120), 200));
      painter.drawEllipse(QPoint(colours.Below(240), colours.Below(180)), 10 + colours.Below(50),
                          10 + colours.Below(50));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    // Each file is named by the picture's row id with no extension, not by the photo_ name stored
    // in the row.
    const QString path = QDir(folder).filePath(QString::number(id));
    if (!image.save(path, "PNG"))
      throw std::runtime_error(QStringLiteral("The picture %1 cannot be written.").arg(path).toStdString());
  }
}

}  // namespace vilmara::sample
