#!/usr/bin/env bash
# The checks that scripts/test.sh runs after the test suite (skipped with --quick):
#  1. every test built with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder
#     of its own (build-asan/), and run; the old-file reader's test over generated damaged
#     files runs there too, with the reader itself built with the sanitizers;
#  2. the RTF fuzz targets, built with clang-14 in build-fuzz/, for 60 seconds each;
#  3. the Debian package built, checked with lintian, installed, tried and removed.
# Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Only what the tests run is built: no benchmarks. -Og compiles the instrumented code in half
# the time -O1 takes and still runs the tests quickly; line tables (-g1) are all a sanitizer
# report needs for its stack traces. A test may run longer here than in the plain build.
sanitizer_build() {
  if [ ! -f build-asan/build.ninja ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILMARA_BUILD_BENCH=OFF \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1" -DCMAKE_CXX_FLAGS="$sanitize" \
          -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DVILMARA_TEST_TIMEOUT=600 > /dev/null
  fi
  cmake --build build-asan --parallel "$jobs"
}
step "sanitizer build" sanitizer_build

# Leaks are not looked for: Qt keeps some of its own until the process ends. Reports of
# child programs (the old-file reader) are written to files and listed below.
sanitizer_tests() {
  local reports status=0
  reports="$(mktemp -d)"
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_path=$reports/asan" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan" \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900 || status=$?
  if compgen -G "$reports/*" > /dev/null; then
    echo "== sanitizer reports:"
    cat "$reports"/*
    status=1
  fi
  rm -rf "$reports"
  return "$status"
}
step "sanitizer tests" sanitizer_tests

fuzz_build() {
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DVILMARA_BUILD_FUZZ=ON \
          -DVILMARA_BUILD_TESTS=OFF -DVILMARA_BUILD_BENCH=OFF > /dev/null
  fi
  cmake --build build-fuzz --parallel "$jobs" --target rtf_reader_fuzzer rtf_plain_text_fuzzer
}
step "fuzz build" fuzz_build

# The two fuzzers run side by side, a core each, still 60 seconds apiece.
fuzzing() {
  local fuzzer status=0 work
  work="$(mktemp -d)"
  for fuzzer in rtf_reader_fuzzer rtf_plain_text_fuzzer; do
    mkdir "$work/$fuzzer"
    cp tests/fixtures/rtf/*.rtf "$work/$fuzzer"/
    build-fuzz/fuzz/"$fuzzer" -dict=fuzz/rtf.dict -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 \
      "$work/$fuzzer" > "$work/$fuzzer.log" 2>&1 &
  done
  for fuzzer in rtf_reader_fuzzer rtf_plain_text_fuzzer; do
    wait -n || status=$?
  done
  for fuzzer in rtf_reader_fuzzer rtf_plain_text_fuzzer; do
    echo "== $fuzzer"
    tail -n 20 "$work/$fuzzer.log"
  done
  rm -rf "$work"
  return "$status"
}
step fuzzing fuzzing

step package scripts/package-check.sh
