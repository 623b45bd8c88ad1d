"""The main road's frame and its steps around the service work: signing up, the
catalogs, a report, a backup, closing, the offline restart and the refusals.
Each step's docstring is the line the runner prints."""
import csv
import json
import subprocess
import threading
import time

from page import WAIT_SECONDS, Page
from program import MAIN_TITLE, WINDOW_WAIT_SECONDS, visible
from records import CLIENT, MASTER, OWNER, PORTAL_PASSWORD, PRODUCT, SERVICE
from webdriver import WebDriverError


class Journey:
    """What the steps share: the run, the page of the main window, the screenshots taken."""

    def __init__(self, run):
        self.run = run
        self.page = None
        self.count = 0

    def next_name(self, name):
        self.count += 1
        return f"{self.count:02d}-{name}"

    def shot(self, name):
        """Saves the main window as the X server shows it, or the whole screen when it is gone."""
        return self.run.shot_window(self.next_name(name))

    def shot_screen(self, name):
        """Saves the whole screen: the window with the native dialogs over it."""
        return self.run.shot_root(self.next_name(name))

    def start(self, splash_shot=True):
        """Starts the program, shooting its splash on the first start (a later splash may close before it paints)."""
        shot = self.run.screenshots / f"{self.next_name('splash')}.png" if splash_shot else None
        session = self.run.start_program(splash_shot=shot)
        self.page = Page(session)


def start_on_the_sign_in_screen(journey):
    """the program starts: splash, then the sign-in screen in the main window"""
    journey.start()
    journey.page.find("button", "Continue with Google")
    assert journey.page.script("return typeof window.__QUORIN_IPC__?.invoke") == "function", "no desktop bridge"
    journey.shot("sign-in")


def sign_up_with_email(journey):
    """e-mail sign-up through the fake portal"""
    page = journey.page
    page.press("Sign up")
    page.fill("Your full name", OWNER["name"])
    page.fill("Business name", OWNER["business"])
    page.fill("Business type", "HVAC")
    page.fill("Contact number (optional)", "077 123 4567")
    page.fill("Email address", OWNER["email"])
    page.fill("Portal password", PORTAL_PASSWORD)
    page.fill("Confirm password", PORTAL_PASSWORD)
    journey.shot("sign-up")
    page.press("Create owner account")
    page.wait_heading("Create your offline Master Password")


def set_the_master_password(journey):
    """the offline master password opens the workspace; the skipped guide leaves the focus on its heading"""
    page = journey.page
    journey.shot("master-password")
    overflow = page.script("const side = document.querySelector('.auth-form-side'); return side.scrollWidth - side.clientWidth")
    assert overflow == 0, f"the master-password screen reaches {overflow} px past the window"
    page.fill("Master password", MASTER)
    page.fill("Confirm master password", MASTER)
    page.press("Save Master Password and continue")
    page.wait_heading("Daily overview")
    assert OWNER["business"] in page.text_of(".workspace-card"), "the overview does not name the business"
    journey.shot("workspace-guide")
    page.press("Skip guide")
    page.wait_until("return !document.querySelector('.workspace-guide-layer')", "the guide stayed open")
    page.wait_until(FOCUS_ON_HEADING, "the focus is not on the overview's heading once the guide is skipped", args=("Daily overview",))
    watch_body_focus(page)
    journey.shot("workspace")


def use_theme(page, theme):
    """Switches the colour theme through the top bar's appearance switch."""
    page.press("Dark" if theme == "dark" else "Light", scope="[role=group][aria-label=Appearance]")
    page.wait_until(f"return (document.documentElement.dataset.theme === 'dark') === {str(theme == 'dark').lower()}",
                    f"the {theme} theme never showed")


def switch_to_the_dark_theme_and_back(journey):
    """the dark theme and back"""
    page = journey.page
    use_theme(page, "dark")
    journey.shot("workspace-dark")
    use_theme(page, "light")


MAIN_NAVIGATION = "[aria-label='Main Navigation']"


def open_page(page, guide, sections=None, section=None):
    """Opens a page through the sidebar: its group, then the group's section when it has several."""
    page.session.click(page.find("css", f"{MAIN_NAVIGATION} [data-guide='{guide}']"))
    if section:
        page.press(section, scope=f"[aria-label='{sections}']")


def add_a_client(journey):
    """a client, saved through the client editor; a refused e-mail's message dismissed by keyboard gives the box the focus back"""
    page = journey.page
    open_page(page, "clients")
    page.wait_heading("Client Management")
    page.press("New Client")
    dialog = "dialog:New Client"
    page.choose("Client Type", "Individual / Residential", scope=dialog)
    page.fill("Full Name", CLIENT["name"], scope=dialog)
    page.fill("NIC Number", CLIENT["nic"], scope=dialog)
    page.fill("Primary Number", CLIENT["phone"], scope=dialog)
    dismiss_a_refused_email(journey, dialog)
    journey.shot("client-editor")
    page.press("Next Section", scope=dialog)
    page.fill("Address Line 01", CLIENT["address"], scope=dialog)
    page.fill("City", CLIENT["city"], scope=dialog)
    page.press("Save Client ✓", scope=dialog)
    page.find("text", "Client Saved")
    page.find("text", CLIENT["name"], scope="[aria-label='Client Directory']")
    journey.shot("clients")


def dismiss_a_refused_email(journey, dialog):
    """An e-mail address the text rules refuse stops the save; its message dismissed by keyboard gives the focus back to the box."""
    page = journey.page
    email = page.fill("Email Address (Optional)", "not-an-address", scope=dialog)
    page.press("Save Client ✓", scope=dialog)
    dismiss = page.find("button", "Dismiss Validation Message")
    journey.shot("client-email-refused")
    page.script("arguments[0].focus()", dismiss)
    page.session.press_keys_apart(SPACE, 1, 0)
    page.wait_until("return !document.querySelector('.text-validation-toast') && document.activeElement === arguments[0]",
                    "the focus is not back on the refused e-mail box once its message is dismissed", args=(email,))
    page.fill("Email Address (Optional)", "", scope=dialog)
    assert keys_on_body(page) == [], "a key was pressed with the focus on the page body"


def save_a_new_service(journey, service):
    """Saves a new fixed-rate service through the service editor, until the editor says it is saved."""
    page = journey.page
    open_page(page, "services", "Services Sections", "Services")
    page.press("New Service")
    dialog = "dialog:New Service"
    page.fill("Service Name", service["name"], scope=dialog)
    page.press("Fixed Rate", scope=dialog)
    page.fill("Standard Fee (Optional)", service["fee"], scope=dialog)
    page.fill("Estimated Duration (Optional)", service["minutes"], scope=dialog)
    journey.shot("service-editor")
    page.press("Save Service", scope=dialog)
    page.find("text", "Service Saved")


def add_a_service(journey):
    """a service, saved through the service editor"""
    save_a_new_service(journey, SERVICE)
    journey.page.find("text", SERVICE["name"], scope="table")
    journey.shot("services")


def add_a_product(journey):
    """a product with stock, saved through the product editor"""
    page = journey.page
    open_page(page, "products")
    page.press("Add Product")
    dialog = "dialog:Add Product"
    page.fill("Product Name", PRODUCT["name"], scope=dialog)
    page.fill("Description", PRODUCT["description"], scope=dialog)
    page.press("Next Section", scope=dialog)
    page.fill("Selling Price", PRODUCT["price"], scope=dialog)
    page.fill("Available Stock (Optional)", PRODUCT["stock"], scope=dialog)
    journey.shot("product-editor")
    page.press("Save Product", scope=dialog)
    page.find("text", PRODUCT["name"], scope="table")
    journey.shot("products")


def export_a_category_report(journey):
    """the inventory report exported to CSV through the GTK save dialog"""
    page = journey.page
    open_page(page, "reports")
    page.choose("Report Category", "Inventory")
    page.find("text", PRODUCT["name"], scope="table")
    journey.shot("report-inventory")
    path = journey.run.files / "inventory.csv"
    page.press("Generate CSV Report")
    journey.run.answer_save_dialog("Save QUORIN Export", path, on_shown=lambda: journey.shot_screen("report-save-dialog"))
    page.wait_until("return [...document.querySelectorAll('[role=status]')].some((node) => node.textContent.includes('Generated'))",
                    "the report never said it was generated")
    with open(path, encoding="utf-8-sig", newline="") as file:
        rows = list(csv.reader(file))
    assert len(rows) == 2, f"the CSV holds {len(rows)} rows, not a header and one product"
    assert PRODUCT["name"] in rows[1], f"the product is not in the CSV row {rows[1]}"


SPACE = "\ue00d"

# Whether the focus is on the heading of a given text.
FOCUS_ON_HEADING = "return /^H[12]$/.test(document.activeElement?.tagName ?? '') && document.activeElement.textContent.trim() === arguments[0]"


def watch_body_focus(page):
    """Notes, from now on in this page, every key pressed while the focus lies on the page body."""
    page.script("""
        window.__keysOnBody = [];
        document.addEventListener("keydown", (event) => {
          if (document.activeElement === null || document.activeElement === document.body) window.__keysOnBody.push(event.key);
        }, true);
    """)


def keys_on_body(page):
    """The keys pressed on the page body since `watch_body_focus`."""
    return page.script("return window.__keysOnBody ?? null")


def back_up_now(journey):
    """"Back up now" pressed twice by Space 20 ms apart writes one backup copy holding the client, and keeps the focus off the page body"""
    page = journey.page
    open_page(page, "settings")
    page.press("Backups & recovery", scope="[aria-label='Settings sections']")
    page.find("css", ".backup-health")
    page.script("arguments[0].focus()", page.find("button", "Back up now"))
    page.session.press_keys_apart(SPACE, 2, 20)
    page.find("text", "Workspace Backup Saved")
    page.wait_until("return document.activeElement?.textContent?.trim() === 'Back up now' && !document.activeElement.disabled",
                    "the focus is not back on Back up now once the backup is made")
    assert keys_on_body(page) == [], "the second press, while the first backup ran, landed on the page body"
    copies = [json.loads(path.read_text(encoding="utf-8")) for path in (journey.run.data / "backups").rglob("*.json")]
    manual = [copy for copy in copies if copy.get("format") == "quorin-kvt" and copy.get("reason") == "manual"]
    assert len(manual) == 1, f"the backups folder holds {len(manual)} manual copies, not one"
    backup = manual[0]
    assert CLIENT["name"] in [client["name"] for client in backup["state"]["clients"]], "the backup lacks the client"
    journey.shot("backups")


CLOSE_QUESTION = "QUORIN KVT — Unsaved service request"


def in_background(command):
    """Runs a driver command from a thread of its own: the page may wait on the native question,
    or go with the window before the driver answers."""
    def run():
        try:
            command()
        except WebDriverError:
            pass
    threading.Thread(target=run, daemon=True).start()


def press_close(journey):
    """Presses the title bar's close button."""
    in_background(lambda: journey.page.press("Close", scope="[aria-label='Window controls']"))


# The native side's own answer to an update install while an editor holds unsaved changes.
DRAFT_HELD = "Save your work before installing an update."
ASK_UPDATE_INSTALL = (
    "const done = arguments[arguments.length - 1];"
    "window.__QUORIN_IPC__.invoke('api_call', {path: 'updates/install'})"
    ".then(() => done('installed'), (failure) => done(failure.message));")


def wait_for_the_draft_flag(page):
    """Waits until the native side holds the draft flag the editor raised: it then refuses an update install.
    The flag is set away from the window's thread, so a close pressed at once could come first."""
    deadline = time.monotonic() + WAIT_SECONDS
    while (answer := page.session.execute_async(ASK_UPDATE_INSTALL)) != DRAFT_HELD:
        assert time.monotonic() < deadline, f"the draft flag never reached the native side: {answer}"
        time.sleep(0.1)


def close_the_window(journey):
    """closing with a request draft open asks first: "No" keeps the window, "Yes" ends the program"""
    page = journey.page
    open_page(page, "overview")
    page.press("New service request")
    page.fill("Client", "Walk-in caller", scope="dialog:New service request")
    wait_for_the_draft_flag(page)
    press_close(journey)
    journey.run.answer_question(CLOSE_QUESTION, "Return", on_shown=lambda: journey.shot_screen("close-question"))
    page.find("field", "Client", scope="dialog:New service request")
    assert journey.run.main_window_open(), "answering No closed the window"
    press_close(journey)
    journey.run.answer_question(CLOSE_QUESTION, "alt+y")
    journey.run.wait_program_gone()
    journey.shot_screen("closed")
    journey.run.stop_program()


def unlock_workspace(page, seconds=WAIT_SECONDS):
    """Unlocks the workspace from the sign-in screen with the master password."""
    page.find("button", "Unlock workspace")
    page.fill("Master password", MASTER)
    page.press("Unlock workspace")
    page.wait_heading("Daily overview", seconds=seconds)


def unlock_with_the_master_password_alone(journey, seconds=WAIT_SECONDS):
    """Starts the program again with the portal stopped and unlocks the workspace with the master password."""
    journey.run.portal.stop()
    journey.start(splash_shot=False)
    journey.page.find("button", "Unlock workspace")
    journey.shot("unlock")
    unlock_workspace(journey.page, seconds)


def unlock_offline_with_the_master_password(journey):
    """started again with the portal stopped, the master password alone unlocks the workspace, whose heading takes the focus"""
    unlock_with_the_master_password_alone(journey)
    journey.page.wait_until(FOCUS_ON_HEADING, "the focus is not on the overview's heading once unlocked", args=("Daily overview",))
    assert OWNER["business"] in journey.page.text_of(".workspace-card"), "the overview does not name the business"


def every_record_is_still_there(journey):
    """every record is still there, and the store passes its integrity check"""
    page = journey.page
    open_page(page, "clients")
    page.find("text", CLIENT["name"], scope="[aria-label='Client Directory']")
    journey.shot("clients-after-restart")
    open_page(page, "services", "Services Sections", "Services")
    page.find("text", SERVICE["name"], scope="table")
    open_page(page, "products")
    page.find("text", PRODUCT["name"], scope="table")
    use_theme(page, "dark")
    journey.shot("products-after-restart-dark")
    use_theme(page, "light")
    press_close(journey)
    journey.run.wait_program_gone()
    journey.run.stop_program()
    store = journey.run.data / "quorin.sqlite"
    checked = subprocess.run(["sqlite3", str(store), "PRAGMA integrity_check;"], capture_output=True, text=True, check=True)
    assert checked.stdout.strip() == "ok", f"the store's integrity check says {checked.stdout.strip()!r}"


def a_window_destroyed_from_outside_ends_the_program_its_own_way(journey):
    """the main window destroyed by another program ends the program its own way, with status 0"""
    run = journey.run
    env = {name: value for name, value in run.env.items() if name != "QUORIN_AUTOMATION"}
    said = run.folder / "destroyed-window.err"
    with open(said, "w") as errors:
        program = subprocess.Popen([str(run.build / "src/main/quorin-kvt")], env=env, stderr=errors)
    try:
        deadline = time.monotonic() + WINDOW_WAIT_SECONDS
        while not run.main_window_open():
            assert program.poll() is None, f"the program ended before its window showed, with {program.returncode}"
            assert time.monotonic() < deadline, "the main window never showed"
            time.sleep(0.1)
        [window] = visible(run.env, MAIN_TITLE)
        # What a window manager's kill does: the X window is destroyed under the program.
        subprocess.run(["xdotool", "windowclose", window], env=run.env, check=True)
        code = program.wait(timeout=WINDOW_WAIT_SECONDS)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    text = said.read_text(errors="replace")
    assert "X Window System error" not in text, text
    assert code == 0, f"the program ended with {code}:\n{text}"
    store = run.data / "quorin.sqlite"
    checked = subprocess.run(["sqlite3", str(store), "PRAGMA integrity_check;"], capture_output=True, text=True, check=True)
    assert checked.stdout.strip() == "ok", f"the store's integrity check says {checked.stdout.strip()!r}"


REFUSAL_WAIT_SECONDS = 25


def the_program_users_run_cannot_be_driven(journey):
    """the program users run refuses WebDriver, and the test build refuses to start without its switch"""
    run = journey.run
    assert run.session_refused(run.build / "src/main/quorin-kvt", REFUSAL_WAIT_SECONDS), "quorin-kvt accepted a WebDriver session"
    env = {name: value for name, value in run.env.items() if name != "QUORIN_AUTOMATION"}
    started = subprocess.run([str(run.program)], env=env, capture_output=True, text=True, timeout=30)
    assert started.returncode == 2, f"quorin-kvt-automated started without its switch (exit code {started.returncode})"

