"""The interface as a person sees it, found the way they would find it: fields
by their label, buttons by their name, headings and texts by their words."""
import time

from webdriver import WebDriverError

# How long a wait for something on the screen may last: it ends as soon as the thing shows, and on a
# machine busy with other builds a step can take tens of seconds.
WAIT_SECONDS = 60

# Returns the first visible element of a kind whose accessible name is `name`
# (exactly, after collapsing white space), inside `scope` when one is given: a
# CSS selector, or "dialog:<its title>"; null when there is none yet.
FIND = r"""
const [kind, name, scope] = arguments;
const text = (node) => (node?.textContent ?? "").replace(/\s+/g, " ").trim();
// A file input counts as shown: drop zones hide theirs and take files through it.
const shown = (node) => node.getClientRects().length > 0 || node.type === "file";
const titleOf = (node) => node.getAttribute("aria-label")?.trim()
  || (node.getAttribute("aria-labelledby") ?? "").split(/\s+/).map((id) => text(document.getElementById(id))).join(" ").trim();
const scopeOf = (selector) => selector.startsWith("dialog:")
  ? [...document.querySelectorAll("[role=dialog], [role=alertdialog], dialog")].find((node) => shown(node) && titleOf(node) === selector.slice(7))
  : document.querySelector(selector);
const root = scope ? scopeOf(scope) : document;
if (!root) return null;
// A label's own words: without the options, values and hidden parts of what it wraps.
const labelText = (label) => {
  const copy = label.cloneNode(true);
  copy.querySelectorAll("select, textarea, input, [aria-hidden=true]").forEach((node) => node.remove());
  return text(copy);
};
const labelOf = (field) => {
  if (field.getAttribute("aria-label")) return field.getAttribute("aria-label").trim();
  const by = field.getAttribute("aria-labelledby");
  if (by) return by.split(/\s+/).map((id) => text(document.getElementById(id))).join(" ");
  if (field.id) {
    const label = document.querySelector(`label[for="${CSS.escape(field.id)}"]`);
    if (label) return labelText(label);
  }
  const wrapping = field.closest("label");
  return wrapping ? labelText(wrapping) : "";
};
const nameOf = (node) => node.getAttribute("aria-label")?.trim() || text(node);
const candidates = {
  field: () => [...root.querySelectorAll("input, textarea, select")].filter((n) => labelOf(n) === name),
  button: () => [...root.querySelectorAll("button, [role=button], [role=tab], a")].filter((n) => nameOf(n) === name),
  heading: () => [...root.querySelectorAll("h1, h2, h3, h4, h5, h6, [role=heading]")].filter((n) => text(n) === name),
  // A scope that holds the text itself counts, as well as anything inside it.
  text: () => [...(root === document ? [] : [root]), ...root.querySelectorAll("body *")].filter((n) => n.children.length === 0 && text(n).includes(name)),
  css: () => [...root.querySelectorAll(name)],
}[kind]();
return candidates.find(shown) ?? null;
"""

CHOOSE_OPTION = r"""
const [field, text] = arguments;
const option = [...field.options].find((candidate) => candidate.text.trim() === text);
if (!option) return false;
Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(field, option.value);
field.dispatchEvent(new Event("change", { bubbles: true }));
return true;
"""

# Whether the window draws the element itself (or something inside it) at the element's centre: no pinned
# row, scrolled edge or other box over it.
DRAWN_AT_CENTRE = r"""
const [element] = arguments;
const box = element.getBoundingClientRect();
const drawn = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
return box.width > 0 && drawn !== null && element.contains(drawn);
"""

SET_VALUE = r"""
const [field, value] = arguments;
const prototype = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype
  : field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
Object.getOwnPropertyDescriptor(prototype, "value").set.call(field, value);
field.dispatchEvent(new Event("input", { bubbles: true }));
field.dispatchEvent(new Event("change", { bubbles: true }));
"""


class Page:
    def __init__(self, session):
        self.session = session

    def find(self, kind, name, scope=None, seconds=WAIT_SECONDS):
        deadline = time.monotonic() + seconds
        while True:
            try:
                found = self.session.execute(FIND, kind, name, scope)
            except WebDriverError:
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise AssertionError(f"no {kind} {name!r}" + (f" in {scope}" if scope else "") + " on the screen")
            time.sleep(0.2)

    def fill(self, label, value, scope=None):
        """Types `value` into the field labelled `label`, as keystrokes, after emptying it."""
        field = self.find("field", label, scope)
        self.session.execute(SET_VALUE, field, "")
        if value:
            self.session.send_keys(field, value)
        return field

    def choose(self, label, option, scope=None):
        """Chooses the option shown as `option` in the list labelled `label`."""
        field = self.find("field", label, scope)
        assert self.session.execute(CHOOSE_OPTION, field, option), f"{label!r} offers no {option!r}"

    def enter(self, label, value, scope=None):
        """Sets a date or time field the way its picker does: the whole value at once."""
        self.session.execute(SET_VALUE, self.find("field", label, scope), value)

    def pick(self, label, typed, option, scope=None):
        """Types into a search box, then clicks the suggestion that reads `option`."""
        self.fill(label, typed, scope)
        self.session.click(self.find("text", option, scope="[role=listbox]"))

    def attach(self, label, path, scope=None):
        """Hands a file to the file input labelled `label`, as a file chooser would."""
        self.session.send_keys(self.find("field", label, scope), str(path))

    def press(self, name, scope=None):
        self.session.click(self.find("button", name, scope))

    def wait_heading(self, name, seconds=WAIT_SECONDS):
        return self.find("heading", name, seconds=seconds)

    def wait_until(self, condition, description, seconds=WAIT_SECONDS, args=()):
        """Waits until the script `condition`, given `args`, returns true."""
        deadline = time.monotonic() + seconds
        while not self.session.execute(condition, *args):
            if time.monotonic() > deadline:
                raise AssertionError(description)
            time.sleep(0.1)

    def wait_drawn_at_centre(self, element, description, seconds=WAIT_SECONDS):
        """Waits until the window draws `element` at its own centre, with nothing over it."""
        deadline = time.monotonic() + seconds
        while not self.session.execute(DRAWN_AT_CENTRE, element):
            if time.monotonic() > deadline:
                raise AssertionError(f"{description} is not drawn at its centre")
            time.sleep(0.1)

    def text_of(self, css):
        """The text of the first element matching `css` as laid out on the screen."""
        return self.session.execute("return document.querySelector(arguments[0])?.innerText?.trim() ?? null", css)

    def script(self, body, *args):
        return self.session.execute(body, *args)
