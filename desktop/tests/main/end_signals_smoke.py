#!/usr/bin/env python3
"""The real program on a private X server, ended by each signal a desktop, a
terminal or the system sends to end a program (SIGTERM, SIGINT, SIGHUP): it
ends through its own end with exit status 0. At its start it has removed the
update package an earlier run was cut off from, and kept one still written.

usage: end_signals_smoke.py <program> <folder holding xwindows.py>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

program, helpers = sys.argv[1], sys.argv[2]
sys.path.insert(0, helpers)
from xwindows import MAIN, SPLASH, exit_code, start_x, visible, wait_for  # noqa: E402

# How long a start or an end may take on a busy machine.
WAIT_SECONDS = 60
# A package folder not written for an hour is one the program's start removes.
LONG_AGO = time.time() - 2 * 3600
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def package(temporary, name, written):
    folder = os.path.join(temporary, name)
    os.makedirs(folder)
    installer = os.path.join(folder, "quorin-kvt-installer")
    with open(installer, "wb") as f:
        f.write(b"MZ")
    os.utime(installer, (written, written))
    os.utime(folder, (LONG_AGO, LONG_AGO))
    return folder


server, display = start_x()
try:
    with tempfile.TemporaryDirectory() as root:
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            name = signal.Signals(number).name
            temporary = os.path.join(root, name, "tmp")
            os.makedirs(temporary)
            ended = package(temporary, "quorin-kvt-update-Ended1", LONG_AGO)
            written = package(temporary, "quorin-kvt-update-Under1", time.time())
            env = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1", TMPDIR=temporary,
                       QUORIN_DATA_DIR=os.path.join(root, name, "data"), XDG_DATA_HOME=os.path.join(root, name, "xdg"))
            app = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
            shown = wait_for(lambda: visible(env, MAIN) or visible(env, SPLASH), WAIT_SECONDS)
            check(shown, f"{name}: no window of the program showed")
            check(wait_for(lambda: not os.path.exists(ended), WAIT_SECONDS), f"{name}: the package of a run cut off was left")
            check(os.path.isdir(written), f"{name}: a package still written was removed")
            app.send_signal(number)
            code = exit_code(app, WAIT_SECONDS)
            said = app.stderr.read()
            check(code == 0, f"{name}: the program ended with {code}, not 0: {said[-2000:]!r}")
finally:
    server.terminate()
    server.wait()

print("end signals smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
