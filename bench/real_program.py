"""What the benches of the real program share: the synthetic workspace written
to a file, stored through the signed-in window, and the program ended as a
crash or a power cut would end it."""
import os
import signal
import subprocess
import sys
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPOSITORY / "e2e/real"))
import webdriver  # noqa: E402

# Writes the benchmarks' synthetic workspace of that many work orders, made
# with the interface's own rules, to the file named by the first argument.
WRITE_STATE = """
import { writeFile } from "node:fs/promises";
import { syntheticWorkspaceMaker } from "./bench/synthetic_workspace.mjs";
import { startModuleServer } from "./bench/web_modules.mjs";
const server = await startModuleServer();
try {
  const syntheticWorkspace = await syntheticWorkspaceMaker((path) => server.ssrLoadModule(path));
  await writeFile(process.argv[1], JSON.stringify(syntheticWorkspace(Number(process.argv[2]))));
} finally {
  await server.close();
}
"""


def write_synthetic_state(path, order_count):
    """Writes the synthetic workspace of `order_count` work orders to `path`; gives its text."""
    subprocess.run(["node", "--input-type=module", "-e", WRITE_STATE, str(path), str(order_count)],
                   cwd=REPOSITORY, check=True, stdout=subprocess.DEVNULL)
    return Path(path).read_text()


# A busy machine takes minutes to carry tens of megabytes through the driver and store them.
STORE_SECONDS = 600


def store_state(page, state_text):
    """Stores the state whole as the signed-in business's workspace, through the window's bridge."""
    session = page.session
    session.call("POST", "/timeouts", {"script": STORE_SECONDS * 1000})
    stored = webdriver.request("POST", f"{session.base}/session/{session.id}/execute/async", {
        "script": "const [text, done] = arguments;"
                  "window.__QUORIN_IPC__.invoke('api_call', {path: 'db/commit-state', body: {state: JSON.parse(text)}})"
                  ".then(() => done(true), (error) => done(String(error)));",
        "args": [state_text]}, STORE_SECONDS)
    if stored is not True:
        raise AssertionError(f"the workspace was not stored: {stored}")


def end_program(run):
    """Ends the program and its web processes, as a crash or a power cut would."""
    for pid in program_tree(run):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    run.wait_program_gone()
    run.stop_program()


def program_tree(run):
    """The automated program's process and its children."""
    found = subprocess.run(["pgrep", "-f", str(run.program)], capture_output=True, text=True).stdout.split()
    roots = [int(pid) for pid in found]
    children = {}
    for line in subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True).stdout.splitlines():
        pid, parent = map(int, line.split())
        children.setdefault(parent, []).append(pid)
    tree = list(roots)
    for pid in tree:
        tree.extend(children.get(pid, []))
    return tree
