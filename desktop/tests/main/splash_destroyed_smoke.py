#!/usr/bin/env python3
"""The real program on a private X server, its splash window destroyed by
another program (a window manager's kill) the moment it shows, while the
program file has not yet handed it to the program library: the program goes
on to its main window without an X error, and closing that ends it with exit
status 0.

usage: splash_destroyed_smoke.py <program> <x_close_window> <folder holding xwindows.py>
"""
import os
import subprocess
import sys
import tempfile
import time

program, close_tool, helpers = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, helpers)
from xwindows import MAIN, SPLASH, MapWatch, exit_code, start_x, visible, wait_for  # noqa: E402

# The destroy races the requests the program makes about the window; each
# round is one more try of that race.
ROUNDS = 3
# Bounds of waits for a condition, far past what a busy machine takes.
START_SECONDS = 180
END_SECONDS = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


server, display = start_x()
try:
    with tempfile.TemporaryDirectory() as root:
        for round_number in range(1, ROUNDS + 1):
            folder = os.path.join(root, str(round_number))
            env = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1", HOME=folder,
                       QUORIN_DATA_DIR=os.path.join(folder, "data"), XDG_DATA_HOME=os.path.join(folder, "xdg"))
            said_file = os.path.join(root, f"{round_number}.err")
            windows = MapWatch(display)
            try:
                with open(said_file, "w") as said:
                    app = subprocess.Popen([program], env=env, stderr=said)
                mapped = windows.wait_for([SPLASH], time.monotonic() + START_SECONDS,
                                          on_map=lambda _, window: windows.destroy(window))
            finally:
                windows.close()
            check(SPLASH in mapped, f"round {round_number}: the splash window never showed")
            main = []

            def main_window_or_end():
                main[:] = visible(env, MAIN)
                return bool(main) or app.poll() is not None

            wait_for(main_window_or_end, START_SECONDS)
            check(bool(main), f"round {round_number}: the main window never showed")
            if main:
                subprocess.run([close_tool, main[0]], env=env, check=True)
            code = exit_code(app, END_SECONDS)
            with open(said_file) as said:
                text = said.read()
            check("X Window System error" not in text, f"round {round_number}: an X error ended the program: {text[-2000:]!r}")
            check(code == 0, f"round {round_number}: the program ended with {code}, not 0: {text[-2000:]!r}")
finally:
    server.terminate()
    server.wait()

print("splash destroyed smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
