#!/usr/bin/env python3
"""Starts the real program on a private X server and watches its windows.

usage: startup_smoke.py <program> <x_close_window> <screenshot folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xwindows import MAIN, SPLASH, geometry, start_x, visible

program, close_tool, shots = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(shots, exist_ok=True)
failures = []
# The splash closes once the main window shows; a busy machine may take a while to get there.
SPLASH_GONE_SECONDS = 20


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def screenshot(env, name):
    path = os.path.join(shots, name)
    subprocess.run(["import", "-window", "root", path], env=env, check=False)
    print("screenshot:", path)


def wait_exit(process, seconds):
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        return None


def expect_start_failure(env, program, message, shot, as_user=()):
    """The program shows the start-up failure dialog alone, with no splash
    window behind it, writes the message to standard error and ends with 1
    once the dialog is dismissed."""
    app = subprocess.Popen([*as_user, program], env=env, stderr=subprocess.PIPE, text=True)
    dialog = []
    deadline = time.monotonic() + 30
    while not dialog and time.monotonic() < deadline:
        dialog = visible(env, "QUORIN KVT — Unable to start")
        time.sleep(0.05)
    check(bool(dialog), f"no start-up failure dialog for: {message}")
    check(not visible(env, SPLASH), f"a splash window stayed up behind the failure: {message}")
    if dialog:
        time.sleep(0.3)
        screenshot(env, shot)
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog[0]], env=env)
        subprocess.run(["xdotool", "key", "Return"], env=env)
    code = wait_exit(app, 20)
    stderr = app.stderr.read()
    check(code == 1, f"a failed start ended with {code}, not 1")
    check(message in stderr, f"standard error did not carry the failure: {stderr!r}")


# The user who is not root that the tests start the program as: nobody when
# they run as root, through setpriv; themselves otherwise.
NOT_ROOT = (["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] if os.geteuid() == 0 else [])


def reachable_program(program, folder):
    """The program, or a copy of it with its library in the folder when the
    user who is not root cannot reach the build's."""
    library = os.path.join(os.path.dirname(program), "libquorin-kvt-program.so")
    if subprocess.run([*NOT_ROOT, "test", "-x", program, "-a", "-r", library]).returncode == 0:
        return program
    for path in (program, library):
        shutil.copy2(path, folder)
    return os.path.join(folder, os.path.basename(program))


def give_to_user(*paths):
    if NOT_ROOT:
        for path in paths:
            os.chown(path, 65534, 65534)


server, display = start_x()
try:
    env = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1")

    # A normal start: splash first, then the main window once its page has loaded.
    with tempfile.TemporaryDirectory() as data:
        env_run = dict(env, QUORIN_DATA_DIR=os.path.join(data, "folder"))
        started = time.monotonic()
        app = subprocess.Popen([program, "--ignored-argument"], env=env_run, stderr=subprocess.PIPE, text=True)
        splash_seen = main_seen = None
        splash_shot = False
        while time.monotonic() - started < 60 and main_seen is None:
            now = time.monotonic() - started
            if splash_seen is None and visible(env, SPLASH):
                splash_seen = now
            if splash_seen is not None and not splash_shot and now - splash_seen > 0.3 and not visible(env, MAIN):
                screenshot(env, "1-splash.png")
                splash_shot = True
            if visible(env, MAIN):
                main_seen = now
            time.sleep(0.02)
        check(splash_seen is not None, "the splash window never appeared")
        check(main_seen is not None, "the main window never appeared")
        if splash_seen is not None and main_seen is not None:
            print(f"splash after {splash_seen * 1000:.0f} ms, main window after {main_seen * 1000:.0f} ms")
            check(main_seen >= 0.65, "the main window appeared before the 650 ms hand-over")
            check(main_seen > splash_seen, "the main window appeared before the splash window")
            [main] = visible(env, MAIN)
            check(geometry(env, main) == (1440, 960), "the main window is not 1440 x 960")
            splash_gone = time.monotonic() + SPLASH_GONE_SECONDS
            while visible(env, SPLASH) and time.monotonic() < splash_gone:
                time.sleep(0.05)
            check(not visible(env, SPLASH), "the splash window stayed open after the main page loaded")
            screenshot(env, "2-main.png")
            helpers = subprocess.run(["ps", "--ppid", str(app.pid), "-o", "comm="], capture_output=True,
                                     text=True).stdout.split()
            check(sorted(helpers) == ["WebKitNetworkPr", "WebKitWebProces"],
                  f"the splash and the main window should share one network and one web process: {helpers}")
            check(os.path.isdir(os.path.join(data, "folder", "webview")), "no web-view data folder in the data folder")
            subprocess.run([close_tool, main], env=env, check=True)
        code = wait_exit(app, 20)
        check(code == 0, f"closing the main window ended the program with {code}, not 0")

    # A data folder that cannot be created: the failure dialog, then exit code 1.
    expect_start_failure(dict(env, QUORIN_DATA_DIR="/proc/quorin-cannot-create/data"), program,
                         "The data folder /proc/quorin-cannot-create/data cannot be written", "3-failure-dialog.png")

    # A data folder on a read-only disk: the same, naming the folder, before
    # anything is shown or opened.
    with tempfile.TemporaryDirectory() as data:
        folder = os.path.join(data, "read-only")
        os.mkdir(folder)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=1m", "tmpfs", folder]).returncode == 0:
            try:
                expect_start_failure(dict(env, QUORIN_DATA_DIR=folder), program,
                                     f"The data folder {folder} cannot be written (Read-only file system).",
                                     "5-read-only-dialog.png")
            finally:
                subprocess.run(["umount", folder], check=False)
        else:
            print("skipped: a read-only disk cannot be mounted here")

    # A store file's name taken by a folder: the same, naming the data folder.
    with tempfile.TemporaryDirectory() as data:
        os.mkdir(os.path.join(data, "quorin.sqlite"))
        expect_start_failure(dict(env, QUORIN_DATA_DIR=data), program,
                             f"The data folder {data} cannot be written (quorin.sqlite is a folder).",
                             "6-store-is-a-folder-dialog.png")

    # Started by a user who is not root, a data folder, and a store file in a
    # writable one, that the user may not write: the same, wherever the tests
    # run, with no disk to mount and no file to mark.
    with tempfile.TemporaryDirectory() as shared:
        os.chmod(shared, 0o755)
        own_program = reachable_program(program, shared)
        env_user = {key: value for key, value in env.items() if key != "XDG_RUNTIME_DIR"}
        env_user["HOME"] = shared
        closed_folder = os.path.join(shared, "closed-folder")
        os.mkdir(closed_folder)
        give_to_user(closed_folder)
        os.chmod(closed_folder, 0o555)
        read_only_store = os.path.join(shared, "read-only-store")
        os.mkdir(read_only_store, 0o700)
        store = os.path.join(read_only_store, "quorin.sqlite")
        open(store, "wb").close()
        give_to_user(read_only_store, store)
        os.chmod(store, 0o400)
        for folder, shot in ((closed_folder, "7-folder-not-writable-dialog.png"),
                             (read_only_store, "8-store-not-writable-dialog.png")):
            expect_start_failure(dict(env_user, QUORIN_DATA_DIR=folder), own_program,
                                 f"The data folder {folder} cannot be written (Permission denied).", shot,
                                 as_user=NOT_ROOT)

    # A program file without its program library beside it: the same.
    with tempfile.TemporaryDirectory() as alone:
        copy = os.path.join(alone, os.path.basename(program))
        shutil.copy2(program, copy)
        library = os.path.join(alone, "libquorin-kvt-program.so")
        expect_start_failure(env, copy, "Unable to load the program library: " + library, "4-no-library-dialog.png")
finally:
    server.terminate()
    server.wait()

print("startup smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
