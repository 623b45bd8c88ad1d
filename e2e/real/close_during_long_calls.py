#!/usr/bin/env python3
"""The automated program built with AddressSanitizer, its window closed while each long call runs: the backups list
read with two thousand small copies in the folder, once and twice side by side, a backup of a large workspace, a
restore of one, the fold of its pending changes at sign-out, a PDF of a long run sheet and a large CSV being written.
Each round starts the program signed in, asks for the call without waiting for its answer and closes the window at
once. The program must end on its own with exit status 0 and no AddressSanitizer report, and leave no temporary file
in the data folder or the folder the CSV was saved to. An update download cut off by the close is
close_during_update.py's. Prints PASS or FAIL for each round and exits non-zero when one failed.

    python3 e2e/real/close_during_long_calls.py BUILD     (BUILD: an AddressSanitizer build folder, "build-fuzz")
"""
import json
import shutil
import subprocess
import sys

from closing_rounds import ClosingRounds, play_rounds

# Copies in the backups folder for the list rounds. Each is read for its envelope and cached, so that a list of many
# small copies keeps the pool's thread at the program's cache of envelopes all along: a close that ran the exit
# handlers under it would be caught there. Copies of the large workspace would keep it in their reading instead.
LISTED_COPIES = 2_001
# The workspace's clients and orders: tens of megabytes of state, which every long call reads or writes whole.
CLIENTS = 20_000
ORDERS = 4_000
RUN_SHEET_DATE = "2026-12-17"
CSV_BYTES = 8 << 20
CSV_DIALOG = "Save QUORIN Export"

# Asks for the call without waiting for its answer, which may never come.
ASK = """
window.__QUORIN_IPC__.invoke(arguments[0], arguments[1]).catch(() => {});
return true;
"""
# Runs the given lines in the page, with `call` (waits for the answer) and `ask` (does not); gives the failure's
# message, or null.
IN_PAGE = """
const done = arguments[arguments.length - 1];
const call = (path, body) => window.__QUORIN_IPC__.invoke('api_call', {path, body});
const ask = (command, args) => { window.__QUORIN_IPC__.invoke(command, args).catch(() => {}); };
(async () => { %s })().then(() => done(null), (failure) => done(String(failure && failure.message || failure)));
"""
# The call's answer, or its failure's message.
ANSWER = """
const done = arguments[arguments.length - 1];
window.__QUORIN_IPC__.invoke('api_call', {path: arguments[0], body: arguments[1]})
  .then((answer) => done({answer}), (failure) => done({failure: failure.message}));
"""
# Wraps the program so that its exit status is kept: WebKitWebDriver, its parent, never tells it.
EXIT_STATUS_WRAPPER = """#!/bin/sh
"$0.program" "$@"
status=$?
echo "$status" > "$(dirname "$0")/exit-status"
exit "$status"
"""


class Rounds(ClosingRounds):
    """Closing rounds with the program's exit status kept by a wrapper."""

    def __init__(self, run):
        super().__init__(run)
        program = run.program
        program.rename(program.with_name(program.name + ".program"))
        program.write_text(EXIT_STATUS_WRAPPER)
        program.chmod(0o755)
        self.exit_status = program.with_name("exit-status")

    def database(self):
        return self.run.data / "quorin.sqlite"

    def sql(self, statement):
        return subprocess.run(["sqlite3", str(self.database())], input=statement, capture_output=True, text=True,
                              check=True).stdout

    @staticmethod
    def answer(session, path, body=None):
        given = session.execute_async(ANSWER, path, body if body is not None else {})
        assert "failure" not in given, f"{path} failed: {given['failure']}"
        return given["answer"]

    def grow_the_workspace(self):
        """Gives the business a large state, written by the sqlite3 shell while the program is not running."""
        state = json.loads(self.sql("SELECT state FROM businesses;"))
        state["clients"] = [{"id": f"CL-{n:05}", "name": f"Client {n}", "phone": "077 555 6666",
                             "address": f"{n} Galle Road", "city": "Kandy", "notes": "x" * 400}
                            for n in range(CLIENTS)]
        state["orders"] = [{"id": f"WO-{n:05}", "number": f"WO-{n:05}", "clientId": f"CL-{n:05}",
                            "date": RUN_SHEET_DATE, "time": f"{8 + n % 10:02}:00", "status": "Scheduled",
                            "serviceName": "Split AC Full Service", "address": f"{n} Galle Road"}
                           for n in range(ORDERS)]
        grown = self.run.folder / "grown-state.json"
        grown.write_text(json.dumps(state))
        self.sql(f"UPDATE businesses SET state=CAST(readfile('{grown}') AS TEXT);")

    def play(self, moment):
        """Runs one round: the program started and signed in, `moment` asking for its call and closing, then the
        checks once the program has ended on its own."""
        self.exit_status.unlink(missing_ok=True)
        self.run_round(moment)
        status = self.exit_status.read_text().strip() if self.exit_status.exists() else "none"
        assert status == "0", f"the program ended with exit status {status}"
        left = sorted(str(path.relative_to(self.run.folder)) for folder in (self.run.data, self.run.files)
                      for path in folder.rglob("*.tmp"))
        assert not left, f"temporary files were left behind: {left}"


def first_start(rounds):
    """Signs the owner up, makes the copies the list rounds read of the workspace as it starts, then gives the
    workspace its size."""
    session = rounds.start_signed_in()
    rounds.answer(session, "backups/run", {})
    rounds.close(session)
    rounds.wait_program_ended()
    copies = sorted((rounds.run.data / "backups").glob("*/quorin-*.json"))
    assert copies, "Back up now left no copy"
    for number in range(LISTED_COPIES - 1):
        # The same copy under the names later runs would give it: the random part of the name changed.
        name = copies[0].name[:-len("xxxxxxxx.json")] + f"{number:08x}.json"
        shutil.copy2(copies[0], copies[0].with_name(name))
    rounds.grow_the_workspace()


def the_backups_list_is_read(rounds, session):
    """closed while the backups list is read"""
    session.execute(ASK, "api_call", {"path": "backups/status", "body": {}})
    rounds.close(session)


def the_backups_list_is_read_twice(rounds, session):
    """closed while two reads of the backups list run side by side"""
    for _ in range(2):
        session.execute(ASK, "api_call", {"path": "backups/status", "body": {}})
    rounds.close(session)


def a_backup_runs(rounds, session):
    """closed while Back up now writes its copy"""
    session.execute(ASK, "api_call", {"path": "backups/run", "body": {}})
    rounds.close(session)


def a_restore_runs(rounds, session):
    """closed while a copy is restored"""
    failure = session.execute_async(IN_PAGE % """
        const backup = await call('backup', {});
        ask('api_call', {path: 'restore', body: backup});""")
    assert failure is None, failure
    rounds.close(session)


def a_fold_runs(rounds, session):
    """closed while the sign-out folds the pending changes"""
    failure = session.execute_async(IN_PAGE % """
        const workspace = await call('workspace', {});
        const clients = workspace.state.clients;
        const renamed = {...clients[0], name: 'Renamed client'};
        await call('db/commit-changes', {revision: workspace.revision, view: workspace.view,
                                         changes: {lists: {clients: [{put: [renamed]}, [1, clients.length]]}}});
        ask('api_call', {path: 'logout', body: {}});""")
    assert failure is None, failure
    rounds.close(session)


def a_pdf_is_made(rounds, session):
    """closed while a PDF of a long run sheet is made"""
    session.execute(ASK, "generate_pdf", {"docType": "run-sheet", "param": RUN_SHEET_DATE})
    rounds.close(session)


def a_csv_is_written(rounds, session):
    """closed while a large CSV is written"""
    target = rounds.run.files / "report.csv"
    failure = session.execute_async(IN_PAGE % f"""
        const bytes = Array.from(new TextEncoder().encode('a,b\\n'.repeat({CSV_BYTES // 4})));
        ask('save_export_file', {{filename: 'report.csv', bytes}});""")
    assert failure is None, failure
    rounds.run.answer_save_dialog(CSV_DIALOG, target)
    rounds.close(session)
    rounds.run.wait_program_gone()
    assert target.exists() and target.stat().st_size == CSV_BYTES, "the CSV was not written whole"


ROUNDS = [the_backups_list_is_read, the_backups_list_is_read_twice, a_backup_runs, a_restore_runs, a_fold_runs,
          a_pdf_is_made, a_csv_is_written]


def main():
    return play_rounds(sys.argv[1] if len(sys.argv) > 1 else None, "close-during-long-calls", Rounds, ROUNDS,
                       first=first_start)


if __name__ == "__main__":
    sys.exit(main())
