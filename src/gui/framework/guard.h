#pragma once
#include <exception>
#include <type_traits>
#include <utility>

#include "core/db/database.h"
#include "core/records/error_report.h"

namespace vilmara {

// Runs `work` and turns a database error into the error report, so that it never crosses the
// event loop. Answers false when it was reported.
template <typename Work>
bool RunGuarded(Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const DbError& e) {
    ReportError(QString(), e.Message());
  } catch (const std::exception& e) {
    ReportError(QString(), QString::fromUtf8(e.what()));
  }
  return false;
}

// A slot that reaches the database: connect(button, &QPushButton::clicked, this, Guarded([this] { ... })).
// The slot takes the signal's arguments, or none of them.
template <typename Slot>
auto Guarded(Slot slot) {
  return [slot = std::move(slot)](auto&&... args) mutable {
    RunGuarded([&] {
      if constexpr (std::is_invocable_v<Slot&, decltype(args)...>) slot(std::forward<decltype(args)>(args)...);
      else slot();
    });
  };
}

}  // namespace vilmara
