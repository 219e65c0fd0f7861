#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/filecontrol/backup.h"

namespace vilmara {

// Encrypted backups: a database copy sealed with a passphrase, for sticks and cloud folders.
//
// The file format (all numbers little-endian), so that the data never depends on this program
// alone; the help describes it too:
//   magic       8 bytes  "VLMRCRYP"
//   version     1 byte   1
//   method      1 byte   1 = Argon2id (v1.3) key, XChaCha20-Poly1305 secret stream
//   reserved    2 bytes  0
//   opslimit    8 bytes  Argon2id passes
//   memlimit    8 bytes  Argon2id memory in bytes
//   salt       16 bytes  random, one per key
//   stream     24 bytes  the secret stream's header (random, one per file)
// then chunks of the database file, each as
//   length      4 bytes  of the sealed chunk that follows
//   sealed      the chunk (at most 64 KiB of the database) and its 17-byte tag
// The first chunk authenticates the 44 bytes from magic to salt as additional data; the last
// chunk carries the stream's final tag, so a cut-off file, a changed byte, chunks swapped or
// dropped, or anything after the end are all found.

// How costly the key is to derive from the passphrase: Standard for backups, Quick for tests.
struct BackupKeyCost {
  unsigned long long opsLimit = 0;
  size_t memLimit = 0;
  static BackupKeyCost Standard();
  static BackupKeyCost Quick();
};
// Tests make Standard as quick as Quick.
void UseQuickBackupKeysForTesting(bool quick);

// A key derived from a passphrase with a random salt. Deriving takes a moment (by design), so
// the automatic backup derives it once per start and seals every backup of that run with it;
// each file still gets its own stream header.
class BackupKey {
 public:
  BackupKey() = default;
  ~BackupKey();
  BackupKey(const BackupKey&) = default;
  BackupKey& operator=(const BackupKey&) = default;
  // Throws FileControlError when the memory for the derivation cannot be had.
  static BackupKey Derive(const QString& passphrase, const BackupKeyCost& cost = BackupKeyCost::Standard());
  // The same derivation with a given salt: how a file's key is found again.
  static BackupKey Derive(const QString& passphrase, const QByteArray& salt, const BackupKeyCost& cost);
  bool IsValid() const { return !key_.isEmpty(); }
  const QByteArray& Key() const { return key_; }
  const QByteArray& Salt() const { return salt_; }
  const BackupKeyCost& Cost() const { return cost_; }

 private:
  QByteArray key_;
  QByteArray salt_;
  BackupKeyCost cost_;
};

// True when `path` starts as an encrypted backup does.
bool IsEncryptedBackup(const QString& path);

// Seals the database file `plainPath` into `target`, written aside and renamed into place when
// whole: an interruption leaves the earlier target as it was. `progress` (0 to 100) returns
// false to cancel. Throws FileControlError with the reason for the user.
void EncryptBackupFile(const QString& plainPath, const QString& target, const BackupKey& key,
                       const std::function<bool(int)>& progress = {});

// A backup of `db` as BackupDatabase makes it, sealed with `key` into `target`. The plain copy is
// made and checked in a private temporary folder of this machine, never beside the target, which
// may be a stick or a cloud folder. Progress runs 0 to 100 over both steps.
void EncryptedBackupDatabase(Database& db, const QString& target, const BackupKey& key,
                             const FileProgress& progress = {});

// Opens the encrypted backup `encrypted` with `passphrase` into `target`, which takes its name
// only when every chunk has been verified: a wrong passphrase, a changed or cut-off file never
// leaves a half-restored database. Throws FileControlError with the reason for the user.
void DecryptBackupFile(const QString& encrypted, const QString& target, const QString& passphrase,
                       const std::function<bool(int)>& progress = {});

}  // namespace vilmara
