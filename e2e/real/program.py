"""The real program and its peers for one run: a private X server, the fake
portal with its update feed, WebKitWebDriver, a program folder holding the
automated build beside its portal-config.json, and a release signed with a key
made for the run, which only the automated build is given."""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "desktop/tests/main"))
from xwindows import start_x, visible  # noqa: E402

import webdriver  # noqa: E402
from update_release import TestRelease  # noqa: E402

SPLASH_TITLE = "QUORIN KVT — Starting"
MAIN_TITLE = "QUORIN KVT"
WINDOW_WAIT_SECONDS = 120
# A blank window is one or two colours; a painted one has far more.
PAINTED_COLOURS = 16
# The page as the main window shows it: its visibility, and whether its layout has a size.
PAGE_SHOWN = "return document.visibilityState === 'visible' && window.innerWidth > 0 && window.innerHeight > 0"


def colour_count(path):
    counted = subprocess.run(["identify", "-format", "%k", str(path)], capture_output=True, text=True).stdout.strip()
    return int(counted) if counted.isdigit() else 0


def picture_of(path):
    """The signature of the picture's pixels alone, whatever the file's other contents."""
    return subprocess.run(["identify", "-format", "%#", str(path)], capture_output=True, text=True).stdout.strip()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class FakePortal:
    """quorin-fake-portal on loopback until stop(); `line` is its {base, authority}."""

    def __init__(self, executable, folder):
        self.process = subprocess.Popen([str(executable), "--folder", str(folder)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.line = json.loads(self.process.stdout.readline())
        self.base = self.line["base"]

    def command(self, line):
        """Sends one command line and gives its one answer line."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if "error" in answer:
            raise AssertionError(f"the fake portal refused {line[:60]!r}: {answer['error']}")
        return answer

    def script(self, reply):
        """From now on reply["path"] answers `reply` (status, body or bodyFile, headers, gate, gateAfter)."""
        return self.command("script " + json.dumps(reply))

    def open_gate(self, gate):
        return self.command("open " + gate)

    def requests_to(self, path):
        return [request for request in self.command("report")["requests"] if request["path"] == path]

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start_driver(env):
    """WebKitWebDriver on a port of its own: its process and its address."""
    port = free_port()
    driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = f"http://127.0.0.1:{port}"
    webdriver.wait_for_driver(base)
    return driver, base


def stop_driver(driver, seconds=15):
    if driver.poll() is None:
        driver.terminate()
        try:
            driver.wait(seconds)
        except subprocess.TimeoutExpired:
            driver.kill()


def page_shown(session):
    """Whether the page of the session's main window knows it is shown."""
    try:
        return session.execute(PAGE_SHOWN) is True
    except webdriver.WebDriverError:
        return False


class Run:
    """Everything of one journey: folders, X server, portal, driver."""

    def __init__(self, build, screenshots, release_padding=0):
        self.build = Path(build)
        self.screenshots = Path(screenshots)
        self.folder = Path(tempfile.mkdtemp(prefix="quorin-real-"))
        self.data = self.folder / "data"
        self.files = self.folder / "saved"
        self.files.mkdir()
        self.x_server, self.display = start_x()
        self.portal = FakePortal(self.build / "tests/accounts/quorin-fake-portal", self.folder / "portal")
        self.program = self.install_program()
        self.release = TestRelease(self.folder / "release", padding=release_padding)
        # The program's temporary folder, where a downloaded update waits for its installer.
        self.temporary = self.folder / "tmp"
        self.temporary.mkdir()
        self.env = dict(os.environ, DISPLAY=self.display, WEBKIT_DISABLE_COMPOSITING_MODE="1",
                        QUORIN_DATA_DIR=str(self.data), XDG_DATA_HOME=str(self.folder / "user-data"),
                        QUORIN_AUTOMATION="webdriver",
                        QUORIN_AUTOMATION_PORTAL_AUTHORITY=self.portal.line["authority"],
                        QUORIN_AUTOMATION_UPDATE_KEY=str(self.release.public_key),
                        TMPDIR=str(self.temporary),
                        HOME=str(self.folder / "home"), GTK_THEME="Adwaita")
        (self.folder / "home").mkdir()
        self.driver = None
        self.session = None

    def install_program(self, name="program"):
        """Copies the automated build, with the library for the page's process beside it when the build made one,
        into a folder of its own named `name` with a portal-config.json naming the fake portal."""
        folder = self.folder / name
        folder.mkdir()
        program = folder / "quorin-kvt-automated"
        shutil.copy2(self.build / "tests/real/quorin-kvt-automated", program)
        if (extensions := self.build / "tests/real/page-extensions").exists():
            shutil.copytree(extensions, folder / "page-extensions")
        (folder / "portal-config.json").write_text(json.dumps({"base": self.portal.line["base"], "googleClientId": ""}))
        return program

    def start_driver(self, env):
        self.driver, base = start_driver(env)
        return base

    def start_program(self, splash_shot=None):
        """Starts the driver and, through it, the program; returns the session driving the main window.
        With `splash_shot`, the splash window is saved there once painted."""
        base = self.start_driver(self.env)
        watcher = SplashWatcher(self.env, splash_shot)
        watcher.start()
        try:
            self.session = webdriver.start_session(base, self.program)
        finally:
            watcher.stop()
        if splash_shot and not watcher.seen:
            raise AssertionError("the splash window never showed")
        self.wait_main_window_shown()
        return self.session

    def wait_main_window_shown(self, seconds=WINDOW_WAIT_SECONDS):
        """Waits until the main window is on screen and its page knows it is shown. The main page loads hidden
        behind the splash, so the session can find its elements before anything can be pressed."""
        deadline = time.monotonic() + seconds
        while not (self.main_window_open() and page_shown(self.session)):
            if time.monotonic() > deadline:
                raise AssertionError("the main window never showed its page")
            time.sleep(0.1)

    def session_refused(self, program, seconds):
        """Whether the driver, asked to start `program` on a data folder of its own, gets no session in `seconds`.
        The program it started is ended by its process id."""
        env = dict(self.env, QUORIN_DATA_DIR=str(self.folder / "refused-data"))
        base = self.start_driver(env)
        try:
            self.session = webdriver.start_session(base, program, seconds=seconds)
            return False
        except (webdriver.WebDriverError, OSError):
            return True
        finally:
            for window in visible(self.env, MAIN_TITLE) + visible(self.env, SPLASH_TITLE):
                found = subprocess.run(["xdotool", "getwindowpid", window], env=self.env, capture_output=True, text=True)
                if found.stdout.strip().isdigit():
                    os.kill(int(found.stdout.strip()), signal.SIGTERM)
            self.wait_program_gone()
            self.stop_program()

    def main_window_open(self):
        return bool(visible(self.env, MAIN_TITLE))

    def resize_main_window(self, width, height):
        """Gives the main window another size, as dragging its edge would."""
        [window] = visible(self.env, MAIN_TITLE)
        subprocess.run(["xdotool", "windowsize", "--sync", window, str(width), str(height)], env=self.env, check=True)

    def wait_program_gone(self, seconds=WINDOW_WAIT_SECONDS):
        """Waits until the main window has left the screen and the program has ended: the window goes first,
        and a program started again while the last one still holds the data folder would wait for it."""
        deadline = time.monotonic() + seconds
        while visible(self.env, MAIN_TITLE) or self.program_running():
            if time.monotonic() > deadline:
                raise AssertionError("the main window is still open" if visible(self.env, MAIN_TITLE)
                                     else "the program is still running after its window closed")
            time.sleep(0.1)

    def program_running(self):
        """Whether a process of this run's program copy is alive."""
        return subprocess.run(["pgrep", "-f", str(self.program)], capture_output=True).returncode == 0

    def stop_program(self, seconds=15):
        """Ends the driver's session and the driver; the program is expected to have exited already."""
        if self.session:
            self.session.close()
            self.session = None
        if self.driver:
            stop_driver(self.driver, seconds)
        self.driver = None

    def answer_save_dialog(self, title, path, on_shown=None):
        """Answers the GTK save dialog titled `title` as a person would: the path typed into its name, then Enter."""
        self.answer_dialog(title, [["key", "--clearmodifiers", "ctrl+a"], ["type", "--delay", "20", str(path)],
                                   ["key", "Return"]], on_shown)

    def answer_question(self, title, key, on_shown=None):
        """Answers the native question box titled `title` with one key press."""
        self.answer_dialog(title, [["key", key]], on_shown)

    def answer_dialog(self, title, xdotool_commands, on_shown, seconds=WINDOW_WAIT_SECONDS):
        """Waits for the native window titled `title` to be painted, focuses it, runs the xdotool commands,
        waits for it to go."""
        deadline = time.monotonic() + seconds
        while not (windows := visible(self.env, title)) or not self.painted(windows[0]):
            if time.monotonic() > deadline:
                raise AssertionError(f"the window {title!r} never opened")
            time.sleep(0.1)
        if on_shown:
            on_shown()
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], env=self.env, check=True)
        for command in xdotool_commands:
            subprocess.run(["xdotool", *command], env=self.env, check=True)
        deadline = time.monotonic() + seconds
        while visible(self.env, title):
            if time.monotonic() > deadline:
                raise AssertionError(f"the window {title!r} stayed open")
            time.sleep(0.1)

    def shot_root(self, name):
        return self.shot_of("root", name)

    def shot_window(self, name):
        """The main window alone once the page has painted its latest change; the whole screen when it is gone."""
        windows = visible(self.env, MAIN_TITLE)
        if self.session and windows:
            self.session.execute_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        return self.shot_of(windows[0] if windows else "root", name)

    def shot_of(self, window, name, seconds=5):
        """Shoots `window` until two shots in a row show the same picture: the X server shows a change a moment
        after the page or the dialog has drawn it. A screen that keeps changing is taken as it last was."""
        path = self.screenshots / f"{name}.png"
        previous = None
        deadline = time.monotonic() + seconds
        while True:
            self.import_window(window, path)
            picture = picture_of(path)
            if picture == previous or time.monotonic() > deadline:
                return path
            previous = picture

    def import_window(self, window, path):
        subprocess.run(["import", "-window", window, str(path)], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def painted(self, window):
        """Whether the window shows more than a blank background."""
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "window.png"
            self.import_window(window, path)
            return colour_count(path) > PAINTED_COLOURS

    def close(self):
        self.stop_program()
        self.portal.stop()
        self.x_server.terminate()
        self.x_server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


SECOND_PROGRAM = "second-program"


class SecondCopy:
    """A second copy of the program, installed beside the run's own, on the run's data folder: a second main window
    on the same workspace, driven through a driver of its own, until it ends."""

    def __init__(self, run):
        self.program = run.folder / SECOND_PROGRAM / run.program.name
        if not self.program.exists():
            run.install_program(SECOND_PROGRAM)
        self.session = None
        self.driver, base = start_driver(run.env)
        try:
            self.session = webdriver.start_session(base, self.program)
            deadline = time.monotonic() + WINDOW_WAIT_SECONDS
            while not page_shown(self.session):
                if time.monotonic() > deadline:
                    raise AssertionError("the second copy's window never showed its page")
                time.sleep(0.1)
        except BaseException:
            self.end()
            raise

    def running(self):
        """Whether a process of this copy is alive: it alone runs from its folder."""
        return subprocess.run(["pgrep", "-f", str(self.program)], capture_output=True).returncode == 0

    def wait_ended(self, seconds=WINDOW_WAIT_SECONDS):
        """Waits until the copy, its window closed, has ended; then lets its driver go."""
        deadline = time.monotonic() + seconds
        try:
            while self.running():
                if time.monotonic() > deadline:
                    raise AssertionError("the second copy is still running after its window closed")
                time.sleep(0.1)
        finally:
            self.end()

    def end(self):
        """Ends the session, and with it a copy still running, and the driver."""
        if self.session:
            self.session.close()
            self.session = None
        stop_driver(self.driver)


class SplashWatcher:
    """Shoots the splash window while the session starts, until a shot shows it painted; on a busy
    machine the main window may be ready, and the splash gone, before it ever paints."""

    def __init__(self, env, path):
        self.env = env
        self.path = path
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.seen = False
        self.painted = False

    def start(self):
        if self.path:
            self.thread.start()

    def watch(self):
        while not self.done.is_set() and not self.painted:
            windows = visible(self.env, SPLASH_TITLE)
            if windows:
                self.seen = True
                attempt = self.path.with_suffix(".attempt.png")
                subprocess.run(["import", "-window", windows[0], str(attempt)], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.painted = colour_count(attempt) > PAINTED_COLOURS
                if attempt.exists() and (self.painted or not self.path.exists()):
                    attempt.replace(self.path)
            time.sleep(0.05)

    def stop(self):
        self.done.set()
        if self.thread.is_alive():
            self.thread.join()
        if self.path:
            self.path.with_suffix(".attempt.png").unlink(missing_ok=True)
