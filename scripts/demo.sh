#!/bin/sh
# The main job, end to end: installs what is missing, builds px and
# px-sandbox, starts the sandbox on the default URL
# (http://localhost:9090/Halvorin), and runs a whole session against it
# with a throw-away HOME: login, status, the listings, a deployment, a job
# plan run, logout. The sandbox is stopped by its own process id, also when
# a step fails.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/bootstrap.sh

build="$root/build-demo"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target px px-sandbox -j "$(nproc 2>/dev/null || echo 2)"
px="$build/px"

work=$(mktemp -d)
sandbox_pid=""
cleanup() {
  if [ -n "$sandbox_pid" ]; then
    kill "$sandbox_pid" 2>/dev/null || true
    wait "$sandbox_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

"$build/px-sandbox" --port 9090 >"$work/sandbox.out" 2>"$work/sandbox.err" &
sandbox_pid=$!
# Wait until the sandbox says it listens (or has died).
for _ in $(seq 1 100); do
  if grep -q listening "$work/sandbox.out" 2>/dev/null; then break; fi
  if ! kill -0 "$sandbox_pid" 2>/dev/null; then
    echo "px-sandbox did not start:" >&2
    cat "$work/sandbox.err" >&2
    exit 1
  fi
  sleep 0.1
done
cat "$work/sandbox.out"

export HOME="$work/home"
mkdir -p "$HOME"

step() {
  echo
  echo "\$ px $*"
  "$px" "$@"
}

step login
step status
step listServers
step listProjects
step listTargets shop
step deploy shop rel-7 web01.app.prod @@PORT@@=8080
step listJobPlans
step startJobPlan 7
step logout
echo
echo "Done: every step succeeded."
