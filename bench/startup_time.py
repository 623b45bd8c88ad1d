#!/usr/bin/env python3
"""Time from process start to the main window shown, as a ratio to the 650 ms
splash hand-over that start-up waits by design.

usage: startup_time.py <program> [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "desktop", "tests", "main"))
from xwindows import MAIN, start_x, visible  # noqa: E402

HAND_OVER_SECONDS = 0.650
program = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5

server, display = start_x()
times = []
try:
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, DISPLAY=display, QUORIN_DATA_DIR=data, WEBKIT_DISABLE_COMPOSITING_MODE="1")
            started = time.monotonic()
            app = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
            while not visible(env, MAIN) and time.monotonic() - started < 60:
                time.sleep(0.005)
            times.append(time.monotonic() - started)
            app.kill()
            app.wait()
finally:
    server.terminate()
    server.wait()

median = statistics.median(times)
print(f"start-up to main window: median {median * 1000:.0f} ms over {runs} runs "
      f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f})")
print(f"ratio to the 650 ms hand-over: {median / HAND_OVER_SECONDS:.2f}x")
