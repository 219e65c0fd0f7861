// Writing and deleting a daily series over ten years (some 3,650 rows), as the appointment
// screen does when it stores or deletes a series head, in a database that already holds a
// busy parish's agenda.
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/notes/clipboard_notes.h"
#include "core/planning/appointments.h"

namespace {

using namespace vilmara;

constexpr int kContacts = 1500;
constexpr int kAppointments = 20000;

// One database for the whole run: made once, filled with contacts and appointments.
struct Parish {
  Parish() {
    CreateNewDatabase(dir.path() + QStringLiteral("/vilmara.dat"));
    db = Database::Open(dir.path() + QStringLiteral("/vilmara.dat"));
    Transaction fill(*db);
    db->RunSql(QStringLiteral("insert into CommTypes (type_val, type_srt) values ('Meeting', 1), ('Visit', 2)"));
    PreparedStatement contact(*db, QStringLiteral("insert into Contacts (con_fullname, con_firstname, con_adres1, "
                                                  "con_city) values (?, ?, ?, 'Hoogeveen')"));
    for (int i = 1; i <= kContacts; ++i)
      contact.Run({QStringLiteral("Family %1").arg(i), QStringLiteral("Name %1").arg(i),
                   QStringLiteral("Kerkstraat %1").arg(i)});
    PreparedStatement appointment(*db, QStringLiteral("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, "
                                                      "ag_con_id, ag_subject, ag_place, ag_repeat) "
                                                      "values (?, ?, '10:00', '11:00', ?, ?, 'Church hall', ?)"));
    const QDate first(2010, 1, 1);
    for (int i = 0; i < kAppointments; ++i) {
      // Every tenth row belongs to a small series, so the marker index is not empty.
      const QVariant marker = i % 10 == 0 ? QVariant(QStringLiteral("A%1").arg(i / 100 + 1)) : QVariant();
      appointment.Run({1 + i % 3, first.addDays(i % 7300).toString(Qt::ISODate), i % 4 == 0 ? 0 : 1 + i % kContacts,
                       QStringLiteral("Appointment %1").arg(i), marker});
    }
    fill.Commit();
  }

  // A head as the save step stores it: a daily series over ten years.
  qint64 StoreHead() {
    db->RunSql(QStringLiteral("insert into Agenda (ag_type_id, ag_date, ag_start, ag_end, ag_con_id, ag_subject, "
                              "ag_place, ag_notes, ag_repeat) values (2, '2030-01-01', '07:30', '08:00', 12, "
                              "'Morning prayer', 'Chapel', 'Daily', ?)"),
               {HeadMarker(RepeatInterval::Day, QDate(2039, 12, 31))});
    return db->LastInsertId();
  }

  QTemporaryDir dir;
  std::unique_ptr<Database> db;
};

Parish& TheParish() {
  static Parish parish;
  return parish;
}

void BM_SaveDailySeriesTenYears(benchmark::State& state) {
  Parish& p = TheParish();
  int rows = 0;
  for (auto _ : state) {
    {
      Transaction save(*p.db);
      const qint64 head = p.StoreHead();
      rows = UpdateSeries(*p.db, head, QString()).value_or(0);
      save.Commit();
      state.PauseTiming();
      Transaction undo(*p.db);
      DeleteRepetitions(*p.db, head);
      p.db->RunSql(QStringLiteral("delete from Agenda where ag_id = ?"), {head});
      undo.Commit();
      state.ResumeTiming();
    }
  }
  state.counters["appointments"] = rows;
}
BENCHMARK(BM_SaveDailySeriesTenYears)->Unit(benchmark::kMillisecond);

void BM_DeleteDailySeriesTenYears(benchmark::State& state) {
  Parish& p = TheParish();
  int deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qint64 head = 0;
    {
      Transaction save(*p.db);
      head = p.StoreHead();
      UpdateSeries(*p.db, head, QString());
      save.Commit();
    }
    state.ResumeTiming();
    // The delete step of the screen: the repetitions, the head's notes and the head at once.
    Transaction remove(*p.db);
    deleted = DeleteRepetitions(*p.db, head);
    DeleteClipboardNotes(*p.db, QStringLiteral("A"), head);
    p.db->RunSql(QStringLiteral("delete from Agenda where ag_id = ?"), {head});
    remove.Commit();
  }
  state.counters["repetitions"] = deleted;
}
BENCHMARK(BM_DeleteDailySeriesTenYears)->Unit(benchmark::kMillisecond);

}  // namespace
