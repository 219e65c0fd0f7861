#pragma once

namespace vilmara {

class Database;

// What a new database starts with, so that a new user can store a first contact or
// appointment before ever opening the settings: a few rows in the lists a contact, an
// appointment, a family relation, a library record, a Bible reference, a service and a note
// choose from, and the working day, reminders and planning of the settings screen.
//
// Only a list that holds nothing but its empty row is filled, and only a settings slot that is
// blank is written: rows and values the user has are never changed. Lists whose rows carry
// meaning of their own (the action states, the income and expense classes) are not touched.
// One transaction.
void WriteStarterSet(Database& db);

}  // namespace vilmara
