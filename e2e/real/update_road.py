"""The update road through the real program: a signed release offered by the portal's feed is named in the notice
after unlocking and in Settings → App updates; an install whose download ends while a request is unsaved, or while
an attachment's save dialog stands open, starts nothing and leaves no package behind, nor does one whose window is
closed mid-download; the next one starts the release's installer and the program ends."""
import time

from journey import DRAFT_HELD, in_background, open_page, press_close, wait_for_the_draft_flag
from records import MASTER
from service_road import ATTACHMENT_SAVE_DIALOG, ORDER_DIALOG, REQUEST, wait_for_bytes

NOTES = "Steadier backups and faster reports.\nThe calendar remembers its view.\n" + "\n".join(
    f"Fix {number}: a smaller thing made right." for number in range(1, 2001))
NOTICE = ("KVT 1.0.1 is available. Steadier backups and faster reports. The calendar remembers its view.… "
          "Open Settings → App updates to install.")
TOAST_SAYS = "const toast = document.querySelector('.toast'); return !!toast && toast.textContent.includes(arguments[0])"
UPDATE_DIALOG = "dialog:App updates"


def press_in_view(page, name, scope):
    """Scrolls the button to the middle of the window first: the section's alert can push it below the window's
    edge, where the driver will not press it."""
    button = page.find("button", name, scope)
    page.script("arguments[0].scrollIntoView({block: 'center', behavior: 'instant'})", button)
    page.session.click(button)


def open_app_updates(page):
    open_page(page, "settings")
    page.press("App updates", scope="[aria-label='Settings sections']")
    page.find("css", ".settings-update-list")


def start_the_install(journey, package_path):
    """Presses "Download and install" in the section, then in its dialog, and waits until the portal is asked for
    the package."""
    page = journey.page
    press_in_view(page, "Download and install", ".settings-fields .actions")
    page.press("Download and install", scope=UPDATE_DIALOG)
    page.find("button", "Installing…", scope=UPDATE_DIALOG)
    wait_for(lambda: journey.run.portal.requests_to(package_path), "the package was never asked for")


def wait_for(condition, description, seconds=60):
    """Waits until `condition()` gives something true."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(description)
        time.sleep(0.1)


def packages_left(run):
    return sorted(path.name for path in run.temporary.glob("quorin-kvt-update-*"))


def unlock_and_wait_for_the_notice(journey):
    """Starts the program and unlocks the workspace; the portal's offer is named in the notice after it."""
    journey.start(splash_shot=False)
    page = journey.page
    page.fill("Master password", MASTER)
    page.press("Unlock workspace")
    page.wait_heading("Daily overview")
    page.wait_until(TOAST_SAYS, "the notice never named the release", args=("KVT 1.0.1 is available.",))


def an_update_is_offered_after_unlocking(journey):
    """started again while the portal offers a signed release, the notice after unlocking names it in a few words"""
    run = journey.run
    run.release.offer(run.portal, NOTES, "/packages/held-for-draft", gate="draft")
    unlock_and_wait_for_the_notice(journey)
    page = journey.page
    shown = page.text_of(".toast")
    assert shown == NOTICE, f"the notice reads {shown!r}"
    journey.shot("update-notice")


def app_updates_shows_the_release(journey):
    """Settings → App updates checks by itself and shows the release, its notes in a box of their own"""
    page = journey.page
    open_app_updates(page)
    page.find("text", "1.0.1", scope=".settings-update-list")
    notes = page.find("css", ".settings-update-list [role=region][aria-label='Release notes']")
    height, scrolled = page.script("return [arguments[0].clientHeight, arguments[0].scrollHeight]", notes)
    assert height < 400 < scrolled, f"the notes' box is {height} px high for {scrolled} px of notes"
    checked = page.text_of(".settings-update-list dd:nth-of-type(2)")
    assert checked and checked != "Not checked", f"the last check reads {checked!r}"
    journey.shot("app-updates")


def an_install_waits_for_unsaved_work(journey):
    """an install whose download ends while a request is unsaved starts nothing and leaves no package behind"""
    run, page = journey.run, journey.page
    start_the_install(journey, "/packages/held-for-draft")
    page.press("Close", scope=UPDATE_DIALOG)
    open_page(page, "overview")
    page.press("New service request")
    page.fill("Client", "Walk-in caller", scope="dialog:New service request")
    wait_for_the_draft_flag(page)
    run.portal.open_gate("draft")
    page.wait_until(TOAST_SAYS, "the install never said to save first", args=(DRAFT_HELD,))
    assert run.main_window_open() and run.program_running(), "the program ended over the unsaved request"
    assert packages_left(run) == [], f"the downloaded package was left behind: {packages_left(run)}"
    assert not run.release.marker.exists(), "an installer ran"
    journey.shot("install-held-by-draft")
    page.press("Cancel", scope="dialog:New service request")
    page.press("Discard changes", scope="dialog:Discard unsaved request?")
    page.wait_until("return !document.querySelector('[role=dialog]')", "the request editor stayed open")
    # The notice shows once the editor has gone; it would stand over the section's buttons.
    page.script("document.querySelector('.toast button')?.click()")


def an_install_waits_for_an_open_save_dialog(journey):
    """an install whose download ends under an attachment's open save dialog starts nothing; the answered dialog saves"""
    run, page = journey.run, journey.page
    run.release.offer(run.portal, NOTES, "/packages/held-for-save", gate="save")
    open_app_updates(page)
    start_the_install(journey, "/packages/held-for-save")
    page.press("Close", scope=UPDATE_DIALOG)
    open_page(page, "work", "Work Orders Sections", "Work Orders")
    page.press(f"Open work order {REQUEST['order']}")
    link = page.find("css", ".saved-attachments a", scope=ORDER_DIALOG)
    name = page.script("return arguments[0].getAttribute('download')", link)
    page.session.click(link)

    def while_the_dialog_is_open():
        run.portal.open_gate("save")
        page.wait_until(TOAST_SAYS, "the install never said to save first", args=(DRAFT_HELD,))
        assert run.program_running(), "the program ended under the open save dialog"
        assert packages_left(run) == [], f"the downloaded package was left behind: {packages_left(run)}"
        assert not run.release.marker.exists(), "an installer ran"
        journey.shot_screen("install-held-by-save-dialog")

    path = run.files / "saved-during-update" / name
    path.parent.mkdir()
    run.answer_save_dialog(ATTACHMENT_SAVE_DIALOG, path, on_shown=while_the_dialog_is_open)
    wait_for_bytes(path, (run.files / name).read_bytes())
    page.press("Close", scope=ORDER_DIALOG)
    page.script("document.querySelector('.toast button')?.click()")


def closing_the_window_mid_download_leaves_no_package(journey):
    """a window closed while the package downloads ends the program, and the partial package goes with it"""
    run, page = journey.run, journey.page
    run.release.offer(run.portal, NOTES, "/packages/held-at-close", gate="close")
    open_app_updates(page)
    start_the_install(journey, "/packages/held-at-close")
    wait_for(lambda: packages_left(run), "the package's private folder was never made")
    press_close(journey)
    run.wait_program_gone()
    run.portal.open_gate("close")
    assert packages_left(run) == [], f"the partial package was left behind: {packages_left(run)}"
    assert not run.release.marker.exists(), "an installer ran"
    run.stop_program()
    unlock_and_wait_for_the_notice(journey)
    journey.page.script("document.querySelector('.toast button')?.click()")


def the_update_installs_and_the_program_ends(journey):
    """with nothing unsaved, "Download and install" starts the release's installer and the program ends"""
    run, page = journey.run, journey.page
    run.release.offer(run.portal, NOTES, "/packages/served")
    open_app_updates(page)
    press_in_view(page, "Download and install", ".settings-fields .actions")
    in_background(lambda: page.press("Download and install", scope=UPDATE_DIALOG))
    run.wait_program_gone()
    wait_for(run.release.marker.exists, "the installer never ran")
    started = run.release.marker.read_text().strip()
    assert started.startswith(str(run.temporary / "quorin-kvt-update-")), f"the installer ran from {started}"
    assert open(started, "rb").read() == run.release.package.read_bytes(), "the installer is not the signed package"
    journey.shot_screen("installer-started")
    run.stop_program()
