/*
 * Runs an operation in a forked child process, either to time it or to kill it with SIGKILL after
 * a random delay. Measure stores the child's wall time in duration_, and RunAndKill draws its
 * delay from that. Measure should therefore run first, or the 100 ms default is used. KillRounds
 * reads the number of rounds from the environment.
 */
#include "kill_test.h"

#include <QtGlobal>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vilmara::testing {
namespace {

// Runs the operation in a child; never returns in the child.
pid_t Spawn(const std::function<void()>& operation) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 0;
    try {
      operation();
    } catch (...) {
      // An exception ends the child with status 3 rather than unwinding into the copied test
      // process.
      status = 3;
    }
    _exit(status);  // no destructors, no test framework: the child only does the operation
  }
  return child;
}

}  // namespace

void Killer::Measure(const std::function<void()>& operation) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = Spawn(operation);
  int status = 0;
  waitpid(child, &status, 0);
  duration_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

bool Killer::RunAndKill(const std::function<void()>& operation) {
  // With a measured 200000 µs, delays fall anywhere from 0 to 220000 µs.
  std::uniform_int_distribution<std::int64_t> pick(0, duration_.count() * 11 / 10);
  const std::chrono::microseconds delay(pick(random_));
  const pid_t child = Spawn(operation);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that had already ended is reaped with its own exit status, so only a SIGKILL death
  // counts as a tried kill.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int KillRounds(int byDefault) {
  bool ok = false;
  const int rounds = qEnvironmentVariableIntValue("VILMARA_KILL_ROUNDS", &ok);
  // An unset, non-numeric, zero or negative value falls back to byDefault.
  return ok && rounds > 0 ? rounds : byDefault;
}

}  // namespace vilmara::testing
