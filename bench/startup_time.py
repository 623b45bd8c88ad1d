#!/usr/bin/env python3
"""Time from process start to the splash and to the main window shown, as
ratios to the 650 ms splash hand-over that start-up waits by design, and the
memory of the program at its sign-in screen (PSS of the program and its web
processes).

usage: startup_time.py <program> [runs]
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "desktop", "tests", "main"))
from xwindows import MAIN, SPLASH, MapWatch, start_x  # noqa: E402

HAND_OVER_SECONDS = 0.650
SETTLE_SECONDS = 2.0
program = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def process_tree(root):
    children = {}
    for line in subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True).stdout.splitlines():
        pid, parent = map(int, line.split())
        children.setdefault(parent, []).append(pid)
    tree = [root]
    for pid in tree:
        tree.extend(children.get(pid, []))
    return tree


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            return next(int(line.split()[1]) for line in rollup if line.startswith("Pss:"))
    except (OSError, StopIteration):
        return 0


def end_process_group(app):
    """Kills the program and its web processes, and waits until they are gone,
    so that none of them slows the next run."""
    os.killpg(app.pid, signal.SIGKILL)
    app.wait()
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            os.killpg(app.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.05)


server, display = start_x()
windows = MapWatch(display)
splash_times, main_times, memory = [], [], []
try:
    for _ in range(runs):
        with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as data:
            env = dict(os.environ, DISPLAY=display, QUORIN_DATA_DIR=data, WEBKIT_DISABLE_COMPOSITING_MODE="1")
            started = time.monotonic()
            app = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL, start_new_session=True)
            mapped = windows.wait_for([SPLASH, MAIN], started + 60)
            main_times.append(mapped.get(MAIN, time.monotonic()) - started)
            splash_times.append(mapped.get(SPLASH, started + main_times[-1]) - started)
            time.sleep(SETTLE_SECONDS)
            memory.append(sum(pss_kib(pid) for pid in process_tree(app.pid)) / 1024)
            end_process_group(app)
finally:
    server.terminate()
    server.wait()


def report(name, seconds):
    median = statistics.median(seconds)
    print(f"start-up to {name}: median {median * 1000:.0f} ms over {runs} runs "
          f"(min {min(seconds) * 1000:.0f}, max {max(seconds) * 1000:.0f}); "
          f"ratio to the 650 ms hand-over: {median / HAND_OVER_SECONDS:.2f}x")


report("splash window", splash_times)
report("main window", main_times)
print(f"memory at the sign-in screen (PSS, all processes): median {statistics.median(memory):.0f} MB "
      f"(min {min(memory):.0f}, max {max(memory):.0f})")
