#!/usr/bin/env python3
"""Start-up and the device-owner record, with the real program on a private
X server: a record that cannot be trusted ends the start with the failure
dialog and exit code 1 before any splash window; a store that already holds
an account is bound to it at start.

usage: startup_owner_smoke.py <program> <folder holding xwindows.py>
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

program, helpers = sys.argv[1], sys.argv[2]
sys.path.insert(0, helpers)
from xwindows import SPLASH, start_x, visible  # noqa: E402

FAILURE = "QUORIN KVT — Unable to start"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()


server, display = start_x()
try:
    base = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1")
    with tempfile.TemporaryDirectory() as root:
        # A record without the protection tag.
        env = dict(base, QUORIN_DATA_DIR=os.path.join(root, "data1"), XDG_DATA_HOME=os.path.join(root, "xdg1"))
        maker = os.path.join(root, "xdg1", "Quorin", "KVT")
        os.makedirs(maker)
        with open(os.path.join(maker, "device-owner.bin"), "wb") as record:
            record.write(b'{"installation_id":"x","email":"owner@example.org"}')
        app = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
        check(wait_for(lambda: visible(env, FAILURE), 30), "no start-up failure dialog for a damaged record")
        check(not visible(env, SPLASH), "a splash window opened although the record is damaged")
        dialog = visible(env, FAILURE)
        if dialog:
            subprocess.run(["xdotool", "windowfocus", "--sync", dialog[0]], env=env)
            subprocess.run(["xdotool", "key", "Return"], env=env)
        try:
            code = app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        stop(app)
        check(code == 1, f"a damaged record ended the start with {code}, not 1")
        check("The saved device owner lacks Windows protection." in app.stderr.read(),
              "standard error did not carry the record's message")

        # A store holding an account but no record: the account becomes the owner.
        data = os.path.join(root, "data2")
        os.makedirs(data)
        with sqlite3.connect(os.path.join(data, "quorin.sqlite")) as db:
            db.execute("CREATE TABLE businesses(id TEXT PRIMARY KEY,email TEXT UNIQUE,name TEXT,salt TEXT,"
                       "hash TEXT,state TEXT,failed INTEGER DEFAULT 0,locked INTEGER DEFAULT 0)")
            db.execute("INSERT INTO businesses(id,email,name,salt,hash,state) VALUES("
                       "'5b0c2f7e-9a41-4d7c-8e2a-1f3b6c9d0e11','Earlier@Example.org','Owner','','','{}')")
        env = dict(base, QUORIN_DATA_DIR=data, XDG_DATA_HOME=os.path.join(root, "xdg2"))
        record = os.path.join(root, "xdg2", "Quorin", "KVT", "device-owner.bin")
        app = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
        check(wait_for(lambda: visible(env, SPLASH), 30), "no splash window for a store with an account")
        check(wait_for(lambda: os.path.isfile(record), 30), "the store's account was not bound as the device owner")
        check(os.stat(record).st_mode & 0o777 == 0o600 if os.path.isfile(record) else False,
              "the device-owner record is readable by others")
        stop(app)
finally:
    server.terminate()
    server.wait()

print("startup owner smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
