#!/usr/bin/env python3
"""Launch, capture and second-start figures of the real program on a private
X server, measured from outside the process.

  bench/app/desktop_bench.py BUILD [--history FILE] [--copies N]

BUILD is the build folder (it holds Stashwell/stashwell). FILE is a history
database to start from (for example a generated one from
build/bench/bench-data/history-1000000.sqlite); it is copied, never changed.
Prints, in milliseconds: the time from the program's start to its launch
line; the latency from another program taking the clipboard (xclip) to the
stored row, while the first prune runs and afterwards; the prune's length;
the peak resident memory; and a second start that shows the palette.
"""
import argparse
import os
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time


def wait_for(condition, seconds, step=0.002):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return None


def log_has(path, text):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return text in f.read()
    except FileNotFoundError:
        return False


class Desktop:
    def __init__(self, work):
        self.work = work
        self.processes = []
        read, write = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                   pass_fds=(write,))
        os.close(write)
        display = os.read(read, 16).decode().strip()
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + display, HOME=os.path.join(work, "home"),
                        XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        os.makedirs(os.path.join(self.env["HOME"], "Downloads"))  # watched, as in a real home
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1",
                              "--print-pid=1", "--address=unix:path=" + self.env["XDG_RUNTIME_DIR"] + "/bus"],
                             capture_output=True, text=True, env=self.env, check=True).stdout.split()
        self.bus_pid = int(bus[1])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.spawn(["openbox", "--sm-disable"], env=self.env)
        wait_for(lambda: b"window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                         capture_output=True, env=self.env).stdout, 30)

    def spawn(self, command, **options):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
        for process in self.processes:
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        os.kill(self.bus_pid, signal.SIGTERM)


def peak_memory_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wakeups_per_second(pid, seconds=20):
    """How often the idle program's threads wake: voluntary context switches
    of all its threads per second."""
    def switches():
        total = 0
        for thread in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{thread}/status") as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches:"):
                            total += int(line.split()[1])
            except FileNotFoundError:
                pass
        return total
    before = switches()
    time.sleep(seconds)
    return (switches() - before) / seconds


def copy_latencies(desktop, database, count, tag, gap=0.2):
    """Latencies of copies made with xclip, from xclip's return (the owner
    change) to the row's appearance in the history."""
    reader = sqlite3.connect("file:" + database + "?mode=ro", uri=True, timeout=30)
    latencies = []
    for i in range(count):
        text = f"bench copy {tag} {i} {time.monotonic_ns()}"
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), env=desktop.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        start = time.monotonic()

        def stored():
            # A new row takes the highest rowid: look at the newest few only,
            # so that the look itself costs nothing next to what it measures.
            try:
                rows = reader.execute("SELECT text FROM item ORDER BY rowid DESC LIMIT 8").fetchall()
                return any(row[0] == text for row in rows)
            except sqlite3.OperationalError:
                return None
        if wait_for(stored, 30, step=0.0005):
            latencies.append((time.monotonic() - start) * 1000)
        time.sleep(gap)
    reader.close()
    return latencies


def describe(values):
    if not values:
        return "none"
    values = sorted(values)
    p90 = values[min(len(values) - 1, int(len(values) * 0.9))]
    return f"median {statistics.median(values):.1f} ms, p90 {p90:.1f} ms, max {values[-1]:.1f} ms ({len(values)} copies)"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--history")
    parser.add_argument("--copies", type=int, default=40)
    arguments = parser.parse_args()
    program = os.path.join(os.path.abspath(arguments.build), "Stashwell", "stashwell")

    work = tempfile.mkdtemp(prefix="stashwell-bench-")
    desktop = Desktop(work)
    try:
        data = os.path.join(desktop.env["HOME"], ".local", "share", "Stashwell")
        os.makedirs(data, mode=0o700)
        database = os.path.join(data, "history.sqlite")
        if arguments.history:
            shutil.copyfile(arguments.history, database)
            os.chmod(database, 0o600)
        log = os.path.join(desktop.env["HOME"], ".local", "state", "Stashwell", "diagnostics.log")

        for run in ("first launch", "later launch"):
            start = time.monotonic()
            first = desktop.spawn([program, "--login-item"], env=desktop.env)
            if not wait_for(lambda: log_has(log, "[app] launched"), 600):
                sys.exit("the program never logged its launch line")
            print(f"{run}: launch line after {(time.monotonic() - start) * 1000:.0f} ms")
            pruned = lambda: log_has(log, "[history] pruned")
            if run == "first launch":
                during = copy_latencies(desktop, database, arguments.copies, "during", gap=0.05)
                print(f"  capture while the first prune runs: {describe(during)}")
                done = wait_for(pruned, 3600, step=0.05)
                print(f"  first prune done after {(time.monotonic() - start):.1f} s" if done else "  prune never ended")
            after = copy_latencies(desktop, database, arguments.copies, run)
            print(f"  capture when idle: {describe(after)}")
            print(f"  wake-ups while idle: {wakeups_per_second(first.pid):.2f} a second")
            print(f"  peak resident memory: {peak_memory_kb(first.pid) / 1024:.0f} MB")
            if run == "later launch":
                shows = []
                for _ in range(10):
                    subprocess.run(["xdotool", "key", "Escape"], env=desktop.env)
                    time.sleep(0.3)
                    start = time.monotonic()
                    subprocess.run([program], env=desktop.env, check=True)
                    handed = (time.monotonic() - start) * 1000
                    visible = lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(first.pid),
                                                      "--name", "^Stashwell$"], capture_output=True,
                                                     env=desktop.env).stdout.strip()
                    if wait_for(visible, 30):
                        shows.append(((time.monotonic() - start) * 1000, handed))
                if shows:
                    print(f"  second start to palette on screen: median "
                          f"{statistics.median(s[0] for s in shows):.0f} ms (the second process ends after a median "
                          f"{statistics.median(s[1] for s in shows):.0f} ms)")
            first.terminate()
            first.wait(60)
            log_text = open(log, encoding="utf-8", errors="replace").read()
            open(log, "w").close()
            if "error:" in log_text:
                print("  errors logged:", [l for l in log_text.splitlines() if "error:" in l][:3])
    finally:
        desktop.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
