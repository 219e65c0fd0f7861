/*
 * Reads a camt.053 bank-to-customer statement from XML into a BankStatement holding the account's
 * IBAN, the booked entries and the problems found. ParseCamt053 streams the elements with
 * QXmlStreamReader and keeps a stack of local element names, so EndsWith can pick out a field by
 * the last few names of its path. The state for one entry (mark, status, amount, transfers, loose
 * texts) is reset when an Ntry element opens and is turned into one or more BankEntry values when
 * it closes. ParseXmlAmount converts the decimal amount texts into Money units.
 */
#include "core/exchange/bank_statement.h"

#include <QXmlStreamReader>

namespace vilmara {
namespace {

// The path of element names from the entry down, without namespace prefixes.
bool EndsWith(const QStringList& path, std::initializer_list<const char*> tail) {
  // A path shorter than the tail cannot end with it.
  if (path.size() < static_cast<qsizetype>(tail.size())) return false;
  qsizetype i = path.size() - static_cast<qsizetype>(tail.size());
  for (const char* name : tail)
    if (path[i++] != QLatin1String(name)) return false;
  return true;
}

// left(10) keeps the date part of a DtTm value and drops the time.
QDate ParseXmlDate(const QString& text) { return QDate::fromString(text.trimmed().left(10), Qt::ISODate); }

// One transfer of an entry (TxDtls): a bank books several transfers of one day as one entry.
struct Transfer {
  std::optional<Money> amount;  // in the account's currency, when the bank gives it
  QString debtor, creditor, debtorAccount, creditorAccount;
  QStringList remittance;
};

// The distinct texts, in order, joined with ", ".
QString JoinedDistinct(const QStringList& texts) {
  QStringList kept;
  for (const QString& t : texts)
    if (!t.isEmpty() && !kept.contains(t)) kept << t;
  return kept.join(QStringLiteral(", "));
}

}  // namespace

// Accepts an optional sign, at most 14 whole digits and at most 4 fraction digits, with only ASCII
// digits allowed; "12." is accepted and ".5" or "1.2.3" are not.
std::optional<Money> ParseXmlAmount(const QString& text) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.startsWith(QLatin1Char('-'));
    t = t.mid(1);
  }
  const QString whole = t.section(QLatin1Char('.'), 0, 0);
  const QString fraction = t.contains(QLatin1Char('.')) ? t.section(QLatin1Char('.'), 1) : QString();
  auto digits = [](const QString& s) {
    for (const QChar c : s)
      if (!c.isDigit() || c.unicode() > '9') return false;
    return true;
  };
  if (whole.isEmpty() || whole.size() > 14 || !digits(whole) || fraction.size() > 4 || !digits(fraction) ||
      t.count(QLatin1Char('.')) > 1)
    return std::nullopt;
  // The fraction is padded to four digits, so "12.5" gives 12 * kScale + 5000 units.
  const qint64 units = whole.toLongLong() * Money::kScale + fraction.leftJustified(4, QLatin1Char('0')).toLongLong();
  return Money::FromUnits(negative ? -units : units);
}

std::optional<BankStatement> ParseCamt053(const QByteArray& xml, QString* error) {
  QXmlStreamReader reader(xml);
  BankStatement statement;
  QStringList path;
  bool isStatement = false;
  std::optional<BankEntry> entry;
  QString mark, status;
  bool amountRead = false;
  // The entry's transfers; what stands outside every TxDtls goes into `loose`.
  std::vector<Transfer> transfers;
  Transfer loose;
  QString additional;
  int entryNumber = 0;
  // Party and remittance fields go to the innermost open TxDtls and otherwise to `loose`.
  auto current = [&]() -> Transfer& { return path.contains(QLatin1String("TxDtls")) && !transfers.empty() ? transfers.back() : loose; };
  // IncludeChildElements also takes the text of nested elements, so <Sts><Cd>BOOK</Cd></Sts> reads
  // as "BOOK".
  auto text = [&] { return reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); };
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const QString name = reader.name().toString();
      path << name;
      if (name == QLatin1String("BkToCstmrStmt")) isStatement = true;
      // Elements before BkToCstmrStmt are still pushed onto the path, so it stays balanced with
      // their end elements.
      if (!isStatement) continue;
      if (name == QLatin1String("Ntry")) {
        entry = BankEntry();
        mark.clear();
        status.clear();
        amountRead = false;
        transfers.clear();
        loose = Transfer();
        additional.clear();
        ++entryNumber;
        continue;
      }
      if (entry && name == QLatin1String("TxDtls")) {
        transfers.emplace_back();
        continue;
      }
      bool consumed = true;
      if (!entry) {
        // Only outside an entry, so an IBAN in an entry's parties is not taken as the statement's
        // account.
        if (EndsWith(path, {"Stmt", "Acct", "Id", "IBAN"})) statement.account = text();
        else consumed = false;
      } else if (EndsWith(path, {"Ntry", "Amt"})) {
        entry->currency = reader.attributes().value(QStringLiteral("Ccy")).toString();
        const auto amount = ParseXmlAmount(text());
        if (amount) entry->amount = *amount;
        // An amount text that does not parse leaves the flag false, and the entry is then reported
        // and left out.
        amountRead = amount.has_value();
      } else if (EndsWith(path, {"TxDtls", "Amt"}) || EndsWith(path, {"TxDtls", "AmtDtls", "TxAmt", "Amt"})) {
        if (!transfers.empty()) transfers.back().amount = ParseXmlAmount(text());
      } else if (EndsWith(path, {"Ntry", "CdtDbtInd"})) {
        mark = text();
      } else if (EndsWith(path, {"Ntry", "Sts"})) {
        status = text();  // "BOOK", or <Cd>BOOK</Cd> in the newer versions
      } else if (EndsWith(path, {"Ntry", "BookgDt", "Dt"}) || EndsWith(path, {"Ntry", "BookgDt", "DtTm"})) {
        entry->date = ParseXmlDate(text());
      } else if (EndsWith(path, {"Ntry", "NtryRef"}) || EndsWith(path, {"Ntry", "AcctSvcrRef"})) {
        // The first of NtryRef and AcctSvcrRef wins; a later one is left unread and is popped from
        // the path by its end element.
        if (entry->reference.isEmpty()) entry->reference = text();
        else consumed = false;
      } else if (EndsWith(path, {"RmtInf", "Ustrd"})) {
        current().remittance << text();
      } else if (EndsWith(path, {"RltdPties", "Dbtr", "Nm"}) || EndsWith(path, {"RltdPties", "Dbtr", "Pty", "Nm"})) {
        current().debtor = text();
      } else if (EndsWith(path, {"RltdPties", "Cdtr", "Nm"}) || EndsWith(path, {"RltdPties", "Cdtr", "Pty", "Nm"})) {
        current().creditor = text();
      } else if (EndsWith(path, {"RltdPties", "DbtrAcct", "Id", "IBAN"})) {
        current().debtorAccount = text();
      } else if (EndsWith(path, {"RltdPties", "CdtrAcct", "Id", "IBAN"})) {
        current().creditorAccount = text();
      } else if (EndsWith(path, {"Ntry", "AddtlNtryInf"})) {
        additional = text();
      } else {
        consumed = false;
      }
      // readElementText has read up to the element's end.
      if (consumed) path.removeLast();
    } else if (reader.isEndElement()) {
      // This also pops elements that were not matched, or were matched but left unread.
      if (!path.isEmpty()) path.removeLast();
      if (reader.name() == QLatin1String("Ntry") && entry) {
        const bool credit = mark == QLatin1String("CRDT");
        const bool debit = mark == QLatin1String("DBIT");
        // An entry without any status is treated as booked.
        if (!status.isEmpty() && status != QLatin1String("BOOK")) {
          statement.problems << QStringLiteral("Entry %1 is not booked yet (%2) and is left out.").arg(entryNumber).arg(status);
        } else if (!amountRead || (!credit && !debit) || !entry->date.isValid()) {
          statement.problems << QStringLiteral("Entry %1 has no amount, credit or debit mark, or booking date, and is "
                                               "left out.")
                                    .arg(entryNumber);
        } else {
          // The other side: who paid money in, or who was paid.
          const auto party = [credit](const Transfer& t) { return credit ? t.debtor : t.creditor; };
          const auto partyAccount = [credit](const Transfer& t) { return credit ? t.debtorAccount : t.creditorAccount; };
          const auto description = [&additional](const QStringList& remittance) {
            return remittance.isEmpty() ? additional : remittance.join(QLatin1Char(' '));
          };
          // A batch whose transfers each give their amount, adding up to the entry's, becomes one
          // entry per transfer; else one entry that names every party of the batch.
          Money sum;
          // At least two transfers are needed, each with a non-negative amount; an entry of 100
          // with transfers of 60 and 40 becomes two entries, or -60 and -40 for a debit.
          bool eachHasAmount = transfers.size() > 1;
          for (const Transfer& t : transfers) {
            eachHasAmount = eachHasAmount && t.amount && t.amount->Units() >= 0;
            if (t.amount) sum += *t.amount;
          }
          if (eachHasAmount && sum == entry->amount) {
            for (const Transfer& t : transfers) {
              BankEntry part = *entry;
              // The transfer amounts are unsigned, so a debit turns each one negative here.
              part.amount = debit ? -*t.amount : *t.amount;
              part.counterparty = party(t);
              part.account = partyAccount(t);
              part.description = description(t.remittance);
              statement.entries << part;
            }
          } else {
            if (debit) entry->amount = -entry->amount;
            // `loose` is added last so that parties and remittance texts found outside any TxDtls
            // are also named.
            transfers.push_back(loose);
            QStringList parties, accounts, remittance;
            for (const Transfer& t : transfers) {
              parties << party(t);
              accounts << partyAccount(t);
              remittance << t.remittance;
            }
            entry->counterparty = JoinedDistinct(parties);
            entry->account = JoinedDistinct(accounts);
            // When no remittance text exists, the entry's additional information is used.
            entry->description = description(remittance);
            statement.entries << *entry;
          }
        }
        // Clearing the entry makes later elements match as statement-level fields again.
        entry.reset();
      }
    }
  }
  // A read error discards everything parsed so far, even when it comes after complete entries.
  if (reader.hasError()) {
    if (error) *error = QStringLiteral("The file is not readable XML: %1 (line %2).").arg(reader.errorString()).arg(reader.lineNumber());
    return std::nullopt;
  }
  if (!isStatement) {
    if (error) *error = QStringLiteral("The file is not a bank statement in the camt.053 form.");
    return std::nullopt;
  }
  return statement;
}

}  // namespace vilmara
