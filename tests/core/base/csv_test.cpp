/*
 * Tests CsvField, CsvRecord and CsvWriter. A field is quoted only when it holds a comma, a double
 * quote, CR or LF, and its inner quotes are doubled. Spaces, apostrophes and non-ASCII text pass
 * through unchanged. Every record ends with CRLF, and a record with no fields is CRLF alone.
 */
#include "core/base/csv.h"

#include <gtest/gtest.h>

namespace vilmara {
namespace {

TEST(Csv, QuotesOnlyTheFieldsThatNeedIt) {
  const struct {
    QString value;
    QString field;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {" spaces stay ", " spaces stay "},
      {QStringLiteral("Umsätze"), QStringLiteral("Umsätze")},
      {"Bon app'", "Bon app'"},
      {"12, rue des Bouchers", "\"12, rue des Bouchers\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.value), c.field) << c.value.toStdString();
}

TEST(Csv, RecordsEndWithCrLf) {
  EXPECT_EQ(CsvRecord({"a", "b,c", "", "d"}), "a,\"b,c\",,d\r\n");
  EXPECT_EQ(CsvRecord({}), "\r\n");

  QString text;
  QTextStream out(&text);
  CsvWriter writer(out);
  writer.WriteRecord({"id", "name"});
  writer.WriteRecord({"1", "O\"Brien"});
  out.flush();
  // Each WriteRecord call adds one whole record, quoting fields the same way as CsvField.
  EXPECT_EQ(text, "id,name\r\n1,\"O\"\"Brien\"\r\n");
}

}  // namespace
}  // namespace vilmara
