#!/bin/sh
# The tests. Exits non-zero when anything fails; the tests start their own
# px-sandbox servers on free loopback ports.
#
#   scripts/test.sh          checks that the Debian packages are there, builds
#                            px and every test in build-test/ (optimised a
#                            little, no debug information: about half the
#                            compile time of a release build) and runs the
#                            whole test suite there.
#   scripts/test.sh --full   what CI runs: the whole suite in the build users
#                            install (build/, RelWithDebInfo), again in a build
#                            with AddressSanitizer and UndefinedBehaviorSanitizer
#                            (build-asan/, Debug), then the fuzz targets
#                            (scripts/fuzz.sh, build-fuzz/).
set -eu
cd "$(dirname "$0")/.."

full=false
case "${1:-}" in
  --full) full=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac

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

if [ "$full" = false ]; then
  run_suite build-test -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG"
  echo "== all tests passed; scripts/test.sh --full adds the release build, the sanitizer build and fuzzing (as CI does)"
  exit 0
fi

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DPX_SANITIZE=ON
scripts/fuzz.sh
