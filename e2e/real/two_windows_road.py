"""The window saving while another copy of the program on the same data folder stores the same record. Mostly
the test host signed in on the window's data folder stands for the other copy, its saves going through the store
as the program's do. Different fields of the two are both kept; a field both changed is refused by name with
nothing stored, and the second press stores the window's value with the rest of the other copy's save. Documents
are added from a second copy of the program itself, in a window of its own: both copies' documents are kept."""
import json
import subprocess

from journey import in_background, open_page, unlock_workspace
from page import Page
from program import SecondCopy
from records import FINAL_DOCUMENTS, MASTER, OPEN_ORDER_DOCUMENTS, OWNER, REQUEST
from service_road import ORDER_DIALOG, open_the_visit

NAMED = "Another window changed "
EQUIPMENT = {"name": "Rooftop Chiller", "manufacturer": "LG"}


class OtherCopy:
    """quorin-test-host on the window's data folder, signed in with the master password, until close()."""

    def __init__(self, run):
        env = dict(run.env, QUORIN_HOST_PORTAL=json.dumps(run.portal.line))
        self.process = subprocess.Popen([str(run.build / "tests/host/quorin-test-host")], env=env, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 0
        self.api("login", {"email": OWNER["email"], "password": MASTER})

    def api(self, path, body=None):
        """The answer of the route `path`; the route's refusal fails the step."""
        self.next_id += 1
        self.process.stdin.write(json.dumps({"id": self.next_id, "cmd": "api_call", "args": {"path": path, "body": body}}) + "\n")
        self.process.stdin.flush()
        while True:
            answer = json.loads(self.process.stdout.readline())
            if answer.get("id") == self.next_id:
                break
        assert answer["ok"], f"the other copy's {path} was refused: {answer.get('error')}"
        return answer.get("value")

    def stores(self, change):
        """Stores the workspace as `change` leaves it, from the workspace as stored now."""
        state = self.api("workspace")["state"]
        change(state)
        self.api("db/commit-state", {"state": state})

    def state(self):
        return self.api("workspace")["state"]

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def beside_another_copy(journey, steps):
    other = OtherCopy(journey.run)
    try:
        steps(journey.page, other)
    finally:
        other.close()


def equipment_of(state):
    return next(item for item in state["equipment"] if item["number"] == "EQP-0001")


def change_equipment(fields):
    def change(state):
        equipment_of(state).update(fields)
    return change


def open_equipment_editor(page):
    # The editor opens once the window has asked whether another copy stored since: what that copy stores after
    # this is what the editor has not seen.
    open_page(page, "equipment")
    page.session.click(page.find("button", "Edit", scope="[aria-label='Equipment Directory']"))
    page.find("field", "Equipment Name", scope="dialog:Edit Equipment")
    return "dialog:Edit Equipment"


def the_equipment_editor_beside_another_copy(journey):
    """equipment saved while another copy stores it: both copies' fields kept, the same field refused by name, the second press stored"""
    page = journey.page
    open_page(page, "equipment")
    page.press("Add Equipment")
    page.fill("Equipment Name", EQUIPMENT["name"], scope="dialog:Add Equipment")
    page.fill("Manufacturer (Optional)", EQUIPMENT["manufacturer"], scope="dialog:Add Equipment")
    page.press("Save Equipment", scope="dialog:Add Equipment")
    page.find("text", "EQP-0001", scope="[aria-label='Equipment Directory']")

    def steps(page, other):
        # The other copy stores the manufacturer while the window's editor is open; the window saves the name.
        dialog = open_equipment_editor(page)
        other.stores(change_equipment({"manufacturer": "Daikin"}))
        page.fill("Equipment Name", "Chiller North", scope=dialog)
        page.press("Save Equipment", scope=dialog)
        page.find("text", "Equipment Saved")
        stored = equipment_of(other.state())
        assert [stored["name"], stored["manufacturer"]] == ["Chiller North", "Daikin"], stored

        # Both change the name: refused by name with nothing stored, the stored name shown beside the window's.
        dialog = open_equipment_editor(page)
        other.stores(change_equipment({"name": "Chiller South", "model": "FXZ-25"}))
        before = other.state()
        page.fill("Equipment Name", "Chiller West", scope=dialog)
        page.press("Save Equipment", scope=dialog)
        page.find("text", NAMED, scope=dialog)
        assert other.state() == before, "the refused save stored something"
        shown = page.text_of("[aria-label='Changed in another window']")
        assert "Chiller South" in shown and "Chiller West" in shown, shown
        journey.shot("equipment-changed-in-another-window")

        # The second press stores the window's name and keeps the rest of the other copy's save.
        page.press("Save Equipment", scope=dialog)
        page.find("text", "Equipment Saved")
        stored = equipment_of(other.state())
        assert [stored["name"], stored["manufacturer"], stored["model"]] == ["Chiller West", "Daikin", "FXZ-25"], stored

    beside_another_copy(journey, steps)


def change_settings(fields):
    def change(state):
        state["settings"].update(fields)
    return change


def the_settings_page_beside_another_copy(journey):
    """the settings saved while another copy stores them: both copies' fields kept, the same field refused by name, the second press stored"""

    def steps(page, other):
        open_page(page, "settings")
        page.press("Business profile", scope="[aria-label='Settings sections']")
        page.find("field", "Phone number")
        # The other copy stores the phone; the window, opened before, saves the website.
        other.stores(change_settings({"phone": "+94 11 234 5678"}))
        page.fill("Website", "lankacool.lk")
        page.press("Save settings")
        page.find("text", "Settings saved.")
        stored = other.state()["settings"]
        assert [stored["phone"], stored["website"]] == ["+94 11 234 5678", "https://lankacool.lk"], stored

        # Both change the phone: refused by name with nothing stored.
        other.stores(change_settings({"phone": "+94 11 999 0000", "address": "8 Temple Rd, Kandy"}))
        before = other.state()
        page.fill("Phone number", "+94 77 123 4567")
        page.press("Save settings")
        page.find("text", NAMED, scope=".settings-top-message")
        assert other.state() == before, "the refused save stored something"
        shown = page.text_of("[aria-label='Changed in another window']")
        assert "+94 11 999 0000" in shown and "+94 77 123 4567" in shown, shown
        journey.shot("settings-changed-in-another-window")

        # The second press stores the window's phone and keeps the rest of the other copy's save.
        page.press("Save settings")
        page.find("text", "Settings saved.")
        stored = other.state()["settings"]
        assert [stored["phone"], stored["address"], stored["website"]] == ["+94 77 123 4567", "8 Temple Rd, Kandy", "https://lankacool.lk"], stored

    beside_another_copy(journey, steps)


ORDER = REQUEST["order"]
DOCUMENTS_DIALOG = f"dialog:Add Documents · {ORDER}"
WINDOW_CONTROLS = "[aria-label='Window controls']"
STORED_DOCUMENTS = """
const [number, done] = arguments;
window.__QUORIN_IPC__.invoke("api_call", {path: "workspace", body: null}).then(
  (workspace) => done(workspace.state.orders.find((order) => order.number === number).attachments.map((file) => file.name)),
  (failure) => done(String(failure?.message ?? failure)));
"""


def stored_documents(page):
    """The names of the work order's documents as the store holds them, read by the program of the window."""
    return page.session.execute_async(STORED_DOCUMENTS, ORDER)


def beside_a_second_copy(journey, steps):
    """Starts a second copy of the program on the window's data folder, unlocks it and runs `steps` with its page;
    then closes its window and waits for it to end."""
    copy = SecondCopy(journey.run)
    try:
        other = Page(copy.session)
        unlock_workspace(other)
        steps(other)
        in_background(lambda: other.press("Close", scope=WINDOW_CONTROLS))
        copy.wait_ended()
    finally:
        copy.end()


def open_the_order(page):
    """Opens the work order's details from the work orders list."""
    open_page(page, "work", "Work Orders Sections", "Work Orders")
    page.press(f"Open work order {ORDER}")
    page.find("heading", f"Work order · {ORDER}")


def make_document(path):
    """A small file of the document's kind at `path`: a PDF by hand, a picture drawn by ImageMagick."""
    if path.suffix == ".pdf":
        path.write_bytes(b"%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n")
    else:
        subprocess.run(["convert", "-size", "160x120", "plasma:", str(path)], check=True)
    return path


def begin_adding(page, path):
    """Opens Add Documents from the work order's details and attaches the file at `path`, not saved yet."""
    page.press("Add Documents", scope=ORDER_DIALOG)
    page.attach("Request attachments", path, scope=DOCUMENTS_DIALOG)
    page.find("button", f"Remove attachment {path.name}", scope=DOCUMENTS_DIALOG)


def save_documents(page):
    """Saves the documents dialog and waits until it has closed on the saved documents: the details may still say
    an earlier save's "Documents Saved"."""
    page.press("Save Documents", scope=DOCUMENTS_DIALOG)
    page.wait_until("return document.querySelector('.final-documents-dialog') === null", "the documents dialog stayed open")
    page.find("text", "Documents Saved", scope=ORDER_DIALOG)


def add_documents_in_two_windows(journey, mine, theirs):
    """The window, the work order's details open, begins adding `mine`; a second copy of the program adds `theirs`
    to the same work order and saves first; the window's save is taken too, shows the other copy's document, and
    the store holds both beside the documents it held."""
    page = journey.page
    held = stored_documents(page)
    mine, theirs = make_document(journey.run.files / mine), make_document(journey.run.files / theirs)

    def steps(other):
        open_the_order(other)
        begin_adding(page, mine)
        begin_adding(other, theirs)
        save_documents(other)
        save_documents(page)

    beside_a_second_copy(journey, steps)
    page.find("text", theirs.name, scope=ORDER_DIALOG)
    stored = stored_documents(page)
    assert sorted(stored) == sorted(held + [mine.name, theirs.name]), f"the work order holds {stored}, after {held}"


def documents_from_two_windows_on_the_open_order(journey):
    """a second copy of the program on the same data folder: a document added to the open work order in each window, both kept; the owner's removal of both is kept too"""
    page = journey.page
    open_the_visit(page)
    held = stored_documents(page)
    add_documents_in_two_windows(journey, *OPEN_ORDER_DOCUMENTS)
    journey.shot("documents-from-two-windows")
    # The owner takes both off again, which is kept as well: a work order holds four documents at most.
    page.press("Add Documents", scope=ORDER_DIALOG)
    for name in OPEN_ORDER_DOCUMENTS:
        page.press(f"Remove attachment {name}", scope=DOCUMENTS_DIALOG)
    save_documents(page)
    assert stored_documents(page) == held, f"the removed documents are still stored: {stored_documents(page)}"
    page.press("Close", scope=ORDER_DIALOG)


def documents_from_two_windows_on_the_completed_order(journey):
    """a second copy of the program on the same data folder: a document added to the completed work order in each window, both kept"""
    page = journey.page
    open_the_order(page)
    page.find("text", "Completed record · final operational details", scope=ORDER_DIALOG)
    add_documents_in_two_windows(journey, *FINAL_DOCUMENTS)
    journey.shot("final-documents-from-two-windows")
    page.press("Close", scope=ORDER_DIALOG)


def order_of(state):
    return next(order for order in state["orders"] if order["number"] == ORDER)


def tick_the_first_item(state):
    order_of(state)["checklist"][0]["done"] = True


def edit_the_checklist(page):
    """Opens the work order's editor on Work & Documents."""
    open_the_visit(page)
    page.press("Edit Work Order", scope=ORDER_DIALOG)
    page.press("Work & Documents", scope=ORDER_DIALOG)


def save_the_work_order(page):
    page.press("Save Work Order", scope=ORDER_DIALOG)
    page.wait_until("return !document.querySelector('[role=dialog]')", "the saved work order stayed open")


def a_checklist_item_reworded_in_the_window_and_ticked_in_another_copy(journey):
    """a checklist item reworded in the window while another copy ticks it: the first press keeps both"""
    page = journey.page
    edit_the_checklist(page)
    page.press("Add item", scope=ORDER_DIALOG)
    page.fill("Checklist item", "Clean filters", scope=ORDER_DIALOG)
    save_the_work_order(page)

    def steps(page, other):
        edit_the_checklist(page)
        other.stores(tick_the_first_item)
        page.fill("Checklist item", "Clean and wash filters", scope=ORDER_DIALOG)
        save_the_work_order(page)
        items = order_of(other.state())["checklist"]
        assert [(item["text"], item["done"]) for item in items] == [("Clean and wash filters", True)], items
        journey.shot("checklist-from-two-windows")

    beside_another_copy(journey, steps)
