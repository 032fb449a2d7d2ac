#!/bin/sh
# Installs what the build and the tests need, builds px twice (a normal
# build and one with AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# the whole test suite in each. The tests start their own px-sandbox servers
# on free loopback ports. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."

scripts/bootstrap.sh

jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  dir=$1
  shift
  echo "== build $dir"
  cmake -S . -B "$dir" -DPX_WERROR=ON -DPX_BUILD_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DPX_SANITIZE=ON
scripts/fuzz.sh
