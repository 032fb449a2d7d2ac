#!/bin/sh
# Builds the fuzz targets with clang 14 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz, then for each target replays its
# seed corpus (fuzz/corpus/<target>) as a regression test and fuzzes it for
# FUZZ_SECONDS seconds (default 30 when CI=true, else 10) on a fresh copy of
# the corpus, so the repository's corpus never grows by itself. Crash inputs
# go to build-fuzz/artifacts/, the fuzzer logs to build-fuzz/logs/. Prints per
# target the runs done and the coverage reached; exits non-zero when any
# target crashes.
#
# FUZZ_TARGETS (blank-separated, default all that fuzz/CMakeLists.txt defines)
# limits the run to some targets.
set -eu
cd "$(dirname "$0")/.."

if [ "${CI:-}" = true ]; then
  seconds=${FUZZ_SECONDS:-30}
else
  seconds=${FUZZ_SECONDS:-10}
fi
dir=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build $dir"
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPX_BUILD_TESTS=OFF -DPX_FUZZ=ON >/dev/null
cmake --build "$dir" --target px_fuzz_targets -j "$jobs"
# The targets the build defines, one a line, unless FUZZ_TARGETS names some.
targets=${FUZZ_TARGETS:-$(cat "$dir/fuzz/targets.txt")}

mkdir -p "$dir/artifacts" "$dir/logs"
limits="-timeout=10 -rss_limit_mb=2048"
failed=""

for target in $targets; do
  bin=$dir/fuzz/${target}_fuzz
  seeds=fuzz/corpus/$target
  log=$dir/logs/$target.log
  work=$dir/corpus/$target
  echo "== fuzz $target"

  # Each seed once: a crash here is a regression.
  # shellcheck disable=SC2086
  if ! "$bin" $limits "$seeds"/* >"$dir/logs/$target.replay.log" 2>&1; then
    echo "$target: corpus replay FAILED (see $dir/logs/$target.replay.log)"
    failed="$failed $target"
    continue
  fi
  echo "$target: replayed $(ls "$seeds" | wc -l) corpus inputs"

  rm -rf "$work"
  mkdir -p "$work"
  cp "$seeds"/* "$work"/
  # shellcheck disable=SC2086
  if "$bin" $limits -max_len=4096 -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$target-" "$work" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed="$failed $target"
  fi
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  echo "$target: $status: ${runs:-no runs completed}; ${cov:-no coverage line}; corpus $(ls "$work" | wc -l) inputs"
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|SUMMARY|Test unit written|deadly signal' "$log" | head -n 5 || true
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz: crashes in:$failed (inputs in $dir/artifacts/, logs in $dir/logs/)"
  exit 1
fi
echo "fuzz: all targets clean"
