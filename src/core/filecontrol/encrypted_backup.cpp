/*
 * Seals a database file into a passphrase-protected backup and opens it again, with libsodium: an
 * Argon2id key from the passphrase and salt, and an XChaCha20-Poly1305 secret stream over 64 KiB
 * chunks. EncryptedBackupDatabase first makes a checked plain copy through BackupDatabase in a
 * temporary folder, then hands it to EncryptBackupFile. DecryptBackupFile reads the header back,
 * derives the key again from the stored salt and cost, and checks every chunk before the target
 * takes its name. Both directions write through QSaveFile, so a failure or cancel leaves any
 * earlier target untouched.
 */
#include "core/filecontrol/encrypted_backup.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace vilmara {
namespace {

constexpr char kMagic[8] = {'V', 'L', 'M', 'R', 'C', 'R', 'Y', 'P'};
constexpr unsigned char kVersion = 1;
constexpr unsigned char kMethod = 1;  // Argon2id v1.3 + XChaCha20-Poly1305 secret stream
constexpr int kSaltSize = crypto_pwhash_SALTBYTES;
constexpr int kStreamHeaderSize = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
// Bytes 0 to 43, which the first chunk authenticates: 8 magic, 1 version, 1 method, 2 reserved, 8
// opslimit, 8 memlimit and a 16-byte salt, so 44 in all.
constexpr int kAuthenticatedSize = 8 + 4 + 8 + 8 + kSaltSize;  // magic to salt
// 44 + 24 stream-header bytes = 68 bytes before the first chunk; the stream header itself is not
// in the authenticated part.
constexpr int kHeaderSize = kAuthenticatedSize + kStreamHeaderSize;
constexpr int kChunkSize = 64 * 1024;
// Each sealed chunk is its plain bytes plus these 17, so a stored length lies between 17 and
// 65553.
constexpr int kTagSize = crypto_secretstream_xchacha20poly1305_ABYTES;
// A file may ask for a costlier derivation than ours, but not for one that would take the
// machine's memory or hours: beyond these the header is taken for damaged.
constexpr unsigned long long kMostOps = 64;
// 1 GiB.
constexpr size_t kMostMemory = size_t{1} << 30;

// These sizes are written into the header and read back at fixed offsets, so a libsodium with
// other sizes must not build.
static_assert(kSaltSize == 16 && kStreamHeaderSize == 24 && kTagSize == 17, "the file format fixes these sizes");

// Called at the start of every public entry point; sodium_init may be called more than once, and a
// negative result means the library cannot be used.
void StartSodium() {
  if (sodium_init() < 0) throw FileControlError(QStringLiteral("The encryption library cannot be started."));
}

// Plain bytes of the database or of the key, wiped when they go.
class WipedBuffer {
 public:
  // The contents are not initialised: callers only read the bytes they have filled.
  explicit WipedBuffer(int size) : bytes_(size, Qt::Uninitialized) {}
  ~WipedBuffer() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
  WipedBuffer(const WipedBuffer&) = delete;
  WipedBuffer& operator=(const WipedBuffer&) = delete;
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }
  char* Chars() { return bytes_.data(); }

 private:
  QByteArray bytes_;
};

// Holds the stream's running state, which carries key material, and wipes it on every exit path,
// exceptions included.
class StreamState {
 public:
  ~StreamState() { sodium_memzero(&state, sizeof state); }
  crypto_secretstream_xchacha20poly1305_state state;
};

const unsigned char* Bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

// Maps bytes done to a percentage, e.g. 32768 of 65536 gives 50; an empty input reports 100 rather
// than dividing by zero. A missing callback never cancels.
bool Report(const std::function<bool(int)>& progress, qint64 done, qint64 total) {
  if (!progress) return true;
  return progress(total > 0 ? static_cast<int>(done * 100 / total) : 100);
}

// Set only through UseQuickBackupKeysForTesting; Standard reads it on each call.
bool g_quickKeys = false;

QString Cancelled() { return QStringLiteral("The work was cancelled; nothing was written."); }

}  // namespace

BackupKeyCost BackupKeyCost::Standard() {
  if (g_quickKeys) return Quick();
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

void UseQuickBackupKeysForTesting(bool quick) { g_quickKeys = quick; }

BackupKeyCost BackupKeyCost::Quick() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// Wipes the key bytes; a default-made key has none.
BackupKey::~BackupKey() {
  if (!key_.isEmpty()) sodium_memzero(key_.data(), static_cast<size_t>(key_.size()));
}

// A fresh random salt per derivation, so two keys from one passphrase differ; the salt travels
// with the key into each file header.
BackupKey BackupKey::Derive(const QString& passphrase, const BackupKeyCost& cost) {
  StartSodium();
  QByteArray salt(kSaltSize, Qt::Uninitialized);
  randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
  return Derive(passphrase, salt, cost);
}

BackupKey BackupKey::Derive(const QString& passphrase, const QByteArray& salt, const BackupKeyCost& cost) {
  StartSodium();
  // The same passphrase typed on another system may arrive in another Unicode form.
  QByteArray secret = passphrase.normalized(QString::NormalizationForm_C).toUtf8();
  BackupKey key;
  key.key_ = QByteArray(crypto_secretstream_xchacha20poly1305_KEYBYTES, Qt::Uninitialized);
  key.salt_ = salt;
  key.cost_ = cost;
  // Argon2id v1.3 with the given passes and memory; crypto_pwhash fails when that memory cannot be
  // allocated, which is why the error speaks of memory.
  const int failed = crypto_pwhash(reinterpret_cast<unsigned char*>(key.key_.data()),
                                   static_cast<unsigned long long>(key.key_.size()), secret.constData(),
                                   static_cast<unsigned long long>(secret.size()), Bytes(salt), cost.opsLimit,
                                   cost.memLimit, crypto_pwhash_ALG_ARGON2ID13);
  // The passphrase bytes are wiped before the result is checked, so the throw below leaves nothing
  // behind.
  sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
  if (failed != 0)
    throw FileControlError(QStringLiteral("There is not enough memory to derive the key from the passphrase."));
  return key;
}

// Compares only the first 8 bytes; a shorter or unreadable file is not taken for an encrypted
// backup.
bool IsEncryptedBackup(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(sizeof kMagic) == QByteArray(kMagic, sizeof kMagic);
}

void EncryptBackupFile(const QString& plainPath, const QString& target, const BackupKey& key,
                       const std::function<bool(int)>& progress) {
  StartSodium();
  if (!key.IsValid()) throw FileControlError(QStringLiteral("No passphrase was given for the encrypted backup."));
  QFile in(plainPath);
  if (!in.open(QIODevice::ReadOnly))
    throw FileControlError(QStringLiteral("The database %1 cannot be read: %2").arg(plainPath, in.errorString()));
  QSaveFile out(target);
  // Without the fallback, QSaveFile refuses to write straight into the target when it cannot make
  // its temporary file beside it, so the earlier target is never overwritten in place.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly))
    throw FileControlError(QStringLiteral("The backup %1 cannot be written: %2").arg(target, out.errorString()));

  QByteArray header(kMagic, sizeof kMagic);
  // Version, method and two reserved zero bytes, so opslimit starts at offset 12.
  header.append(static_cast<char>(kVersion)).append(static_cast<char>(kMethod)).append(2, '\0');
  char number[8];
  qToLittleEndian<quint64>(key.Cost().opsLimit, number);
  header.append(number, 8);
  qToLittleEndian<quint64>(key.Cost().memLimit, number);
  header.append(number, 8);
  header.append(key.Salt());
  StreamState stream;
  unsigned char streamHeader[kStreamHeaderSize];
  // Fills the 24-byte stream header with fresh random data, so each file gets its own stream even
  // when the key is reused.
  crypto_secretstream_xchacha20poly1305_init_push(&stream.state, streamHeader, Bytes(key.Key()));
  header.append(reinterpret_cast<const char*>(streamHeader), kStreamHeaderSize);
  Q_ASSERT(header.size() == kHeaderSize);
  out.write(header);

  WipedBuffer plain(kChunkSize);
  QByteArray sealed(kChunkSize + kTagSize, Qt::Uninitialized);
  const qint64 total = in.size();
  qint64 done = 0;
  bool first = true;
  for (;;) {
    const qint64 read = in.read(plain.Chars(), kChunkSize);
    if (read < 0)
      throw FileControlError(QStringLiteral("The database %1 cannot be read: %2").arg(plainPath, in.errorString()));
    // Tested after the read, so the chunk that reaches the end carries the final tag. A 100 KiB
    // file gives a 65536-byte message chunk and a 36864-byte final chunk; an empty file gives one
    // empty final chunk of 17 sealed bytes.
    const bool last = in.atEnd();
    unsigned long long sealedSize = 0;
    // Only the first chunk binds the 44 header bytes as additional data, so a changed cost or salt
    // fails on opening.
    crypto_secretstream_xchacha20poly1305_push(
        &stream.state, reinterpret_cast<unsigned char*>(sealed.data()), &sealedSize, plain.Data(),
        static_cast<unsigned long long>(read), first ? Bytes(header) : nullptr, first ? kAuthenticatedSize : 0,
        last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    // Each sealed chunk is prefixed by its length as 4 little-endian bytes, which lets the reader
    // find chunk boundaries.
    qToLittleEndian<quint32>(static_cast<quint32>(sealedSize), number);
    out.write(number, 4);
    out.write(sealed.constData(), static_cast<qint64>(sealedSize));
    first = false;
    done += read;
    // Cancelling discards the temporary file; the exception carries the message that nothing was
    // written.
    if (!Report(progress, done, total)) {
      out.cancelWriting();
      throw FileControlError(Cancelled());
    }
    if (last) break;
  }
  // The rename into place happens only here, after the final chunk has been written.
  if (!out.commit())
    throw FileControlError(QStringLiteral("The backup %1 could not be written: %2").arg(target, out.errorString()));
}

void EncryptedBackupDatabase(Database& db, const QString& target, const BackupKey& key, const FileProgress& progress) {
  CheckBackupTarget(target, db);
  // The plain copy lives in a private temporary folder that is removed with everything in it when
  // this function returns or throws.
  QTemporaryDir plainFolder;
  if (!plainFolder.isValid())
    throw FileControlError(QStringLiteral("No temporary folder can be made: ") + plainFolder.errorString());
  const QString plain = plainFolder.filePath(QStringLiteral("vilmara.dat"));
  BackupOptions options;
  // The backup fills the first half of the range: 60 percent of the copy is reported as 30.
  if (progress) options.progress = [&progress](int percent) { progress(percent / 2); };
  BackupDatabase(db, plain, options);
  // The sealing fills the second half: 60 percent of the sealing is reported as 80. This callback
  // always returns true, so this step is never cancelled.
  EncryptBackupFile(plain, QFileInfo(target).absoluteFilePath(), key, [&progress](int percent) {
    if (progress) progress(50 + percent / 2);
    return true;
  });
}

void DecryptBackupFile(const QString& encrypted, const QString& target, const QString& passphrase,
                       const std::function<bool(int)>& progress) {
  StartSodium();
  QFile in(encrypted);
  if (!in.open(QIODevice::ReadOnly))
    throw FileControlError(QStringLiteral("The backup %1 cannot be read: %2").arg(encrypted, in.errorString()));
  // Reads up to 68 bytes; the magic is tested before the length so that a foreign file is called
  // foreign rather than cut off.
  const QByteArray header = in.read(kHeaderSize);
  if (!header.startsWith(QByteArray(kMagic, sizeof kMagic)))
    throw FileControlError(QStringLiteral("The file %1 is not an encrypted backup of Vilmara.").arg(encrypted));
  if (header.size() < kHeaderSize)
    throw FileControlError(QStringLiteral("The encrypted backup %1 is incomplete: it has been cut off.").arg(encrypted));
  // Byte 8 is the version and byte 9 the method; any other value ends here before a key is
  // derived.
  if (static_cast<unsigned char>(header[8]) != kVersion || static_cast<unsigned char>(header[9]) != kMethod)
    throw FileControlError(QStringLiteral("The encrypted backup %1 was made by a newer version of Vilmara, or its "
                                          "header is damaged.")
                               .arg(encrypted));
  // Opslimit sits at offset 12 and memlimit at 20. Both are bounded below by libsodium's minimum
  // and above by kMostOps and kMostMemory before any derivation starts.
  const BackupKeyCost cost{qFromLittleEndian<quint64>(header.constData() + 12),
                           static_cast<size_t>(qFromLittleEndian<quint64>(header.constData() + 20))};
  if (cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN || cost.opsLimit > kMostOps ||
      cost.memLimit < crypto_pwhash_MEMLIMIT_MIN || cost.memLimit > kMostMemory)
    throw FileControlError(QStringLiteral("The header of the encrypted backup %1 is damaged.").arg(encrypted));
  // The salt is bytes 28 to 43. A wrong passphrase is not found here: it shows only when the first
  // chunk fails to open.
  const BackupKey key = BackupKey::Derive(passphrase, header.mid(28, kSaltSize), cost);
  StreamState stream;
  // The stream header is read from offset 44, just past the authenticated part.
  if (crypto_secretstream_xchacha20poly1305_init_pull(&stream.state, Bytes(header) + kAuthenticatedSize,
                                                      Bytes(key.Key())) != 0)
    throw FileControlError(QStringLiteral("The header of the encrypted backup %1 is damaged.").arg(encrypted));

  QSaveFile out(target);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly))
    throw FileControlError(QStringLiteral("The file %1 cannot be written: %2").arg(target, out.errorString()));
  const QString changed =
      QStringLiteral("The encrypted backup %1 has been changed or damaged; it cannot be restored.").arg(encrypted);
  const QString cut = QStringLiteral("The encrypted backup %1 is incomplete: it has been cut off.").arg(encrypted);
  WipedBuffer plain(kChunkSize);
  QByteArray sealed(kChunkSize + kTagSize, Qt::Uninitialized);
  // The file's full size, header and length prefixes included, so the in.pos() reported per chunk
  // reaches 100 at the end.
  const qint64 total = in.size();
  bool first = true;
  for (;;) {
    const QByteArray length = in.read(4);
    if (length.size() < 4) throw FileControlError(cut);
    const quint32 sealedSize = qFromLittleEndian<quint32>(length.constData());
    // A length outside 17 to 65553 cannot come from EncryptBackupFile, and it would overrun the
    // buffers, so it is taken for a changed file.
    if (sealedSize < static_cast<quint32>(kTagSize) || sealedSize > static_cast<quint32>(kChunkSize + kTagSize))
      throw FileControlError(changed);
    if (in.read(sealed.data(), sealedSize) != static_cast<qint64>(sealedSize)) throw FileControlError(cut);
    unsigned long long plainSize = 0;
    unsigned char tag = 0;
    // The first chunk carries the header as additional data, so a failure there is either a wrong
    // passphrase or a changed header, and the message names both.
    if (crypto_secretstream_xchacha20poly1305_pull(&stream.state, plain.Data(), &plainSize, &tag,
                                                   Bytes(sealed), sealedSize, first ? Bytes(header) : nullptr,
                                                   first ? kAuthenticatedSize : 0) != 0)
      throw FileControlError(first ? QStringLiteral("The passphrase is wrong, or the encrypted backup %1 has been "
                                                    "changed.")
                                         .arg(encrypted)
                                   : changed);
    first = false;
    // Plain bytes go to the temporary file only after their chunk has been verified.
    out.write(plain.Chars(), static_cast<qint64>(plainSize));
    if (!Report(progress, in.pos(), total)) {
      out.cancelWriting();
      throw FileControlError(Cancelled());
    }
    // The loop ends only on the final tag; running out of bytes before it throws the cut-off error
    // above.
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) break;
  }
  // Bytes after the final chunk mean something was appended, so the file is refused even though
  // every chunk opened.
  if (!in.atEnd()) throw FileControlError(changed);
  if (!out.commit())
    throw FileControlError(QStringLiteral("The file %1 could not be written: %2").arg(target, out.errorString()));
}

}  // namespace vilmara
