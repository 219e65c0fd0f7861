#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <random>

namespace vilmara::testing {

// Kills in the middle of a write, the way a power cut or a kill -9 ends the program: the
// operation runs in a child process, which gets SIGKILL after a delay unless it has ended.
class Killer {
 public:
  explicit Killer(std::uint64_t seed = 20260101) : random_(seed) {}

  // How long the operation takes from start to end in a child process; the kills are spread
  // over a little more than that, so that some land after the end too.
  void Measure(const std::function<void()>& operation);

  // Runs the operation in a child and kills it at a random point. Answers true when the kill
  // came before the operation ended (a kill "tried"), false when it had already ended.
  bool RunAndKill(const std::function<void()>& operation);

  std::chrono::microseconds Duration() const { return duration_; }

 private:
  std::mt19937_64 random_;
  std::chrono::microseconds duration_{100000};
};

// How many kills a test makes per kind of operation: a few in the suite, more in the bench
// (VILMARA_KILL_ROUNDS in the environment overrides both).
int KillRounds(int byDefault);

}  // namespace vilmara::testing
