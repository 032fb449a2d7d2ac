#!/usr/bin/env python3
"""Every speed and memory figure of px in one run, each against a reference measured in the
same run, with its goal and whether it is met.

  bench/run.py [--build DIR] [--px PX] [--quick] [--skip startup,session,listing,table]

Builds DIR (default build-bench: Release, benchmarks on) when px, px-sandbox, the table
benchmark or the floor program are missing, then measures (--px: another px binary, an older
build say, with everything else from DIR):

  startup   px --help, px logn (an error), px __complete "", px deploy a b (a target error),
            each in pairs with the floor (a C program that prints one line with puts); the
            C++ floor (a C++ program linked like px) and curl --version shown beside them;
            goal: each within 1.35x of the floor (median of the paired ratios).
  session   px status, px deploy, px listJobPlans against px-sandbox on loopback, against
            curl sending the same request (method, URL, headers); goal: within 1.3x of curl.
  listing   px listServers on 1,000, 10,000 and 100,000 servers against
            curl -s URL | xmllint --stream --noout - on the same document (bench/listing_bench.py);
            goals: within 1.2x at each size, linear growth, peak memory under 3x the document.
  formats   px listServers -o json and -o tsv on 100,000 servers against the same pipeline on
            the same document, each run right before the pipeline's run of its round; goals:
            each within 1.0x (median of the paired ratios), peak memory within 1x the document.
            Beside them the floor of any reader on expat: curl piped into expat with handlers
            that do nothing (bench/expat_floor.c), in the same rounds.
  table     bench/table_bench (Google Benchmark): rows per second for ASCII and for CJK and
            combining text, linear growth, and the 150,000-word cell (goal: well under a second);
            seven rounds, one process each, with memory kept between passes: the table's own
            work, without the cost of fresh pages.
  login     px login through a relay that delays every piece of data 20 ms each way, over
            HTTP and over TLS, against curl making the same two requests in one invocation
            (bench/login_bench.py); goals: within 1.1x of curl, one connection per login.

Times are medians of many runs taken in turn (px, reference, px, reference, ...), so that the
load of a shared machine falls on both sides alike.
"""

import argparse
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
import listing_bench  # noqa: E402  (the listing road, shared with its own command)
import login_bench  # noqa: E402  (the delayed link, shared with its own command)

PARTS = ("startup", "session", "listing", "formats", "table", "login")


class Figures:
    """Rows of the final table: what was measured, px's figure, the reference, the goal."""

    def __init__(self):
        self.rows = []

    def add(self, part, what, px, reference, ratio, goal, met=None):
        verdict = "" if met is None else "yes" if met else "NO"
        self.rows.append((part, what, px, reference, ratio, goal, verdict))

    def print(self):
        header = ("part", "measurement", "px", "reference", "ratio", "goal", "met")
        print("| " + " | ".join(header) + " |")
        print("|---|---|---:|---:|---:|---|---|")
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def build(build_dir):
    needed = ["px", "px-sandbox", "bench/table_bench", "bench/bench_floor", "bench/bench_puts",
              "bench/bench_expat_floor"]
    if all(os.access(build_dir / n, os.X_OK) for n in needed):
        return
    print(f"building {build_dir} ...", flush=True)
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
                    "-DPX_BUILD_BENCH=ON", "-DPX_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "-j", str(os.cpu_count() or 2), "--target",
                    "px", "px-sandbox", "table_bench", "bench_floor", "bench_puts", "bench_expat_floor"],
                   check=True, stdout=subprocess.DEVNULL)


def wall(command, env=None):
    """Seconds one run of `command` takes, its output thrown away."""
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def interleaved(commands, runs, env=None):
    """Median wall seconds of each named command, run in turn `runs` times."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            times[name].append(wall(command, env))
    return {name: statistics.median(t) for name, t in times.items()}


def ms(seconds):
    return f"{seconds * 1e3:.2f} ms"


def spawn_wall(command, env):
    """Wall seconds of one run of `command`, its output thrown away: spawned directly and
    reaped at once, so that little of Python's own time falls inside the figure."""
    with open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        start = time.perf_counter()
        pid = os.posix_spawn(command[0], command, env, file_actions=actions)
        os.waitpid(pid, 0)
        return time.perf_counter() - start


def paired(commands, reference, runs, env):
    """For each named command, the median of its own times and of the reference's, and the
    median of the ratios command / reference over pairs run back to back (reference, command,
    reference, command, ...): the machine's speed drifts, a pair shares its moment."""
    times = {name: ([], [], []) for name in commands}  # own, reference, ratio
    for _ in range(runs):
        for name, command in commands.items():
            ref = spawn_wall(reference, env)
            own = spawn_wall(command, env)
            times[name][0].append(own)
            times[name][1].append(ref)
            times[name][2].append(own / ref)
    return {name: tuple(statistics.median(t) for t in lists) for name, lists in times.items()}


def measure_startup(build_dir, px, runs, figures):
    px = str(px)
    floor = [str(build_dir / "bench" / "bench_puts")]
    commands = {
        "C++ floor (iostream, linked like px)": [str(build_dir / "bench" / "bench_floor")],
        "curl --version": [shutil.which("curl"), "--version"],
        "px --help": [px, "--help"],
        "px logn": [px, "logn"],
        'px __complete ""': [px, "__complete", ""],
        "px deploy a b": [px, "deploy", "a", "b"],
    }
    with tempfile.TemporaryDirectory(prefix="px-bench-home-") as home:
        measured = paired(commands, floor, runs, dict(os.environ, HOME=home))
    floor_ms = statistics.median(m[1] for m in measured.values())
    figures.add("startup", "floor (C, puts one line)", ms(floor_ms), "", "1.00", "(reference)")
    for index, (name, (own, ref, ratio)) in enumerate(measured.items()):
        goal = "<= 1.35x floor" if index >= 2 else "(reference)"
        figures.add("startup", name, ms(own), ms(ref), f"{ratio:.2f}", goal, ratio <= 1.35 if index >= 2 else None)


def login_file(home):
    return json.loads((pathlib.Path(home) / ".plexaro").read_text())


def measure_session(build_dir, px, runs, figures):
    px = str(px)
    with tempfile.TemporaryDirectory(prefix="px-bench-session-") as tmp:
        work = pathlib.Path(tmp)
        sandbox = listing_bench.Sandbox(build_dir / "px-sandbox", ROOT / "sandbox" / "fixture.json", work)
        try:
            home = work / "home"
            home.mkdir()
            env = listing_bench.px_login(px, home, sandbox.url)
            token = login_file(home)["token"]
            service = sandbox.url + "/ws/"
            # What each command sends (as its --debug trace shows), sent by curl with the same
            # method and headers.
            cases = [
                ("px status", [px, "status"], "GET", "group/list"),
                ("px deploy shop rel-7 web01.app.prod", [px, "deploy", "shop", "rel-7", "web01.app.prod"],
                 "PUT", "deployment/shop/runjob/deploy/web01/app/prod?packageName=rel-7"),
                ("px listJobPlans", [px, "listJobPlans"], "GET", "deployment/jobPlan/list"),
            ]
            for name, command, method, path in cases:
                curl = ["curl", "-s", "-o", "/dev/null", "-X", method, "-H", f"Authorization: {token}",
                        "-H", "Content-Type: text/xml", service + path]
                if subprocess.run(command, env=env, stdout=subprocess.DEVNULL).returncode != 0:
                    sys.exit(f"{name} failed against the sandbox")
                medians = interleaved({"px": command, "curl": curl}, runs, env)
                ratio = medians["px"] / medians["curl"]
                figures.add("session", name, ms(medians["px"]), ms(medians["curl"]) + " (curl)", f"{ratio:.2f}",
                            "<= 1.3x curl", ratio <= 1.3)
        finally:
            sandbox.stop()


def measure_listing(build_dir, px, sizes, runs, figures):
    args = argparse.Namespace(runs=runs, sandbox=False)
    with tempfile.TemporaryDirectory(prefix="px-bench-listing-") as tmp:
        results = [listing_bench.measure(size, args, [px], build_dir / "px-sandbox", pathlib.Path(tmp))
                   for size in sizes]
    median = listing_bench.median
    per_server = []
    for r in results:
        px_wall, pipe_wall = median(r["px"][0], 0), median(r["pipe"], 0)
        ratio = px_wall / pipe_wall
        figures.add("listing", f"listServers, {r['size']:,} servers ({r['bytes'] / 1e6:.1f} MB)",
                    f"{px_wall * 1e3:.0f} ms", f"{pipe_wall * 1e3:.0f} ms (curl + xmllint)", f"{ratio:.2f}",
                    "<= 1.2x pipe", ratio <= 1.2)
        # The memory goal is set for the large document; on small ones the libraries and
        # start-up (some 14 MB, as for curl and xmllint) outweigh it.
        peak = median(r["px"][0], 1)
        large = r["size"] >= 100000
        figures.add("listing", f"peak memory, {r['size']:,} servers", f"{peak / 1e6:.1f} MB",
                    f"{r['bytes'] / 1e6:.1f} MB (document)", f"{peak / r['bytes']:.2f}",
                    "< 3x document" if large else "(figure)", peak < 3 * r["bytes"] if large else None)
        per_server.append((r["size"], px_wall / r["size"]))
    if len(per_server) >= 2:
        # Linear: the cost per server at the largest size is not above that at the one before it
        # (start-up weighs on the small sizes, so the cost per server falls until it levels out).
        (small, small_cost), (large, large_cost) = per_server[-2], per_server[-1]
        ratio = large_cost / small_cost
        figures.add("listing", f"cost per server, {large:,} vs {small:,}", f"{large_cost * 1e6:.1f} us",
                    f"{small_cost * 1e6:.1f} us", f"{ratio:.2f}", "<= 1.1 (linear)", ratio <= 1.1)


def measure_formats(build_dir, px, size, runs, figures):
    args = argparse.Namespace(runs=runs, sandbox=False)
    with tempfile.TemporaryDirectory(prefix="px-bench-formats-") as tmp:
        r = listing_bench.measure(size, args, [px], build_dir / "px-sandbox", pathlib.Path(tmp), ("json", "tsv"),
                                  build_dir / "bench" / "bench_expat_floor")
    pipe_wall = listing_bench.median(r["pipe"], 0)
    floor_ratio = statistics.median(run[0] / pipe[0] for run, pipe in zip(r["floor"], r["pipe"]))
    figures.add("formats", f"floor: curl into expat with handlers doing nothing, {size:,} servers",
                f"{listing_bench.median(r['floor'], 0) * 1e3:.0f} ms", f"{pipe_wall * 1e3:.0f} ms (curl + xmllint)",
                f"{floor_ratio:.2f}", "(reference)")
    for name, own in r["formats"].items():
        ratio = statistics.median(run[0] / pipe[0] for run, pipe in zip(own, r["pipe"]))
        figures.add("formats", f"listServers -o {name}, {size:,} servers ({r['bytes'] / 1e6:.1f} MB)",
                    f"{listing_bench.median(own, 0) * 1e3:.0f} ms", f"{pipe_wall * 1e3:.0f} ms (curl + xmllint)",
                    f"{ratio:.2f}", "<= 1.0x pipe (paired)", ratio <= 1.0)
        peak = listing_bench.median(own, 1)
        figures.add("formats", f"peak memory, -o {name}, {size:,} servers", f"{peak / 1e6:.1f} MB",
                    f"{r['bytes'] / 1e6:.1f} MB (document)", f"{peak / r['bytes']:.2f}", "<= 1x document",
                    peak <= r["bytes"])


def measure_table(build_dir, quick, figures):
    # Rounds of every size, one process each, and the median over the rounds of each figure:
    # the machine's speed moves within a run, and the sizes of one round are measured within a
    # few seconds of each other, so the cost per row is compared within a round.
    rounds = 3 if quick else 7
    command = [str(build_dir / "bench" / "table_bench"), "--benchmark_format=json",
               f"--benchmark_min_time={0.05 if quick else 0.2}"]
    # The C library keeps the memory a table frees for the next one: otherwise whether an
    # iteration takes fresh pages (about 15 us each on this virtual machine) depends on its size
    # and on what ran before it (glibc hands large blocks back and moves its thresholds as it
    # goes), and that, not the table, decides the cost per row.
    env = dict(os.environ, GLIBC_TUNABLES="glibc.malloc.trim_threshold=4294967295:"
                                          "glibc.malloc.mmap_threshold=4294967295")
    measured = []  # one {name: seconds} per round
    for _ in range(rounds):
        report = json.loads(subprocess.run(command, capture_output=True, text=True, check=True, env=env).stdout)
        measured.append({b["name"]: b["cpu_time"] / 1e3 for b in report["benchmarks"]})  # the unit is ms

    def median(name):
        return statistics.median(m[name] for m in measured)

    for family, label in (("BM_AsciiRows", "ASCII rows"), ("BM_CjkAndCombiningRows", "CJK + combining rows")):
        sizes = sorted(int(name.split("/")[1]) for name in measured[0] if name.startswith(family + "/"))
        for size in sizes:
            rate = size / median(f"{family}/{size}")
            figures.add("table", f"{label}, {size:,}", f"{rate / 1e3:,.0f} k rows/s", "", "", "(figure)")
        small, large = sizes[0], sizes[-1]
        ratio = statistics.median((m[f"{family}/{large}"] / large) / (m[f"{family}/{small}"] / small)
                                  for m in measured)
        figures.add("table", f"{label}: cost per row, {large:,} vs {small:,}", "", "", f"{ratio:.2f}",
                    "<= 1.3 (linear)", ratio <= 1.3)
    cell = median("BM_LargeCell/150000")
    figures.add("table", "one cell of 150,000 words", ms(cell), "", "", "< 0.25 s", cell < 0.25)


def measure_login(build_dir, px, quick, figures):
    runs, delay = (7 if quick else 25), 0.020
    with tempfile.TemporaryDirectory(prefix="px-bench-login-") as tmp:
        results = login_bench.measure(px, build_dir / "px-sandbox", runs, delay, pathlib.Path(tmp))
    for scheme, r in results.items():
        ratio = r["px"] / r["curl"]
        figures.add("login", f"px login, {scheme}, 20 ms each way", ms(r["px"]), ms(r["curl"]) + " (curl)",
                    f"{ratio:.2f}", "<= 1.1x curl", ratio <= 1.1)
        figures.add("login", f"connections per login, {scheme}", str(r["px connections"]),
                    f"{r['curl connections']} (curl)", "", "1", r["px connections"] == 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="build folder (made if needed)")
    parser.add_argument("--px", help="the px binary to measure (default: the one in the build folder)")
    parser.add_argument("--quick", action="store_true", help="fewer runs and sizes up to 10,000 servers")
    parser.add_argument("--skip", default="", help=f"comma-separated parts to leave out: {', '.join(PARTS)}")
    args = parser.parse_args()
    skip = {s for s in args.skip.split(",") if s}
    if skip - set(PARTS):
        sys.exit(f"unknown parts: {', '.join(sorted(skip - set(PARTS)))}")
    for tool in ("curl", "xmllint", listing_bench.TIME):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed (bench/README.md)")

    build_dir = pathlib.Path(args.build).resolve()
    build(build_dir)
    px = pathlib.Path(args.px).resolve() if args.px else build_dir / "px"
    figures = Figures()
    startup_runs, session_runs, listing_runs = (30, 20, 3) if args.quick else (200, 60, 9)
    sizes = [1000, 10000] if args.quick else [1000, 10000, 100000]
    if "startup" not in skip:
        measure_startup(build_dir, px, startup_runs, figures)
    if "session" not in skip:
        measure_session(build_dir, px, session_runs, figures)
    if "listing" not in skip:
        measure_listing(build_dir, px, sizes, listing_runs, figures)
    if "formats" not in skip:
        measure_formats(build_dir, px, sizes[-1], listing_runs, figures)
    if "table" not in skip:
        measure_table(build_dir, args.quick, figures)
    if "login" not in skip:
        measure_login(build_dir, px, args.quick, figures)
    print()
    print(f"px benchmarks of {px}, {time.strftime('%Y-%m-%d %H:%M')}, load average "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}, {os.cpu_count()} cores")
    figures.print()


if __name__ == "__main__":
    main()
