#!/usr/bin/env python3
"""Login benchmark: `px login` on a link with a fixed delay, against curl making the same two
requests in one invocation, over plain HTTP and over TLS.

px-sandbox serves on loopback. In front of it sits a relay that holds every piece of data for
--delay-ms (default 20) before passing it on, in each direction, and that lets the first bytes of
a new connection through only one round trip after the connection was accepted (what a TCP
handshake costs on such a link). For TLS a terminator with a certificate made for the run
(openssl) sits between the relay and the sandbox, so the TLS handshake crosses the delayed link
too; px trusts the certificate through SSL_CERT_FILE, curl through --cacert.

  (a) px login --url URL --username U --password P      (a throw-away HOME)
  (b) curl POST URL/ws/user/create/token --next GET URL/ws/group/list
      (the headers and bodies px sends; curl keeps its connection between the two)

Runs are taken in pairs (px, curl, px, curl, ...) and the medians compared; the relay also counts
the connections each side opens for one login.

  bench/login_bench.py [--build DIR] [--px PX] [--runs 30] [--delay-ms 20]
"""

import argparse
import json
import os
import pathlib
import queue
import select
import socket
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
import listing_bench  # noqa: E402  (px-sandbox, its user and password)

CHUNK = 65536


def close_quietly(*sockets):
    for s in sockets:
        try:
            s.close()
        except OSError:
            pass


class Listener:
    """A loopback listening socket whose connections `handle` serves, each on its own thread."""

    def __init__(self, handle):
        self.socket = socket.create_server(("127.0.0.1", 0))
        self.port = self.socket.getsockname()[1]
        self.handle = handle
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return  # closed
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self.handle, args=(connection, time.monotonic()), daemon=True).start()

    def close(self):
        close_quietly(self.socket)


def connect(port):
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


class DelayRelay:
    """Passes each connection on to `target_port`, every piece of data `delay` seconds late in
    each direction; the client's first bytes leave no earlier than one round trip (2 x delay)
    after the connection was accepted. Counts the connections."""

    def __init__(self, target_port, delay):
        self.target_port = target_port
        self.delay = delay
        self.connections = 0
        self.lock = threading.Lock()
        self.listener = Listener(self.serve)
        self.port = self.listener.port

    def serve(self, client, accepted):
        with self.lock:
            self.connections += 1
        upstream = connect(self.target_port)
        done = [threading.Event(), threading.Event()]
        self.pump(client, upstream, accepted + 2 * self.delay, done[0])
        self.pump(upstream, client, accepted, done[1])
        for event in done:
            event.wait()
        close_quietly(client, upstream)

    def pump(self, source, sink, not_before, done):
        pieces = queue.Queue()

        def read():
            while True:
                try:
                    data = source.recv(CHUNK)
                except OSError:
                    data = b""
                pieces.put((max(time.monotonic(), not_before) + self.delay, data))
                if not data:
                    return

        def write():
            while True:
                due, data = pieces.get()
                wait = due - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                try:
                    if not data:
                        sink.shutdown(socket.SHUT_WR)
                        break
                    sink.sendall(data)
                except OSError:
                    break
            done.set()

        threading.Thread(target=read, daemon=True).start()
        threading.Thread(target=write, daemon=True).start()

    def close(self):
        self.listener.close()


class TlsTerminator:
    """Takes TLS connections (HTTP/1.1 only, as the sandbox speaks) and passes what they carry
    to `target_port` in clear."""

    def __init__(self, cert, key, target_port):
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)
        self.context.set_alpn_protocols(["http/1.1"])
        self.target_port = target_port
        self.listener = Listener(self.serve)
        self.port = self.listener.port

    def serve(self, connection, _accepted):
        try:
            tls = self.context.wrap_socket(connection, server_side=True)
        except (OSError, ssl.SSLError):
            close_quietly(connection)
            return
        upstream = connect(self.target_port)
        # One thread reads both sides: an SSL socket is not to be used from two threads.
        try:
            while True:
                ready = [tls] if tls.pending() else select.select([tls, upstream], [], [])[0]
                if tls in ready:
                    data = tls.recv(CHUNK)
                    if not data:
                        break
                    upstream.sendall(data)
                if upstream in ready:
                    data = upstream.recv(CHUNK)
                    if not data:
                        break
                    tls.sendall(data)
        except (OSError, ssl.SSLError):
            pass
        close_quietly(tls, upstream)

    def close(self):
        self.listener.close()


def make_certificate(directory):
    cert, key = directory / "cert.pem", directory / "key.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", str(key), "-out", str(cert), "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    return cert, key


def wall(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return elapsed


def commands(px, base_url, token, cert):
    """px login and the curl command making the same two requests."""
    px_command = [str(px), "login", "--url", base_url, "--username", listing_bench.USERNAME,
                  "--password", listing_bench.PASSWORD]
    service = base_url + "/ws/"
    # What px sends (its --debug trace): the client record as the token request's body, with
    # "token" standing in as the token, then the check with the new token and a body of null.
    scheme, rest = base_url.split("://")
    host, path = rest.split("/", 1)
    record = json.dumps({"url": {"Scheme": scheme, "Opaque": "", "User": None, "Host": host, "Path": "/" + path,
                                 "RawPath": "", "ForceQuery": False, "RawQuery": "", "Fragment": "",
                                 "RawFragment": ""},
                         "token": "token", "param1": listing_bench.USERNAME, "param2": listing_bench.PASSWORD},
                        separators=(",", ":"))
    trust = ["--cacert", str(cert)] if cert else []
    common = ["-s", "-f", "-o", "/dev/null", "--compressed", "-A", "px/bench"] + trust
    curl_command = (["curl"] + common + ["-X", "POST", "-H", "Content-Type: text/plain", "-H", "Authorization: token",
                                         "--data-binary", record, service + "user/create/token", "--next"] +
                    common + ["-X", "GET", "-H", "Content-Type: text/xml", "-H", f"Authorization: {token}",
                              "--data-binary", "null", service + "group/list"])
    return px_command, curl_command


def measure(px, sandbox_binary, runs, delay, workdir):
    """{scheme: {"px": median s, "curl": median s, "px connections": n, "curl connections": n}}."""
    results = {}
    sandbox = listing_bench.Sandbox(sandbox_binary, ROOT / "sandbox" / "fixture.json", workdir)
    sandbox_port = int(sandbox.url.split(":")[2].split("/")[0])
    base_path = "/" + sandbox.url.split("/", 3)[3]
    cert, key = make_certificate(workdir)
    tls = TlsTerminator(str(cert), str(key), sandbox_port)
    try:
        for scheme, target, trust in (("http", sandbox_port, None), ("https", tls.port, cert)):
            relay = DelayRelay(target, delay)
            base_url = f"{scheme}://127.0.0.1:{relay.port}{base_path}"
            home = workdir / f"home-{scheme}"
            home.mkdir()
            env = dict(os.environ, HOME=str(home))
            env.pop("SSL_CERT_DIR", None)
            if trust:
                env["SSL_CERT_FILE"] = str(trust)
            else:
                env.pop("SSL_CERT_FILE", None)
            px_command, _ = commands(px, base_url, "", trust)
            wall(px_command, env)
            token = json.loads((home / ".plexaro").read_text())["token"]
            px_command, curl_command = commands(px, base_url, token, trust)
            counts = {}
            for name, command in (("px", px_command), ("curl", curl_command)):
                before = relay.connections
                wall(command, env)
                counts[name] = relay.connections - before
            times = {"px": [], "curl": []}
            for _ in range(runs):
                times["px"].append(wall(px_command, env))
                times["curl"].append(wall(curl_command, env))
            results[scheme] = {"px": statistics.median(times["px"]), "curl": statistics.median(times["curl"]),
                               "px connections": counts["px"], "curl connections": counts["curl"]}
            relay.close()
    finally:
        tls.close()
        sandbox.stop()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="build folder with px and px-sandbox")
    parser.add_argument("--px", help="the px binary to measure (default: the one in the build folder)")
    parser.add_argument("--runs", type=int, default=30, help="pairs of runs per scheme")
    parser.add_argument("--delay-ms", type=float, default=20, help="delay each way")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    px = pathlib.Path(args.px).resolve() if args.px else build / "px"
    with tempfile.TemporaryDirectory(prefix="px-bench-login-") as tmp:
        results = measure(px, build / "px-sandbox", args.runs, args.delay_ms / 1e3, pathlib.Path(tmp))
    print(f"px login against curl, {args.delay_ms:g} ms each way, median of {args.runs} pairs")
    print("| scheme | px | curl | ratio | connections px / curl |")
    print("|---|---:|---:|---:|---|")
    for scheme, r in results.items():
        print(f"| {scheme} | {r['px'] * 1e3:.1f} ms | {r['curl'] * 1e3:.1f} ms | {r['px'] / r['curl']:.2f} | "
              f"{r['px connections']} / {r['curl connections']} |")


if __name__ == "__main__":
    main()
