#pragma once
#include <QDate>
#include <cstdint>
#include <vector>

namespace vilmara::sample {

// A small permuted congruential generator (PCG32). The sample parish must come out the same
// for the same seed on every machine and library version, which std::rand and the standard
// distributions do not promise.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
  }

  // 0 .. n-1 (0 when n <= 0).
  int Below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(n)) >> 32U);
  }
  // low .. high, both included.
  int Between(int low, int high) { return high <= low ? low : low + Below(high - low + 1); }
  // True in `percent` cases out of 100.
  bool Chance(int percent) { return Below(100) < percent; }
  // A day from `from` to `to`, both included.
  QDate DateBetween(const QDate& from, const QDate& to) {
    const auto days = static_cast<int>(from.daysTo(to));
    return days <= 0 ? from : from.addDays(Below(days + 1));
  }

  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_;
};

}  // namespace vilmara::sample
