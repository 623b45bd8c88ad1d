#!/usr/bin/env python3
"""Starts the real program on a private X server and watches its windows.

usage: startup_smoke.py <program> <x_close_window> <screenshot folder>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xwindows import MAIN, SPLASH, MapWatch, colours_in, geometry, save_png, start_x, visible, wait_for

# Each step is printed as it goes, so that a run cut short shows where.
sys.stdout.reconfigure(line_buffering=True)
program, close_tool, shots = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(shots, exist_ok=True)
failures = []
# Each wait below is for a condition; these bounds only end a wait that
# failed, and are far past what a machine busy many times over takes.
# Until the main window shows, and until the program has ended.
START_SECONDS = 180
END_SECONDS = 60
# The splash closes as the main window shows.
SPLASH_GONE_SECONDS = 60
# A start-up failure dialog, or a window's first paint.
DIALOG_SECONDS = 60
# One call of an X tool; one that hangs is given up.
TOOL_SECONDS = 30
# A window showing no more colours than this shows its bare background; the splash page draws many more.
BARE_COLOURS = 16


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


STARTED = time.monotonic()


def step(text):
    print(f"-- {time.monotonic() - STARTED:.0f} s: {text}")


def tool(args, env):
    """Runs an X tool; false when it fails or hangs past TOOL_SECONDS."""
    try:
        return subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=TOOL_SECONDS).returncode == 0
    except subprocess.TimeoutExpired:
        print("gave up after", TOOL_SECONDS, "s:", " ".join(args))
        return False


def place_of(env, window):
    """The window's place on the screen: x, y, width, height."""
    place = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                           text=True, timeout=TOOL_SECONDS).stdout
    values = dict(line.split("=", 1) for line in place.split() if "=" in line)
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def colours(env, window="root"):
    """How many colours the window's place on the screen (or the whole screen)
    holds; 0 when it cannot be taken. The screen is taken rather than the
    window itself, whose own picture leaves out what the web view draws."""
    try:
        crop = []
        if window != "root":
            x, y, width, height = place_of(env, window)
            crop = ["-crop", f"{width}x{height}+{x}+{y}"]
        picture = subprocess.run(["import", "-window", "root", *crop, "png:-"], env=env, capture_output=True,
                                 timeout=TOOL_SECONDS).stdout
        counted = subprocess.run(["identify", "-format", "%k", "png:-"], input=picture, capture_output=True,
                                 timeout=TOOL_SECONDS).stdout
        return int(counted or b"0")
    except (subprocess.TimeoutExpired, ValueError, KeyError):
        return 0


def screenshot(env, name, shown=None):
    """The screen, once `shown` says what it should show is drawn."""
    if shown is not None:
        deadline = time.monotonic() + DIALOG_SECONDS
        while not shown() and time.monotonic() < deadline:
            time.sleep(0.1)
        check(shown(), f"nothing was drawn for {name}")
    path = os.path.join(shots, name)
    tool(["import", "-window", "root", path], env)
    print("screenshot:", path)


def wait_exit(process, seconds):
    """The exit code, or None once the process had to be killed; its
    standard error is read whole either way."""
    try:
        _, err = process.communicate(timeout=seconds)
        return process.returncode, err or ""
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
        return None, err or ""


def expect_start_failure(env, command, message, shot):
    """The program shows the start-up failure dialog alone, with no splash
    window behind it, writes the message to standard error and ends with 1
    once the dialog is dismissed."""
    app = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
    dialog = []
    deadline = time.monotonic() + DIALOG_SECONDS
    while not dialog and time.monotonic() < deadline and app.poll() is None:
        dialog = visible(env, "QUORIN KVT — Unable to start")
        time.sleep(0.05)
    check(bool(dialog), f"no start-up failure dialog for: {message}")
    check(not visible(env, SPLASH), f"a splash window stayed up behind the failure: {message}")
    if dialog:
        screenshot(env, shot, lambda: colours(env, dialog[0]) >= 2)
        # Return dismisses the dialog once it has the focus; on a busy
        # machine the focus may come late, so it is asked for again.
        deadline = time.monotonic() + DIALOG_SECONDS
        while app.poll() is None and time.monotonic() < deadline:
            if tool(["xdotool", "windowfocus", "--sync", dialog[0]], env):
                tool(["xdotool", "key", "Return"], env)
            try:
                app.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
    code, stderr = wait_exit(app, END_SECONDS)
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


def own_folders(home):
    """The home and per-user folders the program and its web view write to,
    all inside `home`."""
    return {"HOME": home, **{name: os.path.join(home, folder) for name, folder in
                             (("XDG_DATA_HOME", ".local/share"), ("XDG_CONFIG_HOME", ".config"),
                              ("XDG_CACHE_HOME", ".cache"))}}


# A stop asked of the test (ctest's timeout, an interrupt) ends it through its
# clean-up, as a failure does.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))

# Whatever the program writes outside its data folder stays in the test's own
# home, removed at the end, rather than in the tester's.
home = tempfile.TemporaryDirectory()
server, display = start_x()
try:
    env = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1", **own_folders(home.name))

    step("a normal start: splash first, then the main window once its page has loaded")
    with tempfile.TemporaryDirectory() as data:
        env_run = dict(env, QUORIN_DATA_DIR=os.path.join(data, "folder"))
        # The splash window's picture is kept past its end, so that what it
        # showed when the main window took its place is read whenever this
        # test gets to it.
        windows = MapWatch(display, kept=[SPLASH])
        try:
            started = time.monotonic()
            app = subprocess.Popen([program, "--ignored-argument"], env=env_run, stderr=subprocess.PIPE, text=True)
            mapped = windows.wait_for([SPLASH, MAIN], started + START_SECONDS)
            splash_picture = windows.picture(SPLASH)
        finally:
            windows.close()
        check(SPLASH in mapped, "the splash window never appeared")
        check(MAIN in mapped, "the main window never appeared")
        if SPLASH in mapped:
            check(splash_picture is not None, "the splash window ended before its picture could be kept")
        if splash_picture is not None:
            width, height, pixels = splash_picture
            check(colours_in(pixels) > BARE_COLOURS, "the splash window showed its bare background alone until the "
                                                     "main window took its place")
            path = os.path.join(shots, "1-splash.png")
            save_png(width, height, pixels, path)
            print("screenshot:", path)
        if SPLASH in mapped and MAIN in mapped:
            splash_seen, main_seen = mapped[SPLASH] - started, mapped[MAIN] - started
            print(f"splash after {splash_seen * 1000:.0f} ms, main window after {main_seen * 1000:.0f} ms")
            check(main_seen >= 0.65, "the main window appeared before the 650 ms hand-over")
            check(main_seen > splash_seen, "the main window appeared before the splash window")
            main = str(windows.windows[MAIN])
            check(geometry(env, main) == (1440, 960), "the main window is not 1440 x 960")
            check(wait_for(lambda: not visible(env, SPLASH), SPLASH_GONE_SECONDS),
                  "the splash window stayed open after the main page loaded")
            screenshot(env, "2-main.png", lambda: colours(env, main) >= 2)
            helpers = subprocess.run(["ps", "--ppid", str(app.pid), "-o", "comm="], capture_output=True,
                                     text=True).stdout.split()
            check(sorted(helpers) == ["WebKitNetworkPr", "WebKitWebProces"],
                  f"the splash and the main window should share one network and one web process: {helpers}")
            check(os.path.isdir(os.path.join(data, "folder", "webview")), "no web-view data folder in the data folder")
            subprocess.run([close_tool, main], env=env, check=True)
        code, _ = wait_exit(app, END_SECONDS)
        check(code == 0, f"closing the main window ended the program with {code}, not 0")

    step("a data folder that cannot be created: the failure dialog, then exit code 1")
    expect_start_failure(dict(env, QUORIN_DATA_DIR="/proc/quorin-cannot-create/data"), [program],
                         "The data folder /proc/quorin-cannot-create/data cannot be written", "3-failure-dialog.png")

    # The disk is mounted in a mount namespace of the program's own, so that
    # it goes with the program whatever ends the test.
    step("a data folder on a read-only disk: the same, naming the folder, before anything is shown or opened")
    with tempfile.TemporaryDirectory() as data:
        folder = os.path.join(data, "read-only")
        os.mkdir(folder)
        mounted = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                   'mount -t tmpfs -o ro,size=1m tmpfs "$1" && shift && exec "$@"', "sh", folder]
        if subprocess.run([*mounted, "true"], stderr=subprocess.DEVNULL).returncode == 0:
            expect_start_failure(dict(env, QUORIN_DATA_DIR=folder), [*mounted, program],
                                 f"The data folder {folder} cannot be written (Read-only file system).",
                                 "5-read-only-dialog.png")
        else:
            print("skipped: a read-only disk cannot be mounted here")

    step("a store file's name taken by a folder: the same, naming the data folder")
    with tempfile.TemporaryDirectory() as data:
        os.mkdir(os.path.join(data, "quorin.sqlite"))
        expect_start_failure(dict(env, QUORIN_DATA_DIR=data), [program],
                             f"The data folder {data} cannot be written (quorin.sqlite is a folder).",
                             "6-store-is-a-folder-dialog.png")

    step("started by a user who is not root, a data folder, and a store file in a writable one, that the user "
         "may not write: the same")
    with tempfile.TemporaryDirectory() as shared:
        os.chmod(shared, 0o755)
        own_program = reachable_program(program, shared)
        env_user = {key: value for key, value in env.items() if key != "XDG_RUNTIME_DIR"}
        env_user.update(own_folders(shared))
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
            expect_start_failure(dict(env_user, QUORIN_DATA_DIR=folder), [*NOT_ROOT, own_program],
                                 f"The data folder {folder} cannot be written (Permission denied).", shot)

    step("a program file without its program library beside it: the same")
    with tempfile.TemporaryDirectory() as alone:
        copy = os.path.join(alone, os.path.basename(program))
        shutil.copy2(program, copy)
        library = os.path.join(alone, "libquorin-kvt-program.so")
        expect_start_failure(env, [copy], "Unable to load the program library: " + library, "4-no-library-dialog.png")
finally:
    server.terminate()
    server.wait()
    home.cleanup()

print("startup smoke:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
