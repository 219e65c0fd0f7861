/*
 * Tests the delimited-text reader in two stages. First, table-driven cases send text and a
 * separator to ParseDelimited and compare each record's starting line and fields. Then files
 * written to a temporary directory in three encodings go through ReadDelimitedFile. It must report
 * whether it read UTF-8, and must fail with a message on a missing file or a NUL byte.
 */
#include "core/exchange/delimited_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vilmara;

namespace {

struct Expected {
  int line;
  QStringList fields;
};

// Sizes are asserted first so the indexed loop never reads past the end of expected; name tags
// every failure with its case.
void ExpectRecords(const QList<DelimitedRecord>& records, const QList<Expected>& expected, const char* name) {
  ASSERT_EQ(records.size(), expected.size()) << name;
  for (qsizetype i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].line, expected[i].line) << name << " record " << i;
    EXPECT_EQ(records[i].fields, expected[i].fields) << name << " record " << i;
  }
}

TEST(DelimitedFile, RecordsAsRfc4180HasThem) {
  struct Case {
    const char* name;
    QString text;
    QChar separator;
    QList<Expected> records;
  };
  const Case cases[] = {
      {"plain lines", "a;b;c\r\nd;e;f\r\n", ';', {{1, {"a", "b", "c"}}, {2, {"d", "e", "f"}}}},
      {"no line end at the end", "a,b\nc,d", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"old Mac line ends", "a;b\rc;d\r", ';', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"separator and quotes in a quoted field",
       "\"Bakker; Anna\";\"She said \"\"yes\"\"\";x\n",
       ';',
       {{1, {"Bakker; Anna", "She said \"yes\"", "x"}}}},
      {"line breaks inside a field keep the line numbers",
       "1;\"Kerkstraat 1\r\nBus 2\";a\r\n2;b;c\r\n",
       ';',
       {{1, {"1", "Kerkstraat 1\r\nBus 2", "a"}}, {3, {"2", "b", "c"}}}},
      {"empty and blank lines are counted, not read",
       "a;b\n\n   \n;;\nc;d\n",
       ';',
       {{1, {"a", "b"}}, {5, {"c", "d"}}}},
      {"empty fields and a separator at the end", "a;;c;\n", ';', {{1, {"a", "", "c", ""}}}},
      {"a quoted empty field makes a record", "\"\"\n", ';', {{1, {""}}}},
      {"tab separated", "a\tb c\t\"d\te\"\n", '\t', {{1, {"a", "b c", "d\te"}}}},
      {"a quote inside an unquoted field is text", "O\"Neill;x\n", ';', {{1, {"O\"Neill", "x"}}}},
      {"semicolon in a comma file", "a;b,c\n", ',', {{1, {"a;b", "c"}}}},
  };
  for (const Case& c : cases) ExpectRecords(ParseDelimited(c.text, c.separator), c.records, c.name);
}

TEST(DelimitedFile, Utf8WithOrWithoutMarkAndWindows1252) {
  const QString names = QStringLiteral("Renée;Çelik;Zoë;€ 12");
  struct Case {
    const char* name;
    QByteArray bytes;
    bool utf8;
  };
  // The Windows-1252 bytes are not valid UTF-8, yet they must come back as the same four names as
  // the UTF-8 cases.
  const Case cases[] = {
      {"UTF-8", names.toUtf8(), true},
      {"UTF-8 with a byte order mark", QByteArray("\xEF\xBB\xBF") + names.toUtf8(), true},
      {"Windows-1252", QByteArray("Ren\xE9" "e;\xC7" "elik;Zo\xEB;\x80 12"), false},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes + "\r\n");
    file.close();
    QString error;
    // The flag starts opposite to the expected value, so the check below fails unless
    // ReadDelimitedFile writes it.
    bool utf8 = !c.utf8;
    const auto records = ReadDelimitedFile(path, ';', &error, &utf8);
    ASSERT_TRUE(records.has_value()) << c.name << error.toStdString();
    EXPECT_EQ(utf8, c.utf8) << c.name;
    ExpectRecords(*records, {{1, {"Renée", "Çelik", "Zoë", "€ 12"}}}, c.name);
  }
  QString error;
  // The error string is reused and must be non-empty after the failed open.
  EXPECT_FALSE(ReadDelimitedFile(dir.filePath("missing.csv"), ';', &error).has_value());
  EXPECT_FALSE(error.isEmpty());

  // A NUL byte inside a field is refused with its line, not stored inside the text.
  QFile nul(dir.filePath("nul.csv"));
  ASSERT_TRUE(nul.open(QIODevice::WriteOnly));
  nul.write(QByteArray("Name;Town\r\nAnn;Kampen\r\nBob") + QByteArray(1, '\0') + ";Zwolle\r\n");
  nul.close();
  EXPECT_FALSE(ReadDelimitedFile(nul.fileName(), ';', &error).has_value());
  EXPECT_EQ(error, "Line 3 holds a NUL character: this is not a text file.");
}

}  // namespace
