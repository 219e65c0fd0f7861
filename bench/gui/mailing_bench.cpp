// A mailing of 500 households of the large parish: the bare read of their rows, the run's
// snapshot, and the whole run printed to one PDF through the mailing screen with its progress
// window, as the user starts it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/parish.h"
#include "core/base/dialogs.h"
#include "core/db/database.h"
#include "core/exchange/printer_choice.h"
#include "core/mailing/mail_merge.h"
#include "core/search/found_records.h"
#include "gui/framework/screen_registry.h"
#include "gui/mailing/mailing.h"

namespace {

using vilmara::Database;

const QString kFiveHundred = QStringLiteral(
    "select con_id, con_fullname from search_contacts where con_fullname is not null order by con_fullname, con_id "
    "limit 500");

const char kLetter[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 [Attn of]\\par [Address line 1]\\par [Zip code] [Place]\\par\\par "
    "Dear [Name],\\par\\par On Christmas Eve we hope to welcome you and your family in our church. The children's "
    "choir sings, and afterwards there is coffee and cocoa in the parish hall.\\par\\par With warm regards,\\par "
    "The pastor\\par [Date]\\par}";

// The print dialog answers "print", to the PDF file the bench chose; everything else is OK.
class PrintDialogs : public vilmara::Dialogs {
 public:
  Answer Box(Icon, const QString&, const QString&, Buttons) override { return Answer::Ok; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  bool InputText(const QString&, const QString&, QString*) override { return false; }
  bool InputSecret(const QString&, const QString&, QString*) override { return false; }
  bool EditNotes(const QString&, QString*) override { return false; }
  PickAnswer PickValue(const QString&, const QString&, const QStringList&, QString*) override {
    return PickAnswer::Back;
  }
  vilmara::ExportChoice ChooseExport(const QString&) override { return vilmara::ExportChoice::Print(); }
};

// The current parish with the bench's letter stored (once) as a mailing note.
Database& ParishWithLetter() {
  Database& db = vilmara::bench::CurrentParish();
  [[maybe_unused]] static const bool stored = [&db] {
    db.RunSql(QStringLiteral("insert into Notes (note_type_id, note_subject, note_rtext) values (?, ?, ?)"),
              {vilmara::MailingTypeId(db), QStringLiteral("Bench letter"), QString::fromLatin1(kLetter)});
    return true;
  }();
  return db;
}

vilmara::FoundRecords FiveHundred() {
  vilmara::FoundRecords found;
  found.kind = vilmara::SearchKind::kContacts;
  found.statement = kFiveHundred;
  found.action = vilmara::FoundAction::kMailing;
  found.mailingName = QStringLiteral("Bench letter");
  return found;
}

// The engine's own time for the rows of the run, every column as text.
void BM_MailingBareRead500(benchmark::State& state) {
  ParishWithLetter();
  const QByteArray sql = QStringLiteral("select * from search_contacts where con_fullname is not null order by "
                                        "con_fullname, con_id limit 500")
                             .toUtf8();
  for (auto _ : state) benchmark::DoNotOptimize(vilmara::bench::BareRead(vilmara::bench::BareConnection(), sql));
}
BENCHMARK(BM_MailingBareRead500)->Unit(benchmark::kMillisecond);

void BM_MailingSnapshot500(benchmark::State& state) {
  Database& db = ParishWithLetter();
  int rows = 0;
  for (auto _ : state) rows = vilmara::TakeMailingSnapshot(db, FiveHundred(), {}).Count();
  state.counters["letters"] = rows;
}
BENCHMARK(BM_MailingSnapshot500)->Unit(benchmark::kMillisecond);

// From the found rows to the last page of the PDF: the run, its screen, the print dialog's
// answer, 500 letters merged, laid out and printed with the progress window shown.
void BM_MailingPrint500ToPdf(benchmark::State& state) {
  ParishWithLetter();
  vilmara::RegisterAllScreens();
  PrintDialogs dialogs;
  vilmara::SetDialogs(&dialogs);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("mailing.pdf"));
  vilmara::CurrentPrinterChoice() = vilmara::PrinterChoice{true, QString(), file, false};
  bool printed = false;
  for (auto _ : state) {
    vilmara::Mailing::Run(FiveHundred());
    vilmara::Mailing* mailing = vilmara::Mailing::Current();
    printed = mailing && mailing->PrintAll();
    if (mailing) mailing->close();
    QApplication::processEvents();
  }
  vilmara::SetDialogs(nullptr);
  state.counters["printed"] = printed ? 1 : 0;
  state.counters["pdf_kb"] = static_cast<double>(QFileInfo(file).size()) / 1024;
}
BENCHMARK(BM_MailingPrint500ToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
