#!/usr/bin/env python3
"""Start-up and the device-owner record, with the real program on a private
X server: a record that cannot be trusted ends the start with the failure
dialog and exit code 1 before any splash window; a store that already holds
an account is bound to it at start; a key file that cannot be used (a byte
flipped, cut short, missing, readable by others, a link) never stops the start:
the program reaches its main window and names the record it set aside.

usage: startup_owner_smoke.py <program> <folder holding xwindows.py>
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

program, helpers = sys.argv[1], sys.argv[2]
sys.path.insert(0, helpers)
from xwindows import MAIN, SPLASH, start_x, visible, wait_for  # noqa: E402

FAILURE = "QUORIN KVT — Unable to start"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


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
        check("The saved device owner lacks this user account's protection." in app.stderr.read(),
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
        app.stderr.read()

        def flip_byte(key):
            with open(key, "r+b") as f:
                first = f.read(1)
                f.seek(0)
                f.write(bytes([first[0] ^ 1]))

        def make_link(key):
            os.rename(key, key + ".elsewhere")
            os.symlink(key + ".elsewhere", key)

        key_states = [
            ("flipped byte", flip_byte, True),
            ("cut to 31 bytes", lambda key: os.truncate(key, 31), True),
            ("missing", os.remove, True),
            ("mode 644", lambda key: os.chmod(key, 0o644), False),
            ("a link", make_link, True),
        ]
        for label, change, set_aside in key_states:
            xdg = os.path.join(root, "xdg-" + label.replace(" ", "-"))
            shutil.copytree(os.path.join(root, "xdg2"), xdg, symlinks=True)
            maker = os.path.join(xdg, "Quorin", "KVT")
            change(os.path.join(maker, "data-protection.key"))
            env = dict(base, QUORIN_DATA_DIR=data, XDG_DATA_HOME=xdg)
            app = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
            # The main window shows the sign-in screen once start-up has passed the owner's record.
            reached = wait_for(lambda: visible(env, MAIN) or visible(env, FAILURE), 60)
            check(reached and not visible(env, FAILURE), f"key {label}: the start did not reach the main window")
            stop(app)
            said = app.stderr.read()
            aside = [name for name in os.listdir(maker) if name.startswith("device-owner.bin.set-aside-")]
            if set_aside:
                check(len(aside) == 1, f"key {label}: the record was not set aside ({aside})")
                check(bool(aside) and os.path.join(maker, aside[0]) in said,
                      f"key {label}: standard error did not name the set-aside record: {said!r}")
                check(os.path.isfile(os.path.join(maker, "device-owner.bin")),
                      f"key {label}: the owner was not bound again")
            else:
                check(not aside, f"key {label}: a record was set aside although the key could be used")
            key_mode = os.lstat(os.path.join(maker, "data-protection.key")).st_mode
            check(key_mode & 0o777 == 0o600 and not os.path.islink(os.path.join(maker, "data-protection.key")),
                  f"key {label}: the key file is not this user's alone ({oct(key_mode)})")
finally:
    server.terminate()
    server.wait()

print("startup owner smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
