#include "core/mainwindow/password.h"

#include <sodium.h>

#include <stdexcept>

#include "core/db/database.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// Names the form of the stored slot, so a later version can change the hash and still read
// what this one wrote.
const QString kMarker = QStringLiteral("pwhash1:");

bool g_quick = false;

void InitSodium() {
  if (sodium_init() < 0) throw std::runtime_error("the password library cannot be started");
}

// Holds the UTF-8 bytes of a password and wipes them when it goes.
class SecretBytes {
 public:
  explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
  ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  const char* Data() const { return bytes_.constData(); }
  unsigned long long Size() const { return static_cast<unsigned long long>(bytes_.size()); }

 private:
  QByteArray bytes_;
};

}  // namespace

QString NormalisedPassword(const QString& typed) { return typed.trimmed().toLower(); }

QString StoredPassword(const QString& typed) {
  const QString normalised = NormalisedPassword(typed);
  if (normalised.isEmpty()) return {};
  InitSodium();
  const SecretBytes secret(normalised);
  char hash[crypto_pwhash_STRBYTES];
  const unsigned long long ops = g_quick ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t mem = g_quick ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str_alg(hash, secret.Data(), secret.Size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("there is not enough memory to protect the password");
  return kMarker + QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(kMarker); }

bool PasswordIsSet(const QString& stored) { return !stored.trimmed().isEmpty(); }

bool PasswordMatches(const QString& stored, const QString& typed) {
  if (!PasswordIsSet(stored)) return true;
  const SecretBytes secret(NormalisedPassword(typed));
  if (IsPasswordHash(stored)) {
    InitSodium();
    const QByteArray hash = stored.mid(kMarker.size()).toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.constData(), secret.Data(), secret.Size()) == 0;
  }
  // The plain slot of an older version.
  const SecretBytes plain(NormalisedPassword(stored));
  return plain.Size() == secret.Size() && sodium_memcmp(plain.Data(), secret.Data(), secret.Size()) == 0;
}

bool CheckPassword(Database& db, SettingsArray& settings, const QString& typed) {
  const QString stored = settings.Slot(25);
  if (!PasswordMatches(stored, typed)) return false;
  if (PasswordIsSet(stored) && !IsPasswordHash(stored)) SetPassword(db, settings, typed);
  return true;
}

void SetPassword(Database& db, SettingsArray& settings, const QString& typed) {
  settings.SetSlot(25, StoredPassword(typed));
  SaveSettings(db, 25, 25, settings);
}

void UseQuickPasswordHashForTesting(bool quick) { g_quick = quick; }

}  // namespace vilmara
