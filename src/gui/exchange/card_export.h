#pragma once

namespace vilmara {

// The export of found contacts, appointments and actions to a vCard or iCalendar file, run
// on what a search found.
void RegisterCardExport();

}  // namespace vilmara
