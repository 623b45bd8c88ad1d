"""Rounds that close the automated program, built with AddressSanitizer, while something runs: each round starts the
program, signs the owner in through the bridge, lets its moment ask for something and close the window, then waits
for the program to end on its own and checks that AddressSanitizer reported nothing. close_during_update.py and
close_during_long_calls.py give the moments and what each checks once the program has ended."""
import shutil
import time
import traceback
from pathlib import Path

from program import Run
from records import OWNER, PORTAL_PASSWORD
from webdriver import WebDriverError

SYMBOLIZER = "/usr/lib/llvm-14/bin/llvm-symbolizer"

CALL = """
const done = arguments[arguments.length - 1];
window.__QUORIN_IPC__.invoke('api_call', {path: arguments[0], body: arguments[1]})
  .then(() => done(null), (failure) => done(failure.message));
"""
# Closes the main window as its title bar's close button does.
CLOSE = "window.__QUORIN_IPC__.invoke('window_close', {}).catch(() => {}); return true;"


class ClosingRounds:
    def __init__(self, run):
        self.run = run
        self.reports = run.folder / "asan"
        self.reports.mkdir()
        run.env.update(ASAN_OPTIONS=f"log_path={self.reports / 'report'}:halt_on_error=1:abort_on_error=1:"
                                    "detect_leaks=0:symbolize=1",
                       ASAN_SYMBOLIZER_PATH=SYMBOLIZER)
        self.signed_up = False

    def start_signed_in(self):
        """Starts the program and signs the owner in through the bridge: signed up on the first start."""
        session = self.run.start_program()
        body = {"email": OWNER["email"], "password": PORTAL_PASSWORD}
        if not self.signed_up:
            body.update(name=OWNER["name"], businessName=OWNER["business"], businessType="HVAC",
                        confirm=PORTAL_PASSWORD)
        failure = session.execute_async(CALL, "login" if self.signed_up else "register", body)
        assert failure is None, f"signing in failed: {failure}"
        self.signed_up = True
        return session

    def close(self, session):
        try:
            session.execute(CLOSE)
        except (WebDriverError, OSError):
            pass  # the window may go before the driver answers

    def wait_program_ended(self):
        """Waits for the program to end on its own, then lets the driver go."""
        self.run.wait_program_gone()
        self.run.stop_program()

    def run_round(self, moment):
        """The program started and signed in, `moment` asking and closing; then waits for the program's end and
        checks that AddressSanitizer reported nothing."""
        session = self.start_signed_in()
        moment(self, session)
        self.wait_program_ended()
        written = sorted(self.reports.iterdir())
        reported = "\n".join(path.read_text(errors="replace") for path in written)
        # The next round is judged by its own reports alone.
        for path in written:
            path.unlink()
        assert not written, "AddressSanitizer reported:\n" + reported

    def play(self, moment):
        """Runs one round and checks what the program left once it ended; a failed check raises."""
        raise NotImplementedError


def play_rounds(build_argument, output_name, make_rounds, moments, *, first=None, stop_at_failure=False,
                **run_options):
    """Plays each of `moments` with the rounds `make_rounds` makes of the run, after `first` when given, printing
    PASS or FAIL for each; a failed round ends the play when `stop_at_failure`. Gives the exit status: 1 when a
    round or the first start failed."""
    build = Path(build_argument or "build-fuzz").resolve()
    shots = build / "test-output" / output_name
    shutil.rmtree(shots, ignore_errors=True)
    shots.mkdir(parents=True)
    run = Run(build, shots, **run_options)
    rounds = make_rounds(run)
    failed = 0
    try:
        if first is not None:
            first(rounds)
        for moment in moments:
            started = time.monotonic()
            try:
                rounds.play(moment)
            except Exception:  # noqa: BLE001 - every failure is reported as the round's
                failed += 1
                print(f"FAIL {moment.__doc__.strip()}")
                print("     " + traceback.format_exc().replace("\n", "\n     "), flush=True)
                if stop_at_failure:
                    break
                continue
            print(f"PASS {moment.__doc__.strip()} ({time.monotonic() - started:.1f} s)", flush=True)
    except Exception:  # noqa: BLE001 - a failed first start fails every round
        failed += 1
        print("FAIL the first start\n     " + traceback.format_exc().replace("\n", "\n     "), flush=True)
    finally:
        run.close()
    return 1 if failed else 0
