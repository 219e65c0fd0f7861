#include "core/mainwindow/password.h"

#include <sodium.h>

#include <stdexcept>

#include "core/db/database.h"
#include "core/records/settings.h"

namespace vilmara {
namespace {

// Names the form of the stored slot, so a later version can change the hash and still read
// what this one wrote. The first form may hold the hash of a password cut to the earlier
// field's ten characters; the second always holds the hash of the whole password, so that
// only the first ever answers to a longer text that begins with it.
const QString kCutMarker = QStringLiteral("pwhash1:");
const QString kWholeMarker = QStringLiteral("pwhash2:");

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
  return kWholeMarker + QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored) { return stored.startsWith(kCutMarker) || stored.startsWith(kWholeMarker); }

bool PasswordIsSet(const QString& stored) { return !stored.trimmed().isEmpty(); }

namespace {

bool MatchesExactly(const QString& stored, const QString& normalised) {
  const SecretBytes secret(normalised);
  if (IsPasswordHash(stored)) {
    InitSodium();
    const QByteArray hash = stored.mid(kCutMarker.size()).toLatin1();  // both markers are as long
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.constData(), secret.Data(), secret.Size()) == 0;
  }
  // The plain slot of an older version.
  const SecretBytes plain(NormalisedPassword(stored));
  return plain.Size() == secret.Size() && sodium_memcmp(plain.Data(), secret.Data(), secret.Size()) == 0;
}

// The password field of earlier versions took only the first ten characters, so a longer
// password typed there was stored from its first ten. Such a slot (the older text, or the
// hash of the first form) still answers to the whole password, cut the same way. A slot that
// holds the hash of a whole password never does: else a password of ten characters would let
// in any text that begins with it.
constexpr int kEarlierFieldLength = 10;

bool MatchesCutToEarlierField(const QString& stored, const QString& typed) {
  return !stored.startsWith(kWholeMarker) && typed.size() > kEarlierFieldLength &&
         MatchesExactly(stored, NormalisedPassword(typed.left(kEarlierFieldLength)));
}

}  // namespace

bool PasswordMatches(const QString& stored, const QString& typed) {
  if (!PasswordIsSet(stored)) return true;
  return MatchesExactly(stored, NormalisedPassword(typed)) || MatchesCutToEarlierField(stored, typed);
}

bool CheckPassword(Database& db, SettingsArray& settings, const QString& typed) {
  const QString stored = settings.Slot(25);
  if (!PasswordIsSet(stored)) return true;
  if (MatchesExactly(stored, NormalisedPassword(typed))) {
    if (!IsPasswordHash(stored)) SetPassword(db, settings, typed);
    return true;
  }
  if (!MatchesCutToEarlierField(stored, typed)) return false;
  // From now on the whole password is stored, and its first ten characters alone no longer do.
  SetPassword(db, settings, typed);
  return true;
}

void SetPassword(Database& db, SettingsArray& settings, const QString& typed) {
  settings.SetSlot(25, StoredPassword(typed));
  SaveSettings(db, 25, 25, settings);
}

void UseQuickPasswordHashForTesting(bool quick) { g_quick = quick; }

}  // namespace vilmara
