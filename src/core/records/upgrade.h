#pragma once

namespace vilmara {

class Database;

// Brings a database made by an earlier version up to this one. Answers false when the
// database is newer than the program (after telling the user): the program must end.
bool UpgradeSchema(Database& db);

}  // namespace vilmara
