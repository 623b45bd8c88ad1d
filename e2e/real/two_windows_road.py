"""The window saving while another copy of the program on the same data folder stores the same record: the
test host signed in on the window's data folder stands for the other copy, its saves going through the store
as the program's do. Different fields of the two are both kept; a field both changed is refused by name with
nothing stored, and the second press stores the window's value with the rest of the other copy's save."""
import json
import subprocess

from journey import open_page
from records import MASTER, OWNER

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
    open_page(page, "equipment")
    page.session.click(page.find("button", "Edit", scope="[aria-label='Equipment Directory']"))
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
