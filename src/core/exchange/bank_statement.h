#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/records/money.h"

namespace vilmara {

// One booked entry of a bank statement, signed: money in is positive, money out negative.
struct BankEntry {
  QDate date;            // the booking date
  Money amount;
  QString currency;
  QString counterparty;  // the other side's name
  QString account;       // the other side's account (IBAN)
  QString description;   // the remittance information
  QString reference;
};

struct BankStatement {
  QString account;  // the statement's own account (IBAN)
  QList<BankEntry> entries;
  QStringList problems;  // entries left out, with the reason
};

// Reads an ISO 20022 bank-to-customer statement (camt.053, any version), the XML form banks
// give today. Entries that are only pending or announced are left out and said; the sign
// comes from the credit/debit mark. Nothing when the file is no such statement; `error` says
// why.
std::optional<BankStatement> ParseCamt053(const QByteArray& xml, QString* error);

// A decimal amount as XML writes it ("1234.5", "-0.01"), exactly; more than four decimals or
// anything else than digits: nothing.
std::optional<Money> ParseXmlAmount(const QString& text);

}  // namespace vilmara
