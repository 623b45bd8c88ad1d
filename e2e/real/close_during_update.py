#!/usr/bin/env python3
"""The automated program built with AddressSanitizer, closed at several moments of an update: as the install starts,
while its 40 MiB package is held halfway, as its last bytes come with the check and the installer's start behind them,
and ended by the install's last step itself. Each round starts the program, signs in through the bridge, asks for the
install and closes the window at its moment; the program must end with no AddressSanitizer report, leaving no partial
package behind. The package held halfway is also ended by each signal that asks a program to end (SIGTERM, SIGINT,
SIGHUP), which ends it as the close does. Prints PASS or FAIL for each round and exits non-zero when one failed.

    python3 e2e/real/close_during_update.py BUILD     (BUILD: an AddressSanitizer build folder, "build-fuzz")
"""
import os
import re
import shutil
import signal
import subprocess
import sys

from closing_rounds import ClosingRounds, play_rounds
from update_road import NOTES, packages_left, wait_for

MIB = 1 << 20
PACKAGE_BYTES = 40 * MIB

# Asks for the install without waiting for its answer, which may never come.
ASK_INSTALL = "window.__QUORIN_IPC__.invoke('api_call', {path: 'updates/install'}).catch(() => {}); return true;"


class Rounds(ClosingRounds):
    def __init__(self, run):
        super().__init__(run)
        self.count = 0

    def offer(self, gate="", gate_after=16):
        """Offers the release with its package at a path of this round's own, held at `gate` when given."""
        self.count += 1
        self.run.release.offer(self.run.portal, NOTES, f"/packages/round-{self.count}", gate=gate,
                               gate_after=gate_after)

    def downloaded(self):
        """The bytes of the package written so far; none while its folder comes or goes."""
        try:
            return sum(part.stat().st_size for folder in self.run.temporary.glob("quorin-kvt-update-*")
                       for part in folder.iterdir())
        except FileNotFoundError:
            return 0

    def signal(self, number):
        """Sends `number` to the program itself (not the driver that started it)."""
        found = subprocess.run(["pgrep", "-f", "^" + re.escape(str(self.run.program)) + "( |$)"],
                               capture_output=True, text=True)
        pids = [int(pid) for pid in found.stdout.split()]
        assert pids, "the program was not found to signal"
        for pid in pids:
            os.kill(pid, number)

    def play(self, moment):
        """Runs one round: the program started and signed in, `moment` asking for the install and closing, then
        the checks once the program has ended: the installer ran exactly when the close came after its start."""
        self.run.release.marker.unlink(missing_ok=True)
        self.run_round(moment)
        # A package stays only for the installer the program started as it ended, which then runs.
        installed = bool(packages_left(self.run))
        if installed:
            wait_for(self.run.release.marker.exists, f"a package was left behind: {packages_left(self.run)}")
        for folder in self.run.temporary.glob("quorin-kvt-update-*"):
            shutil.rmtree(folder)
        assert not (installed and moment in NOT_INSTALLED), "the installer ran after the close"
        assert installed or moment not in INSTALLED, "the installer never ran"


def as_the_install_starts(rounds, session):
    """closed as the install starts: nothing downloaded, nothing started"""
    rounds.offer(gate="start")
    session.execute(ASK_INSTALL)
    rounds.close(session)


def held_halfway(rounds, session):
    """closed while the package is held halfway"""
    rounds.offer(gate="halfway", gate_after=PACKAGE_BYTES // 2)
    session.execute(ASK_INSTALL)
    wait_for(lambda: rounds.downloaded() >= PACKAGE_BYTES // 2, "the package never came halfway")
    rounds.close(session)


def as_the_last_bytes_come(rounds, session):
    """closed as the last bytes come: the close falls on the download's end, the check or the installer's start"""
    rounds.offer(gate="last-bytes", gate_after=PACKAGE_BYTES - 16)
    session.execute(ASK_INSTALL)
    wait_for(lambda: rounds.downloaded() >= PACKAGE_BYTES - 16, "the package never came to its last bytes")
    rounds.run.portal.open_gate("last-bytes")
    rounds.close(session)


def ended_by_signal(number):
    """A round that ends the program by `number` while the package is held halfway."""
    def moment(rounds, session):
        rounds.offer(gate="halfway", gate_after=PACKAGE_BYTES // 2)
        session.execute(ASK_INSTALL)
        wait_for(lambda: rounds.downloaded() >= PACKAGE_BYTES // 2, "the package never came halfway")
        rounds.signal(number)
    moment.__doc__ = f"ended by {signal.Signals(number).name} while the package is held halfway"
    return moment


SIGNALLED = [ended_by_signal(number) for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]


def by_the_last_step(rounds, session):
    """ended by the install's last step, which starts the installer"""
    rounds.offer()
    session.execute(ASK_INSTALL)


ROUNDS = [as_the_install_starts, held_halfway, *SIGNALLED, as_the_last_bytes_come, by_the_last_step]
# The rounds whose close comes before the installer can start, and the one that must start it.
NOT_INSTALLED = {as_the_install_starts, held_halfway, *SIGNALLED}
INSTALLED = {by_the_last_step}


def main():
    return play_rounds(sys.argv[1] if len(sys.argv) > 1 else None, "close-during-update", Rounds, ROUNDS,
                       stop_at_failure=True, release_padding=PACKAGE_BYTES)


if __name__ == "__main__":
    sys.exit(main())
