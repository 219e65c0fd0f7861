#pragma once
#include <QString>

namespace vilmara {

class Database;
class SettingsArray;

// The access password lives in settings slot 25, never as text: the slot holds a marker and a
// salted Argon2id hash of the password, trimmed and in lower case, so any mix of capitals is
// accepted. An empty slot means no password. Versions before the hash wrote the text itself;
// such a slot is still accepted, and replaced by its hash as soon as it was typed right.
// A password has no length limit. The field of earlier versions cut it to ten characters, so
// a slot stored from the first ten of a longer password (the older text, or a hash of the
// first form) still answers to the whole password; the screen's check then stores the hash of
// the whole, in a form that answers to the whole password alone.

// The password as it is compared: trimmed and in lower case.
QString NormalisedPassword(const QString& typed);

// The stored form of a typed password: "" when it is blank (no password), else the marker
// followed by a new salted hash.
QString StoredPassword(const QString& typed);

// True when the slot holds a hash (and not the text of an older version).
bool IsPasswordHash(const QString& stored);

// True when start-up and the command line must ask for the password.
bool PasswordIsSet(const QString& stored);

// True when the typed password is the stored one (hash or older plain slot, whole or cut to
// the earlier field's ten characters). Compares only; nothing is written.
bool PasswordMatches(const QString& stored, const QString& typed);

// The check at start-up: true when the typed password is right. An older plain slot that
// matches is rewritten as its hash in the database at once.
bool CheckPassword(Database& db, SettingsArray& settings, const QString& typed);

// Sets the password (blank switches the protection off) and stores slot 25.
void SetPassword(Database& db, SettingsArray& settings, const QString& typed);

// Tests hash with the smallest work factors, so they stay quick; the program never does.
void UseQuickPasswordHashForTesting(bool quick);

}  // namespace vilmara
