"""The real program over a store that another tool made unreadable: the owner signs in to the recovery screen,
whose heading takes the focus, and a listed copy restores the workspace with its records, the unreadable bytes kept."""
import subprocess

from journey import FOCUS_ON_HEADING, open_page, press_close
from records import CLIENT, MASTER

HEADING = "Restore your workspace"
QUESTION = "dialog:Replace this workspace?"


def an_unreadable_workspace_opens_on_its_recovery_screen_and_restores(journey):
    """a stored workspace another tool made unreadable opens on its recovery screen, and a listed copy restores it"""
    store = journey.run.data / "quorin.sqlite"
    subprocess.run(["sqlite3", "-cmd", ".timeout 5000", str(store), "UPDATE businesses SET state = X'FF00'"], check=True)
    journey.start(splash_shot=False)
    page = journey.page
    page.fill("Master password", MASTER)
    page.press("Unlock workspace")
    page.wait_heading(HEADING)
    page.wait_until(FOCUS_ON_HEADING, "the focus is not on the recovery screen's heading", args=(HEADING,))
    reason = page.text_of(".unreadable-workspace-reason")
    assert reason.startswith("The stored workspace cannot be read: "), f"the recovery screen says {reason!r}"
    assert page.script("return document.querySelector('.app-shell') === null"), "the workspace was drawn"
    journey.shot("unreadable-workspace")
    page.press("Restore", scope=".backup-copies")
    page.session.click(page.find("field", "I have kept a backup and want to replace this workspace.", scope=QUESTION))
    page.press("Restore backup", scope=QUESTION)
    page.wait_heading("Daily overview")
    open_page(page, "clients")
    page.find("text", CLIENT["name"], scope="[aria-label='Client Directory']")
    journey.shot("restored-workspace")
    press_close(journey)
    journey.run.wait_program_gone()
    journey.run.stop_program()
    stored = subprocess.run(["sqlite3", str(store), "SELECT typeof(state) FROM businesses"], capture_output=True, text=True, check=True)
    assert stored.stdout.strip() == "text", f"the restored state is stored as {stored.stdout.strip()!r}"
    kept = [path.read_bytes() for path in (journey.run.data / "backups").rglob("*.unreadable")]
    assert kept == [b"\xff\x00"], f"the unreadable bytes were kept as {kept!r}"
