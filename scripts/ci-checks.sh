#!/usr/bin/env bash
# The checks that scripts/test.sh runs after the test suite (skipped with --quick):
#  1. every test built with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder
#     of its own (build-asan/), and run; the old-file reader's test over generated damaged
#     files runs there too, with the reader itself built with the sanitizers;
#  2. the RTF fuzz targets, built with clang-14 in build-fuzz/, for 60 seconds each.
# Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

step_start=$SECONDS
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 keeps the instrumented tests quick enough; the benchmarks are not built. A test may run
# longer here than in the plain build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILMARA_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$sanitize" \
      -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DVILMARA_TEST_TIMEOUT=600 > /dev/null
cmake --build build-asan --parallel "$jobs"
echo "== sanitizer build: $((SECONDS - step_start)) s"

run_start=$SECONDS
# Leaks are not looked for: Qt keeps some of its own until the process ends. Reports of
# child programs (the old-file reader) are written to files and listed below.
reports="$(mktemp -d)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
status=0
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900 || status=$?
if compgen -G "$reports/*" > /dev/null; then
  echo "== sanitizer reports:"
  cat "$reports"/*
  status=1
fi
rm -rf "$reports"
unset ASAN_OPTIONS UBSAN_OPTIONS
echo "== sanitizer tests: $((SECONDS - run_start)) s, status $status"
[ "$status" -eq 0 ] || exit "$status"

step_start=$SECONDS
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DVILMARA_BUILD_FUZZ=ON \
        -DVILMARA_BUILD_TESTS=OFF -DVILMARA_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --parallel "$jobs" --target rtf_reader_fuzzer rtf_plain_text_fuzzer
for fuzzer in rtf_reader_fuzzer rtf_plain_text_fuzzer; do
  corpus="$(mktemp -d)"
  cp tests/fixtures/rtf/*.rtf "$corpus"/
  build-fuzz/fuzz/"$fuzzer" -dict=fuzz/rtf.dict -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 20
  rm -rf "$corpus"
done
echo "== fuzzing: $((SECONDS - step_start)) s"
