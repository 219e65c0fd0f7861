/*
 * Tests for reading camt.053 bank statements with ParseCamt053 and for reading their amounts with
 * ParseXmlAmount. Each test hands XML text in and checks the parsed entries or the error text that
 * comes back. Booked entries become BankEntry values with signed Money amounts, and entries not
 * yet booked show up only in `problems`. A batch entry is split per transfer only when the
 * transfer amounts add up to the entry amount. Amounts are read exactly to four decimals.
 */
#include "core/exchange/bank_statement.h"

#include <gtest/gtest.h>

using namespace vilmara;

namespace {

// A statement as a bank gives it: two booked entries (money in with two lines of remittance,
// money out) and one still pending.
const char kStatement[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.08">
  <BkToCstmrStmt>
    <GrpHdr><MsgId>1</MsgId><CreDtTm>2026-12-02T06:00:00</CreDtTm></GrpHdr>
    <Stmt>
      <Id>S1</Id>
      <Acct><Id><IBAN>NL91ABNA0417164300</IBAN></Id></Acct>
      <Bal><Amt Ccy="EUR">1000.00</Amt><CdtDbtInd>CRDT</CdtDbtInd></Bal>
      <Ntry>
        <NtryRef>E1</NtryRef>
        <Amt Ccy="EUR">150.00</Amt>
        <CdtDbtInd>CRDT</CdtDbtInd>
        <Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-12-01</Dt></BookgDt>
        <ValDt><Dt>2026-12-01</Dt></ValDt>
        <NtryDtls><TxDtls>
          <AmtDtls><InstdAmt><Amt Ccy="EUR">999.99</Amt></InstdAmt></AmtDtls>
          <RltdPties>
            <Dbtr><Pty><Nm>Parish of St. Luke</Nm></Pty></Dbtr>
            <DbtrAcct><Id><IBAN>NL02RABO0123456789</IBAN></Id></DbtrAcct>
            <Cdtr><Pty><Nm>J. de Vries</Nm></Pty></Cdtr>
          </RltdPties>
          <RmtInf><Ustrd>Fee for the service</Ustrd><Ustrd>of 29 November &amp; travel</Ustrd></RmtInf>
        </TxDtls></NtryDtls>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">12.5</Amt>
        <CdtDbtInd>DBIT</CdtDbtInd>
        <Sts>BOOK</Sts>
        <BookgDt><DtTm>2026-12-02T10:15:00</DtTm></BookgDt>
        <NtryDtls><TxDtls><RltdPties>
          <Cdtr><Nm>Bookshop Zwolle</Nm></Cdtr>
          <CdtrAcct><Id><IBAN>NL39INGB0001234567</IBAN></Id></CdtrAcct>
        </RltdPties></TxDtls></NtryDtls>
        <AddtlNtryInf>Commentary on Romans</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">40.00</Amt>
        <CdtDbtInd>DBIT</CdtDbtInd>
        <Sts><Cd>PDNG</Cd></Sts>
        <BookgDt><Dt>2026-12-03</Dt></BookgDt>
      </Ntry>
    </Stmt>
  </BkToCstmrStmt>
</Document>)";

// The entry's own Amt is read, not the InstdAmt of 999.99 in its details. For a credit the debtor
// is the counterparty, and for a debit the creditor is.
TEST(BankStatement, BookedEntriesWithTheirSign) {
  QString error;
  const auto statement = ParseCamt053(kStatement, &error);
  ASSERT_TRUE(statement.has_value()) << error.toStdString();
  EXPECT_EQ(statement->account, "NL91ABNA0417164300");
  // The third, pending entry is not among the entries.
  ASSERT_EQ(statement->entries.size(), 2);
  const BankEntry& in = statement->entries[0];
  EXPECT_EQ(in.date, QDate(2026, 12, 1));
  // 150.00 gives 1500000 units, so one euro is 10000 units.
  EXPECT_EQ(in.amount, Money::FromUnits(1500000));
  EXPECT_EQ(in.currency, "EUR");
  EXPECT_EQ(in.counterparty, "Parish of St. Luke");
  EXPECT_EQ(in.account, "NL02RABO0123456789");
  // The two Ustrd lines are joined with one space, and `&amp;` comes back as `&`.
  EXPECT_EQ(in.description, "Fee for the service of 29 November & travel");
  EXPECT_EQ(in.reference, "E1");
  const BankEntry& out = statement->entries[1];
  // This entry has no Dt, so the date comes from the DtTm. Its status is bare text, not wrapped in
  // Cd, and still counts as booked.
  EXPECT_EQ(out.date, QDate(2026, 12, 2));
  // DBIT makes the amount negative: 12.5 gives -125000.
  EXPECT_EQ(out.amount, Money::FromUnits(-125000));
  EXPECT_EQ(out.counterparty, "Bookshop Zwolle");
  EXPECT_EQ(out.account, "NL39INGB0001234567");
  EXPECT_EQ(out.description, "Commentary on Romans");
  // The problem numbers the entry by its place among all Ntry elements, counting from 1.
  EXPECT_EQ(statement->problems, QStringList{"Entry 3 is not booked yet (PDNG) and is left out."});
}

// A bank books the transfers of one day as one entry. When each transfer gives its amount
// and they add up, each becomes an entry with its own payer; else the one entry names them all.
TEST(BankStatement, ABatchEntryKeepsEveryPayer) {
  // Builds one credit entry of 310.00 with two TxDtls. The first gives 210.00 directly and names
  // its debtor without Pty. The markup for the second transfer's amount is spliced in, and its
  // debtor is given inside Pty.
  const auto batch = [](const char* secondAmount) {
    return QByteArray(R"(<Document><BkToCstmrStmt><Stmt>
      <Ntry><Amt Ccy="EUR">310.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2026-12-06</Dt></BookgDt>
        <NtryDtls>
          <TxDtls><Amt Ccy="EUR">210.00</Amt><RltdPties><Dbtr><Nm>A. Jansen</Nm></Dbtr>
            <DbtrAcct><Id><IBAN>NL01</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>Gift</Ustrd></RmtInf></TxDtls>
          <TxDtls>)") + secondAmount + R"(<RltdPties><Dbtr><Pty><Nm>B. de Boer</Nm></Pty></Dbtr>
            <DbtrAcct><Id><IBAN>NL02</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>Collection</Ustrd></RmtInf></TxDtls>
        </NtryDtls></Ntry></Stmt></BkToCstmrStmt></Document>)";
  };
  QString error;
  // 210.00 + 100.00 = 310.00, the entry amount, so the entry is split. The second amount comes
  // from AmtDtls/TxAmt.
  auto split = ParseCamt053(batch(R"(<AmtDtls><TxAmt><Amt Ccy="EUR">100.00</Amt></TxAmt></AmtDtls>)"), &error);
  ASSERT_TRUE(split) << error.toStdString();
  ASSERT_EQ(split->entries.size(), 2);
  EXPECT_EQ(split->entries[0].amount, Money::FromUnits(2100000));
  EXPECT_EQ(split->entries[0].counterparty, "A. Jansen");
  EXPECT_EQ(split->entries[0].account, "NL01");
  EXPECT_EQ(split->entries[0].description, "Gift");
  EXPECT_EQ(split->entries[1].amount, Money::FromUnits(1000000));
  EXPECT_EQ(split->entries[1].counterparty, "B. de Boer");
  EXPECT_EQ(split->entries[1].description, "Collection");

  // The second transfer's amount missing, or the amounts not adding up: one entry, every payer.
  for (const char* second : {"", R"(<Amt Ccy="EUR">90.00</Amt>)"}) {
    auto whole = ParseCamt053(batch(second), &error);
    ASSERT_TRUE(whole) << error.toStdString();
    ASSERT_EQ(whole->entries.size(), 1) << second;
    // The whole 310.00 stays one entry. Names and accounts are joined with ", ", and descriptions
    // with a space.
    EXPECT_EQ(whole->entries[0].amount, Money::FromUnits(3100000));
    EXPECT_EQ(whole->entries[0].counterparty, "A. Jansen, B. de Boer");
    EXPECT_EQ(whole->entries[0].account, "NL01, NL02");
    EXPECT_EQ(whole->entries[0].description, "Gift Collection");
  }
}

// Well-formed XML without a statement gets the fixed message. XML that is cut off gets a message
// that starts with the parser's complaint. The same `error` is overwritten by each call.
TEST(BankStatement, WhatIsNoStatementIsRefused) {
  QString error;
  EXPECT_FALSE(ParseCamt053("<Document><Other/></Document>", &error).has_value());
  EXPECT_EQ(error, "The file is not a bank statement in the camt.053 form.");
  EXPECT_FALSE(ParseCamt053("<Document><BkToCstmrStmt>", &error).has_value());
  EXPECT_TRUE(error.startsWith("The file is not readable XML")) << error.toStdString();
}

TEST(BankStatement, AmountsAreReadExactly) {
  struct Case {
    const char* text;
    std::optional<qint64> units;
  };
  // More than four decimals, a comma, empty text, two points or a trailing letter give no value. A
  // leading + or - sign is accepted.
  const Case cases[] = {{"0.01", 100},         {"12.5", 125000},    {"-3", -30000},   {"1234567.8901", 12345678901},
                        {"1.23456", std::nullopt}, {"1,50", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt},
                        {"12a", std::nullopt},  {"+7.10", 71000}};
  for (const Case& c : cases) {
    const auto amount = ParseXmlAmount(QString::fromLatin1(c.text));
    // A value must be present exactly when one is expected, and units are compared only when both
    // are present.
    EXPECT_EQ(amount.has_value(), c.units.has_value()) << c.text;
    if (amount && c.units) {
      EXPECT_EQ(amount->Units(), *c.units) << c.text;
    }
  }
}

}  // namespace
