#!/usr/bin/env python3
"""Delivery of the analytics outbox to a real ClickHouse (scripts/analytics-server).

    delivery_test.py NESTWORK collector            20 levels of the automatic player against the
                                                   store: it holds exactly the outbox's reports
    delivery_test.py NESTWORK kill [--kills N]     N kills (SIGKILL at random moments) while it
                                                   delivers, then one clean run: every report once
    delivery_test.py NESTWORK report               scripts/analytics-report over a made-up
                                                   population: the level many lose is marked
    delivery_test.py NESTWORK outage               the collector is down for the first part of a
                                                   run: the game plays on, the outbox grows, and
                                                   everything arrives once it is back

Exits 77 (ctest's SKIPPED) when clickhouse-server is not installed. Each run uses a fresh
temporary folder (server, data folder) and free ports; the server is stopped at the end.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "scripts", "analytics-server")
SKIPPED = 77


class Store:
    def __init__(self, folder):
        self.folder = folder
        out = subprocess.run([sys.executable, SERVER, folder], capture_output=True, text=True)
        if out.returncode == 3:
            print("SKIPPED: " + out.stderr.strip())
            sys.exit(SKIPPED)
        if out.returncode != 0:
            raise SystemExit("analytics-server failed: " + out.stderr)
        self.url = out.stdout.strip()
        with open(os.path.join(folder, "query_url")) as f:
            self.base = f.read().strip()

    def query(self, sql):
        request = urllib.request.Request(self.base, data=sql.encode(), method="POST")
        with urllib.request.urlopen(request, timeout=30) as response:
            return response.read().decode()

    def rows(self, sql):
        text = self.query(sql + " FORMAT JSONEachRow")
        return [json.loads(line) for line in text.splitlines() if line]

    def stop(self):
        subprocess.run([sys.executable, SERVER, "--stop", self.folder], capture_output=True)


def outbox_facts(data):
    """(last seq ever handed out, seqs still in the outbox, install id) of a data folder."""
    # Read-only, so a folder the game has not written yet is not given an empty file.
    db = sqlite3.connect("file:" + os.path.join(data, "analytics.sqlite") + "?mode=ro", uri=True)
    try:
        last = db.execute("SELECT seq FROM sqlite_sequence WHERE name = 'outbox'").fetchone()
        left = [r[0] for r in db.execute("SELECT seq FROM outbox ORDER BY seq")]
        install = db.execute("SELECT value FROM outbox_meta WHERE key = 'install_id'").fetchone()
        return (last[0] if last else 0), left, (install[0] if install else "")
    finally:
        db.close()


def check_exactly_once(store, data, problems, label):
    """The store's folded copy holds every seq the outbox ever handed out that left it, once."""
    last, left, install = outbox_facts(data)
    rows = store.rows("SELECT install, count() AS n, uniqExact(seq) AS distinct_seqs, min(seq) AS lo, "
                      "max(seq) AS hi FROM nestwork.events FINAL GROUP BY install")
    raw = store.rows("SELECT count() AS n FROM nestwork.events")[0]["n"]
    if len(rows) != 1 or rows[0]["install"] != install:
        problems.append(f"{label}: the store's installs {[r['install'] for r in rows]} are not the outbox's {install}")
        return
    r = rows[0]
    n, distinct, lo, hi = int(r["n"]), int(r["distinct_seqs"]), int(r["lo"]), int(r["hi"])
    sent = last - len(left)
    print(f"{label}: outbox made {last} reports ({len(left)} still in it); the store holds {n} after FINAL "
          f"({raw} rows before folding), seq {lo}..{hi}, {distinct} distinct")
    if left and left != list(range(last - len(left) + 1, last + 1)):
        problems.append(f"{label}: the reports left in the outbox are not the newest: {left[:10]}...")
    if n != distinct:
        problems.append(f"{label}: {n - distinct} duplicates after FINAL")
    if distinct != sent or lo != 1 or hi != sent:
        problems.append(f"{label}: the store holds seqs {lo}..{hi} ({distinct}), the outbox sent 1..{sent}")


def run_game(app, data, url, levels, extra=()):
    args = [app, "--headless", "--autoplay", "--levels", str(levels), "--data-dir", data, "--analytics-url", url]
    return subprocess.run(args + list(extra), capture_output=True, text=True, timeout=300)


def collector(app, work, problems):
    store = Store(os.path.join(work, "store"))
    try:
        data = os.path.join(work, "data")
        out = run_game(app, data, store.url, 20)
        if out.returncode != 0:
            problems.append(f"the automatic player failed ({out.returncode}): {out.stderr[-2000:]}")
            return
        print(out.stdout.strip().splitlines()[-1])
        check_exactly_once(store, data, problems, "20 levels")
        counts = {r["name"]: int(r["n"]) for r in
                  store.rows("SELECT name, count() AS n FROM nestwork.events FINAL GROUP BY name")}
        for name in ("level_started", "level_completed", "yard_moves", "VEHICLE_TO_HOUSE"):
            if counts.get(name) != 20:
                problems.append(f"the store holds {counts.get(name)} '{name}' reports, not 20")
        levels = [int(r["level"]) for r in store.rows("SELECT level FROM nestwork.level_completed ORDER BY seq")]
        if levels != list(range(1, 21)):
            problems.append(f"levels completed in the store: {levels}")
        _, left, _ = outbox_facts(data)
        if left:
            problems.append(f"{len(left)} reports were not delivered by the end of the run")
    finally:
        store.stop()


def kill(app, work, problems, kills, seed):
    rng = random.Random(seed)
    store = Store(os.path.join(work, "store"))
    try:
        data = os.path.join(work, "data")
        start = time.time()
        for i in range(kills):
            process = subprocess.Popen([app, "--headless", "--autoplay", "--levels", "50", "--data-dir", data,
                                        "--analytics-url", store.url],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, 0.6))
            process.send_signal(signal.SIGKILL)
            process.wait()
        killed = time.time() - start
        out = run_game(app, data, store.url, 1)
        if out.returncode != 0:
            problems.append(f"the clean run after the kills failed ({out.returncode}): {out.stderr[-2000:]}")
        print(f"{kills} kills in {killed:.1f} s")
        check_exactly_once(store, data, problems, f"after {kills} kills and a clean run")
        _, left, _ = outbox_facts(data)
        if left:
            problems.append(f"{len(left)} reports were not delivered by the clean run")
    finally:
        store.stop()


class Gate:
    """A TCP forwarder in front of the store that can be shut: while shut, connections are refused."""

    def __init__(self, target_port):
        self.target = target_port
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        self.listener = None
        self.lock = threading.Lock()
        self.accepted = 0

    def open(self):
        with self.lock:
            s = socket.socket()
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            s.bind(("127.0.0.1", self.port))
            s.listen(16)
            self.listener = s
        threading.Thread(target=self._serve, args=(s,), daemon=True).start()

    def shut(self):
        with self.lock:
            if self.listener:
                self.listener.close()
                self.listener = None

    def _serve(self, listener):
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            self.accepted += 1
            upstream = socket.create_connection(("127.0.0.1", self.target))
            for a, b in ((client, upstream), (upstream, client)):
                threading.Thread(target=self._pipe, args=(a, b), daemon=True).start()

    @staticmethod
    def _pipe(a, b):
        try:
            while True:
                data = a.recv(65536)
                if not data:
                    break
                b.sendall(data)
        except OSError:
            pass
        finally:
            for s in (a, b):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def outage(app, work, problems):
    store = Store(os.path.join(work, "store"))
    try:
        store_port = int(re.search(r":(\d+)/", store.url).group(1))
        gate = Gate(store_port)
        url = store.url.replace(f":{store_port}/", f":{gate.port}/")
        # The same 20 levels without any collector: the speed to compare with.
        alone = run_game(app, os.path.join(work, "alone"), "http://127.0.0.1:9/", 20)
        data = os.path.join(work, "data")
        process = subprocess.Popen([app, "--headless", "--autoplay", "--levels", "20", "--data-dir", data,
                                    "--analytics-url", url], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        # Down while the first levels are played (until the outbox holds 20 reports, whatever the
        # machine's speed); the outbox meanwhile grows.
        most = 0
        deadline = time.time() + 60
        while time.time() < deadline and most < 20 and process.poll() is None:
            try:
                most = max(most, len(outbox_facts(data)[1]))
            except (sqlite3.Error, TypeError):
                pass
            time.sleep(0.01)
        gate.open()
        stdout, stderr = process.communicate(timeout=300)
        if process.returncode != 0:
            problems.append(f"the automatic player failed ({process.returncode}): {stderr[-2000:]}")
        speed = [line for line in stdout.splitlines() if line.startswith("speed:")]
        alone_speed = [line for line in alone.stdout.splitlines() if line.startswith("speed:")]
        print(f"collector down for the first {most} reports: {speed[-1] if speed else '?'}; "
              f"no collector at all: {alone_speed[-1] if alone_speed else '?'}")
        print(f"the outbox held up to {most} reports while the collector was down")
        if most < 20:
            problems.append(f"the outbox grew to {most} reports only while the collector was down")
        if "cannot be delivered" not in stderr:
            problems.append("no message said the reports could not be delivered")
        check_exactly_once(store, data, problems, "after the outage")
        _, left, _ = outbox_facts(data)
        if left:
            problems.append(f"{len(left)} reports did not arrive after the collector came back")
        gate.shut()
    finally:
        store.stop()


def report(app, work, problems):
    """The report of a made-up population: ten players, six of whom lose level 3 and stop there."""
    store = Store(os.path.join(work, "store"))
    try:
        lines = []
        for p in range(10):
            install = f"{p:032x}"
            seq, t = 0, 1767500000.0

            def add(name, level, **params):
                nonlocal seq, t
                seq += 1
                t += 30.0
                kind = name if name.startswith("level_") else "custom"
                lines.append(json.dumps({"install": install, "seq": seq, "kind": kind, "name": name, "level": level,
                                         "param_keys": sorted(params), "param_values": [str(params[k]) for k in
                                                                                        sorted(params)],
                                         "version": "test", "time": t}))

            for level in (1, 2, 3, 4):
                add("level_started", level)
                add("yard_moves", level, swipes=level + 2, stumbles=1 if level == 3 else 0)
                if level == 3 and p >= 4:
                    add("level_failed", level)
                    break
                add("level_completed", level)
            if p < 3:
                add("head_is_bought", 2, key="dog_starry")
                add("rewarded_watched", 2)
        body = ("\n".join(lines) + "\n").encode()
        for _ in range(2):  # sent twice, as after a lost answer: the report folds the copies
            urllib.request.urlopen(urllib.request.Request(store.url, data=body, method="POST"), timeout=30).read()
        html_file = os.path.join(work, "funnel.html")
        out = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "analytics-report"), store.url,
                              "--output", html_file], capture_output=True, text=True)
        print(out.stdout)
        if out.returncode != 0:
            problems.append(f"analytics-report failed: {out.stderr}")
            return
        rows = {int(line.split()[0]): line for line in out.stdout.splitlines() if re.match(r"\s*\d+\s", line)}
        expect = {1: "10        10  100%", 2: "10        10  100%", 3: "10         4   40%", 4: " 4         4  100%"}
        for level, text in expect.items():
            if text not in rows.get(level, ""):
                problems.append(f"level {level}'s row is '{rows.get(level)}', expected '{text}'")
        flagged = [level for level, line in rows.items() if "many players lost" in line]
        if flagged != [3]:
            problems.append(f"the levels marked as losing many players are {flagged}, not [3]")
        if "dog_starry                   3" not in out.stdout or "rewarded adverts watched: 3 by 3" not in out.stdout:
            problems.append("purchases or rewarded adverts miscounted")
        page = open(html_file, encoding="utf-8").read()
        if page.count("<svg") != 6 or '<tr class="lost"><td>3</td>' not in page or "<script" in page or \
                "src=" in page:
            problems.append("the page lacks its six plots or its marked row, or is not self-contained")
    finally:
        store.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("case", choices=["collector", "kill", "outage", "report"])
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if not (shutil.which("clickhouse-server") or shutil.which("clickhouse")):
        print("SKIPPED: clickhouse-server is not installed (scripts/setup installs it)")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="nestwork_delivery_")
    problems = []
    try:
        if args.case == "collector":
            collector(args.app, work, problems)
        elif args.case == "kill":
            kill(args.app, work, problems, args.kills, args.seed)
        elif args.case == "report":
            report(args.app, work, problems)
        else:
            outage(args.app, work, problems)
    finally:
        if args.keep:
            print(f"kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
