#!/usr/bin/env python3
"""Listing benchmark: `px listServers` against fetching and only parsing the same document.

For each size N (servers), a fixture of N servers with every field filled is generated and
px-sandbox renders it as the server list once. That document is then served as it is, with a
token, by a small loopback server (so that the server's own cost is near zero and the same for
both sides), and two clients are timed in turn:

  (a) px listServers > /dev/null           (fetch, decode, lay out, print; logged in first
                                            with a throw-away HOME)
  (b) curl -s -H "Authorization: <token>" URL | xmllint --stream --noout -

Wall time is taken around each run (time.perf_counter: /usr/bin/time's %e has 10 ms steps);
peak memory (maximum resident set) and CPU time (user + system) come from /usr/bin/time. For
(b) the peaks and CPU times of curl and xmllint are added, as both run at once. Medians of
--runs repetitions are printed as a table, with px's peak for an empty list (what the process
holds before any document) as a reference for the memory figures.

  bench/listing_bench.py [--build DIR] [--px PX ...] [--sizes 1000,10000,100000] [--runs 5]

--px given twice or more measures several px builds in turn in the same run (before and after
a change, on the same machine load); they must print the same table. --sandbox serves from
px-sandbox itself, which builds the document anew for every request; both sides then pay for
that.
"""

import argparse
import http.server
import json
import os
import pathlib
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BASE_PATH = "/Halvorin"
USERNAME = "pxadmin"
PASSWORD = "bench-secret"
TIME = "/usr/bin/time"

PRODUCTS = [("Linux", "5.15.0-91-generic"), ("Windows Server", "2019 Datacenter"),
            ("Linux", "4.18.0-477.el8"), ("AIX", "7.2 TL5")]
# Some display names are not ASCII, as happens with real inventories.
PLACES = ["Frankfurt", "Dublin", "Zürich", "Kraków", "São Paulo", "Madrid", "Toronto", "Oslo"]


def server(i):
    """One server with every field filled: about 690 bytes of XML as the sandbox writes it
    (indented), so 100,000 servers make some 69 MB."""
    host = f"app-{i:06d}"
    place = PLACES[i % len(PLACES)]
    product, version = PRODUCTS[i % len(PRODUCTS)]
    return {
        "hostname": host,
        "displayname": f"App server {i} ({place})",
        "hostnames": [f"{host}.example.org", f"{host}-backup.example.org"],
        "product": product,
        "version": version,
        "serverEnabled": i % 5 != 0,
        "buildStore": f"/var/lib/plexaro/builds/{host}",
        "optlock": i % 97,
        "environmentProperties": [{"id": 100000 + i, "key": "DEPLOY_ROOT", "value": f"/srv/www/{host}"}],
        "pluginDataSet": {"id": i % 30000, "pluginData": f"agent=2.4.{i % 10};port={7700 + i % 50}"},
    }


def write_fixture(path, count):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"servers": [server(i) for i in range(count)], "projects": [], "jobPlans": []}, f,
                  ensure_ascii=False)


class Sandbox:
    """px-sandbox on a free loopback port, serving `fixture`."""

    def __init__(self, binary, fixture, workdir):
        password_file = workdir / "password"
        password_file.write_text(PASSWORD)
        self.process = subprocess.Popen(
            [str(binary), "--port", "0", "--fixture", str(fixture), "--password-file", str(password_file)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on (http://\S+)", line)
        if not match:
            self.stop()
            sys.exit(f"px-sandbox did not start: {line!r}")
        self.url = match.group(1)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class StaticServer:
    """Serves one document at BASE_PATH/ws/server/list to the holder of one token; also
    issues that token and answers the group list px's login checks."""

    def __init__(self, document, token):
        groups = b'<?xml version="1.0" encoding="UTF-8"?>\n<Groups><Group><name>all</name></Group></Groups>\n'
        service = BASE_PATH + "/ws/"

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def answer(self, status, body, kind):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                self.rfile.read(int(self.headers.get("Content-Length", "0")))
                if self.path == service + "user/create/token":
                    self.answer(200, token.encode(), "text/plain; charset=UTF-8")
                else:
                    self.answer(404, b"not found", "text/plain")

            def do_GET(self):
                if self.headers.get("Authorization") != token:
                    self.answer(401, b"missing or invalid session token", "text/plain")
                elif self.path == service + "server/list":
                    self.answer(200, document, "application/xml; charset=UTF-8")
                elif self.path == service + "group/list":
                    self.answer(200, groups, "application/xml; charset=UTF-8")
                else:
                    self.answer(404, b"not found", "text/plain")

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}{BASE_PATH}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def get_token(base_url):
    body = json.dumps({"param1": USERNAME, "param2": PASSWORD})
    out = subprocess.run(["curl", "-s", "-f", "-X", "POST", "-H", "Content-Type: text/plain", "--data", body,
                          base_url + "/ws/user/create/token"], capture_output=True, text=True, check=True)
    return out.stdout


def px_login(px, home, base_url):
    env = dict(os.environ, HOME=str(home))
    result = subprocess.run([str(px), "login", "--url", base_url, "--username", USERNAME, "--password", PASSWORD],
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"px login failed:\n{result.stdout}{result.stderr}")
    return env


TIME_FORMAT = "%e %M %U %S"


def read_time(path):
    """What /usr/bin/time wrote as TIME_FORMAT (its last line): peak memory in bytes and CPU
    seconds (user + system)."""
    wall, peak_kib, user, system = pathlib.Path(path).read_text().split("\n")[-2].split()
    return int(peak_kib) * 1024, float(user) + float(system)


def run_px(px, env, workdir, extra=()):
    """One `px listServers` (with the words `extra` after it): wall seconds, peak bytes, CPU
    seconds."""
    stats = workdir / "px.time"
    start = time.perf_counter()
    with open(os.devnull, "wb") as sink:
        code = subprocess.call([TIME, "-f", TIME_FORMAT, "-o", str(stats), str(px), "listServers", *extra],
                               env=env, stdout=sink)
    wall = time.perf_counter() - start
    if code != 0:
        sys.exit(f"px listServers failed with status {code}")
    return (wall, *read_time(stats))


PARSER = ("xmllint", "--stream", "--noout", "-")


def run_pipeline(list_url, token, workdir, parser=PARSER):
    """One `curl -s URL | parser`: wall seconds, peak bytes and CPU seconds of both added."""
    curl_stats, parser_stats = workdir / "curl.time", workdir / "parser.time"
    start = time.perf_counter()
    curl = subprocess.Popen([TIME, "-f", TIME_FORMAT, "-o", str(curl_stats), "curl", "-s", "-H",
                             f"Authorization: {token}", list_url], stdout=subprocess.PIPE)
    reader = subprocess.Popen([TIME, "-f", TIME_FORMAT, "-o", str(parser_stats), *parser], stdin=curl.stdout)
    curl.stdout.close()
    codes = (reader.wait(), curl.wait())
    wall = time.perf_counter() - start
    if codes != (0, 0):
        sys.exit(f"curl | {parser[0]} failed with statuses {codes}")
    (curl_peak, curl_cpu), (parser_peak, parser_cpu) = read_time(curl_stats), read_time(parser_stats)
    return wall, curl_peak + parser_peak, curl_cpu + parser_cpu


def check_formats(px, env, size):
    """A cheap check that `px listServers -o json` and `-o tsv` read the whole list."""
    listed = json.loads(subprocess.run([str(px), "listServers", "-o", "json"], env=env, capture_output=True,
                                       check=True).stdout)
    lines = subprocess.run([str(px), "listServers", "-o", "tsv"], env=env, capture_output=True,
                           check=True).stdout.count(b"\n")
    if len(listed) != size or lines != size:
        sys.exit(f"px wrote {len(listed)} json records and {lines} tsv lines, expected {size}")


def measure(size, args, pxs, sandbox_binary, workdir, formats=(), floor=None):
    """Runs every px in `pxs` and the pipeline in turn, args.runs times, against one document of
    `size` servers; with `formats` ("json", "tsv"), the first px with `-o FORMAT` too, each run
    right before the pipeline's run of the same round (r["formats"][FORMAT][i] pairs with
    r["pipe"][i]); with `floor` (a program reading the document on standard input), curl piped
    into it too, in the same place (r["floor"][i])."""
    fixture = workdir / f"servers-{size}.json"
    write_fixture(fixture, size)
    sandbox = Sandbox(sandbox_binary, fixture, workdir)
    servers = [sandbox]
    try:
        token = get_token(sandbox.url)
        document = subprocess.run(["curl", "-s", "-f", "-H", f"Authorization: {token}",
                                   sandbox.url + "/ws/server/list"], capture_output=True, check=True).stdout
        base_url = sandbox.url
        if not args.sandbox:
            token = "bench-token-" + str(size)
            static = StaticServer(document, token)
            servers.append(static)
            base_url = static.url
        home = workdir / f"home-{size}"
        home.mkdir()
        env = px_login(pxs[0], home, base_url)
        outputs = [subprocess.run([str(px), "listServers"], env=env, capture_output=True, check=True).stdout
                   for px in pxs]
        # One row per server: a cheap check that px read the whole list.
        rows = outputs[0].count(b"\n| App server ")
        if rows != size:
            sys.exit(f"px printed {rows} server rows, expected {size}")
        if any(out != outputs[0] for out in outputs):
            sys.exit("the px builds print different tables")

        if formats:
            check_formats(pxs[0], env, size)

        list_url = base_url + "/ws/server/list"
        px_runs, pipe_runs = [[] for _ in pxs], []
        format_runs = {name: [] for name in formats}
        floor_runs = []
        run_pipeline(list_url, token, workdir)  # warms the page cache and the server
        for _ in range(args.runs):
            for px, runs in zip(pxs, px_runs):
                runs.append(run_px(px, env, workdir))
            for name, runs in format_runs.items():
                runs.append(run_px(pxs[0], env, workdir, ("-o", name)))
            if floor:
                floor_runs.append(run_pipeline(list_url, token, workdir, (str(floor),)))
            pipe_runs.append(run_pipeline(list_url, token, workdir))
        return {"size": size, "bytes": len(document), "px": px_runs, "pipe": pipe_runs, "formats": format_runs,
                "floor": floor_runs}
    finally:
        for s in reversed(servers):
            s.stop()


def median(runs, field):
    """Median of one field of (wall seconds, peak bytes, cpu seconds) runs."""
    return statistics.median(run[field] for run in runs)


def report(results, empty, pxs, runs, mode):
    print(f"listing benchmark: median of {runs} runs each, served by {mode}")
    print("time in ms, memory in MB (10^6 bytes); pipe = curl | xmllint --stream; peaks of the pipe add both")
    for k, px in enumerate(pxs):
        label = f"px{k + 1}" if len(pxs) > 1 else "px"
        print(f"{label} = {px}; its peak for an empty list (libraries and start-up): "
              f"{median(empty['px'][k], 1) / 1e6:.1f} MB")
    print()
    header = ("servers", "document", "px", "px wall", "pipe wall", "px/pipe wall", "px cpu", "pipe cpu",
              "px peak", "px peak/doc", "(px peak - empty)/doc", "pipe peak", "px wall per server")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---:" for _ in header) + "|")
    for r in results:
        pipe_wall = median(r["pipe"], 0)
        for k, px_runs in enumerate(r["px"]):
            px_wall, px_peak = median(px_runs, 0), median(px_runs, 1)
            over_empty = px_peak - median(empty["px"][k], 1)
            cells = [f"{r['size']:,}", f"{r['bytes'] / 1e6:.1f}", f"px{k + 1 if len(pxs) > 1 else ''}",
                     f"{px_wall * 1e3:.0f}", f"{pipe_wall * 1e3:.0f}", f"{px_wall / pipe_wall:.2f}",
                     f"{median(px_runs, 2) * 1e3:.0f}", f"{median(r['pipe'], 2) * 1e3:.0f}",
                     f"{px_peak / 1e6:.1f}", f"{px_peak / r['bytes']:.2f}", f"{over_empty / r['bytes']:.2f}",
                     f"{median(r['pipe'], 1) / 1e6:.1f}",
                     f"{px_wall / r['size'] * 1e6:.1f} us"]
            print("| " + " | ".join(cells) + " |")
    print("\nwall times of all runs (ms, sorted):")
    for r in results:
        for k, px_runs in enumerate(r["px"]):
            walls = " ".join(f"{run[0] * 1e3:.0f}" for run in sorted(px_runs))
            print(f"  {r['size']:>7,}  px{k + 1 if len(pxs) > 1 else ''}: {walls}")
        walls = " ".join(f"{run[0] * 1e3:.0f}" for run in sorted(r["pipe"]))
        print(f"  {r['size']:>7,}  pipe: {walls}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="build folder holding px and px-sandbox")
    parser.add_argument("--px", action="append",
                        help="a px to measure (default: the one in the build folder); given twice or more, "
                             "the builds are measured in turn in the same run and must print the same table")
    parser.add_argument("--sizes", default="1000,10000,100000", help="comma-separated server counts")
    parser.add_argument("--runs", type=int, default=5, help="repetitions per size and client")
    parser.add_argument("--sandbox", action="store_true", help="serve from px-sandbox instead of a static server")
    args = parser.parse_args()

    build = pathlib.Path(args.build)
    pxs = [pathlib.Path(p) for p in args.px] if args.px else [build / "px"]
    sandbox_binary = build / "px-sandbox"
    for path in [*pxs, sandbox_binary]:
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} not found: build it first")
    for tool in (TIME, "curl", "xmllint"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed")

    sizes = [int(s) for s in args.sizes.split(",")]
    with tempfile.TemporaryDirectory(prefix="px-listing-bench-") as tmp:
        results = [measure(size, args, pxs, sandbox_binary, pathlib.Path(tmp)) for size in sizes]
        empty = measure(0, args, pxs, sandbox_binary, pathlib.Path(tmp))
    report(results, empty, pxs, args.runs, "px-sandbox" if args.sandbox else "a static loopback server")


if __name__ == "__main__":
    main()
