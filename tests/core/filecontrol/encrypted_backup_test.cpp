/*
 * Tests sealing and opening of backup files: EncryptBackupFile with a key from BackupKey::Derive,
 * DecryptBackupFile with a passphrase, and IsEncryptedBackup. The fixture's Seal writes plain
 * bytes to plain.dat, seals them into sealed.vbk inside a temporary folder and returns the sealed
 * bytes, so every test works through real files. The cases cover round trips at several sizes,
 * distinct output from one key, refusal of damaged or cut files with a matching message while the
 * target stays as it was, and a cancelled seal that leaves the earlier file.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/filecontrol/encrypted_backup.h"

using namespace vilmara;

namespace {

QByteArray SealedTestBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSealedTestFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray RandomDatabaseBytes(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  // Seeded with the size, so each size yields the same bytes on every run; bounded(256) gives
  // values 0 to 255.
  QRandomGenerator generator(size);
  for (char& c : bytes) c = static_cast<char>(generator.bounded(256));
  return bytes;
}

// The message of the failure of `work`, or empty when it succeeded.
QString FailureOf(const std::function<void()>& work) {
  // Only FileControlError is caught; any other exception reaches gtest and fails the test.
  try {
    work();
  } catch (const FileControlError& e) {
    return e.Reason();
  }
  return {};
}

class EncryptedBackup : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // Seals `plain` with the passphrase "Psalm 23" into sealed.vbk and returns its bytes.
  QByteArray Seal(const QByteArray& plain) {
    WriteSealedTestFile(Path("plain.dat"), plain);
    EncryptBackupFile(Path("plain.dat"), Path("sealed.vbk"), BackupKey::Derive("Psalm 23", BackupKeyCost::Quick()));
    return SealedTestBytes(Path("sealed.vbk"));
  }
  QTemporaryDir dir_;
};

TEST_F(EncryptedBackup, OpensToTheSameBytesAtEverySize) {
  // Empty, less than a chunk, exactly two chunks, and a few chunks with a remainder.
  for (const int size : {0, 1000, 2 * 64 * 1024, 200000}) {
    const QByteArray plain = RandomDatabaseBytes(size);
    const QByteArray sealed = Seal(plain);
    EXPECT_TRUE(IsEncryptedBackup(Path("sealed.vbk")));
    // The first 64 plain bytes must not appear verbatim; for size 0 the "&& size > 0" makes the
    // check pass on its own.
    EXPECT_FALSE(sealed.contains(plain.left(64)) && size > 0) << size;
    DecryptBackupFile(Path("sealed.vbk"), Path("opened.dat"), "Psalm 23");
    EXPECT_EQ(SealedTestBytes(Path("opened.dat")), plain) << size;
  }
  EXPECT_FALSE(IsEncryptedBackup(Path("plain.dat")));
}

TEST_F(EncryptedBackup, TheSameKeySealsEachFileDifferently) {
  // The automatic backup derives its key once per start: each file still gets its own stream.
  WriteSealedTestFile(Path("plain.dat"), RandomDatabaseBytes(5000));
  const BackupKey key = BackupKey::Derive("Psalm 23", BackupKeyCost::Quick());
  EncryptBackupFile(Path("plain.dat"), Path("one.vbk"), key);
  EncryptBackupFile(Path("plain.dat"), Path("two.vbk"), key);
  // The comparison starts at byte 44, so the leading bytes may match; everything after must differ
  // although the key is the same.
  EXPECT_NE(SealedTestBytes(Path("one.vbk")).mid(44), SealedTestBytes(Path("two.vbk")).mid(44));
  DecryptBackupFile(Path("two.vbk"), Path("opened.dat"), "Psalm 23");
  EXPECT_EQ(SealedTestBytes(Path("opened.dat")), SealedTestBytes(Path("plain.dat")));
}

TEST_F(EncryptedBackup, AWrongPassphraseAChangedOrCutFileIsRefusedAndWritesNothing) {
  const QByteArray sealed = Seal(RandomDatabaseBytes(200000));
  const int size = static_cast<int>(sealed.size());
  struct Case {
    const char* what;
    QByteArray file;
    QString passphrase;
    const char* message;
  };
  auto flipped = [&](int at) {
    QByteArray copy = sealed;
    // XOR with 0x20 flips a single bit at the given offset.
    copy[at] = static_cast<char>(copy[at] ^ 0x20);
    return copy;
  };
  // The offsets assume 68 header bytes followed by chunk records of 4 + 65536 + 17 bytes; 68 + 4 +
  // 65536 + 17 + 1 = 65626 falls inside the second record's length field, and 68 + 3 * 65557 =
  // 196739 keeps three whole records of the four.
  const std::vector<Case> cases = {
      {"wrong passphrase", sealed, "Psalm 24", "The passphrase is wrong"},
      {"passphrase in other case", sealed, "psalm 23", "The passphrase is wrong"},
      {"magic", flipped(0), "Psalm 23", "is not an encrypted backup"},
      {"version", flipped(8), "Psalm 23", "newer version"},
      {"reserved byte", flipped(10), "Psalm 23", "The passphrase is wrong, or"},
      {"cost", flipped(12), "Psalm 23", "The passphrase is wrong, or"},
      {"absurd memory", [&] { QByteArray c = sealed; c[27] = 0x7f; return c; }(), "Psalm 23", "is damaged"},
      {"salt", flipped(30), "Psalm 23", "The passphrase is wrong, or"},
      {"stream header", flipped(60), "Psalm 23", "The passphrase is wrong, or"},
      {"middle", flipped(size / 2), "Psalm 23", "has been changed or damaged"},
      {"last byte", flipped(size - 1), "Psalm 23", "has been changed or damaged"},
      {"a chunk's length", flipped(68 + 4 + 64 * 1024 + 17 + 1), "Psalm 23", "has been changed or damaged"},
      {"cut in the header", sealed.left(40), "Psalm 23", "incomplete"},
      {"cut in a chunk", sealed.left(size / 2), "Psalm 23", "incomplete"},
      {"last byte cut", sealed.left(size - 1), "Psalm 23", "incomplete"},
      {"last chunk dropped", sealed.left(68 + 3 * (4 + 64 * 1024 + 17)), "Psalm 23", "incomplete"},
      {"bytes after the end", sealed + "x", "Psalm 23", "has been changed or damaged"},
  };
  // Filled beforehand so each case can check that a refused open leaves the target unchanged.
  WriteSealedTestFile(Path("opened.dat"), "the database as it was");
  for (const Case& c : cases) {
    WriteSealedTestFile(Path("case.vbk"), c.file);
    const QString failure = FailureOf([&] { DecryptBackupFile(Path("case.vbk"), Path("opened.dat"), c.passphrase); });
    EXPECT_TRUE(failure.contains(QLatin1String(c.message))) << c.what << ": " << failure.toStdString();
    EXPECT_EQ(SealedTestBytes(Path("opened.dat")), "the database as it was") << c.what;
  }
  // Four files are expected: plain.dat, sealed.vbk, opened.dat and case.vbk.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 4) << "a temporary file was left behind";
}

TEST_F(EncryptedBackup, ACancelledBackupLeavesTheEarlierOne) {
  const QByteArray earlier = Seal(RandomDatabaseBytes(1000));
  WriteSealedTestFile(Path("plain.dat"), RandomDatabaseBytes(300000));
  const QString failure = FailureOf([&] {
    // The progress callback returns false once progress reaches 50 percent, which cancels the seal
    // partway through.
    EncryptBackupFile(Path("plain.dat"), Path("sealed.vbk"), BackupKey::Derive("Psalm 23", BackupKeyCost::Quick()),
                      [](int percent) { return percent < 50; });
  });
  EXPECT_TRUE(failure.contains(QLatin1String("cancelled"))) << failure.toStdString();
  EXPECT_EQ(SealedTestBytes(Path("sealed.vbk")), earlier);
  // Only the two files remain, so the cancelled seal left no temporary file.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"plain.dat", "sealed.vbk"}));
}

}  // namespace
