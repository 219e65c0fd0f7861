#include "core/records/data_events.h"

namespace vilmara {

DataEvents& DataEvents::Instance() {
  // A function-local static: one shared instance, made on first call.
  static DataEvents events;
  return events;
}

}  // namespace vilmara
