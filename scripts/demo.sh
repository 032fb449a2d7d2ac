#!/bin/sh
# The main job, end to end: installs what is missing, builds px and
# px-sandbox, starts the sandbox on the default URL
# (http://localhost:9090/Halvorin), and runs a whole session against it
# with a throw-away HOME: login, status, the listings, a deployment, a job
# plan run, logout. Each step is shown with its output. The sandbox is
# stopped by its own process id, also when a step fails or the script is
# interrupted.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/bootstrap.sh

build="$root/build-demo"
log="$build/build.log"
mkdir -p "$build"
# "installable" is px, px-sandbox and what installing them takes besides (the
# manual page, the completion scripts), so that `cmake --install build-demo`
# works afterwards.
echo "Building px and px-sandbox in $build (log: $log)..."
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPX_BUILD_TESTS=OFF &&
       cmake --build "$build" --target installable -j "$(nproc 2>/dev/null || echo 2)"; } \
     >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed" >&2
  exit 1
fi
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
trap cleanup EXIT
# An interrupt ends the script (and so runs cleanup once, on exit).
trap 'exit 130' INT
trap 'exit 143' TERM

echo
echo "\$ px-sandbox --port 9090 &"
"$build/px-sandbox" --port 9090 >"$work/sandbox.out" 2>"$work/sandbox.err" &
sandbox_pid=$!
# Wait until the sandbox says it listens, or has died, or 10 seconds passed.
tries=0
until grep -q listening "$work/sandbox.out" 2>/dev/null; do
  if ! kill -0 "$sandbox_pid" 2>/dev/null || [ "$tries" -ge 100 ]; then
    echo "px-sandbox did not start:" >&2
    cat "$work/sandbox.err" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
cat "$work/sandbox.out"

export HOME="$work/home"
mkdir -p "$HOME"
# The sandbox accepts the empty password: set, so that px login does not
# ask for one on a terminal, and the demo runs unattended.
export PX_PASSWORD=""

step() {
  echo
  echo "\$ px $*"
  if ! "$px" "$@"; then
    echo "demo: 'px $*' failed" >&2
    exit 1
  fi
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
