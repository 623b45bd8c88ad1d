#!/usr/bin/env python3
"""How fast the real program answers the hand, under Xvfb without a graphics
processor (the web engine paints in software, as on many small-office
computers), at 100 and 10,000 work orders: a keystroke in each editor and
search field, a page switch, opening the work-order dialog and the client and
request editors, Reports, the Schedule's week and month, and unlocking with the
master password until the overview is shown. Each is timed inside the page,
from the event to the frame painted once it shows what it should (a dialog
with its opening animation done, and also its first frame; a keystroke also
until the page's script has handled its text change, and a click until it has
handled the click), and given as the median
and the 95th percentile beside the baseline measured in the same window: a
keystroke into a bare text field on an otherwise empty page, and, on that page,
a flat repaint of the whole window (the engine's own floor under any step
that repaints much of the window). Each step is also given the processor
time the web engine's page process took from the driver's input until the
step showed (the driver's own share, alike at both sizes, included), which a
busy machine disturbs far less than the time itself. The program is
the automated test build, driven through its own window as the real journey
drives it.

usage: real_interaction.py <build folder> [--orders N ...] [--steps name ...]
"""
import argparse
import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from real_program import REPOSITORY, end_program, program_tree, store_state, write_synthetic_state  # noqa: E402
from journey import Journey, open_page, set_the_master_password, sign_up_with_email, start_on_the_sign_in_screen  # noqa: E402
from page import SET_VALUE  # noqa: E402
from program import Run  # noqa: E402
from records import MASTER  # noqa: E402

ORDER_COUNTS = (100, 10_000)
HARNESS = (Path(__file__).resolve().parent / "real_interaction.js").read_text()
BACKSPACE = "\ue003"
# What a person types into a field, then takes back, key by key: 30 keys.
TYPED_TEXT = "colombo service"
TYPED_DIGITS = "123456789012345"
OPENINGS = 5
# Unlocks after signing out; the first unlock follows a start of the program.
UNLOCKS = 4
SAMPLE_SECONDS = 30
UNLOCK_SECONDS = 120
# The first text field a person would type into, inside `scope` (a dialog's title prefix) or the page.
FIRST_TEXT_FIELD = r"""
const [prefix, css] = arguments;
const scope = prefix
  ? [...document.querySelectorAll("[role=dialog]")].find((node) => (node.getAttribute("aria-label") ?? "").startsWith(prefix))
  : document.querySelector("main") ?? document;
const typed = "input:not([type]), input[type=text], input[type=search], input[type=number], textarea";
return [...(scope?.querySelectorAll(css || typed) ?? [])].find((node) => node.getClientRects().length > 0 && !node.disabled && !node.readOnly) ?? null;
"""
MAIN_NAVIGATION = "[aria-label='Main Navigation']"
# Waits in the page, a frame at a time, for the armed step's time, for at most `seconds`; gives what it took.
AWAIT_SHOWN = r"""
const [seconds, done] = arguments;
const until = performance.now() + seconds * 1000;
const poll = () => {
  const taken = window.__quorinBench.take();
  if (taken.length > 0 || performance.now() > until) done(taken);
  else requestAnimationFrame(poll);
};
poll();
"""
AWAIT_SECONDS = 10
# The name the web engine's page process goes by (cut to 15 characters by the system).
PAGE_PROCESS = "WebKitWebProces"
PROCESSOR_TIME = "the page's processor time"
# The whole window repainted flat, with the interface away: the engine's own floor under any page switch.
WINDOW_REPAINT = "repaint: the whole window, flat (the engine's floor)"
WINDOW_REPAINTS = 15
UNLOCK_AFTER_START = "unlock after a start → overview shown"
UNLOCK_AFTER_SIGN_OUT = "unlock after signing out → overview shown"

# The page switches, each with the sidebar group it opens, in the order they are made.
PAGE_SWITCHES = (("directories", "clients"), ("directories", "employees"), ("catalogs", "services"),
                 ("catalogs", "products"), ("catalogs", "equipment"), ("billing (quotations)", "billing"),
                 ("settings", "settings"), ("overview", "overview"))
# The search fields: the sidebar group, and the section of the group's page when it has several.
SEARCHES = (("clients", None), ("employees", None), ("work", "Work Orders"), ("work", "Requests"),
            ("products", None), ("billing", "Invoices"), ("reports", None))
# The sections of the groups above, by group.
SECTIONS = {"work": "Work Orders Sections", "billing": "Billing Sections"}

# Goals, per kind of step: the most the 10,000-order median may take (ms), its p95,
# its ratio to the bare field, and the 10,000/100 ratio.
GOALS = {
    "keystroke": {"median": 16, "p95": 33, "bare": 1.5},
    "page": {"median": 50, "growth": 1.3},
    "dialog": {"median": 100, "growth": 1.3},
    "unlock": {"median": 1000, "growth": 2.0},
}


class Bench:
    """The timed steps of one run of the program: the page, and the samples by step."""

    def __init__(self, journey):
        self.journey = journey
        self.samples = {}

    @property
    def page(self):
        return self.journey.page

    def install(self):
        self.page.script(HARNESS)
        self.page_processes = [pid for pid in program_tree(self.journey.run) if process_name(pid) == PAGE_PROCESS]

    def timed(self, step, event, kind, argument, act, seconds=SAMPLE_SECONDS):
        """Arms the harness for the next `event`, acts, and keeps the time until the page showed it, and the
        processor time the web engine's page process took meanwhile (all its threads: script, collection,
        style, layout and painting), which a busy machine disturbs far less than the time itself."""
        self.page.script("window.__quorinBench.arm(...arguments)", event, kind, argument)
        before = processor_milliseconds(self.page_processes)
        act()
        deadline = time.monotonic() + seconds
        while not (taken := self.page.session.execute_async(AWAIT_SHOWN, AWAIT_SECONDS)):
            if time.monotonic() > deadline:
                raise AssertionError(f"{step}: the page never showed it")
        used = processor_milliseconds(self.page_processes) - before
        if taken[0] < 0:
            raise AssertionError(f"{step}: the page never showed it")
        self.samples.setdefault(step, []).append(taken[0])
        self.samples.setdefault(f"{step}: {PROCESSOR_TIME}", []).append(used)

    def type_into(self, step, field):
        """Types the text into the field and takes it back, timing each key; leaves the field empty."""
        kind = self.page.script("return arguments[0].type", field)
        typed = TYPED_DIGITS if kind == "number" else TYPED_TEXT
        for key in list(typed) + [BACKSPACE] * len(typed):
            self.page.script("window.__quorinBench.takeHandled()")
            self.timed(step, "keydown", "frame", None, lambda: self.page.session.send_keys(field, key))
            if handled := self.page.script("return window.__quorinBench.takeHandled()"):
                self.samples.setdefault(f"{step}: its script", []).append(handled[0])
        self.page.script(SET_VALUE, field, "")

    def click(self, step, element, kind, argument):
        self.page.script("window.__quorinBench.takeHandled()")
        self.timed(step, "click", kind, argument, lambda: self.page.session.click(element))
        if handled := self.page.script("return window.__quorinBench.takeHandled()"):
            self.samples.setdefault(f"{step}: its script", []).append(handled[0])

    def navigate(self, step, group):
        selector = f"{MAIN_NAVIGATION} [data-guide='{group}']"
        self.click(step, self.page.find("css", selector), "current", selector)

    def open_dialog(self, step, opener, title):
        """Opens a dialog through `opener` (a function giving the button), timed until its first frame
        and until fully shown."""
        self.click(step, opener(), "dialog", title)
        first = self.page.script("return window.__quorinBench.takeFirstFrames()")
        if first and first[0] >= 0:
            self.samples.setdefault(f"{step}: its first frame", []).append(first[0])

    def close_dialog(self, title):
        self.page.press("Close dialog", scope=f"dialog:{title}")
        self.page.wait_until("return !document.querySelector('[role=dialog]')", f"the dialog {title!r} stayed open")


def process_name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


def processor_milliseconds(pids):
    """The processor time the processes' threads have run so far (their scheduler's own count, in ns)."""
    total = 0
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                total += int(Path(f"/proc/{pid}/task/{task}/schedstat").read_text().split()[0])
            except (OSError, IndexError, ValueError):
                pass
    return total / 1e6


def first_field(page, dialog=None, css=None):
    field = page.script(FIRST_TEXT_FIELD, dialog, css)
    if not field:
        raise AssertionError(f"no text field to type into in {dialog or 'the page'}")
    return field


def prepare(run, state_text):
    """Signs up, sets the master password, stores the workspace and ends the program; the portal is then stopped."""
    journey = Journey(run)
    start_on_the_sign_in_screen(journey)
    sign_up_with_email(journey)
    set_the_master_password(journey)
    store_state(journey.page, state_text)
    end_program(run)
    run.portal.stop()
    return journey


def unlock(bench, step):
    """Unlocks with the master password on the sign-in screen, timed until the overview shows."""
    page = bench.page
    page.find("button", "Unlock workspace", seconds=UNLOCK_SECONDS)
    page.fill("Master password", MASTER)
    bench.click(step, page.find("button", "Unlock workspace"), "heading", "Daily overview")
    answers = page.script("return window.__quorinBench.takeAnswers()")
    if answers:
        bench.samples.setdefault(f"{step}: the native answer came", []).append(answers[0]["came"])
        bench.samples.setdefault(f"{step}: its text parsed in", []).append(answers[0]["parsed"])


def unlocks(bench):
    """The first unlock after a start, then unlocks after signing out."""
    bench.journey.start(splash_shot=False)
    bench.page.find("button", "Unlock workspace", seconds=UNLOCK_SECONDS)
    bench.install()
    unlock(bench, UNLOCK_AFTER_START)
    for _ in range(UNLOCKS):
        bench.page.press("Sign out of workspace")
        unlock(bench, UNLOCK_AFTER_SIGN_OUT)


def bare_field(bench):
    field = bench.page.script("return window.__quorinBench.bare()")
    bench.type_into("keystroke: a bare text field (baseline)", field)
    repaints = bench.page.session.execute_async(
        "window.__quorinBench.repaintWindow(arguments[0]).then(arguments[arguments.length - 1])", WINDOW_REPAINTS)
    bench.samples.setdefault(WINDOW_REPAINT, []).extend(repaints)
    bench.page.script("window.__quorinBench.restore()")


def page_switches(bench):
    for _ in range(OPENINGS):
        for name, group in PAGE_SWITCHES:
            bench.navigate(f"page switch: {name}", group)


def searches(bench):
    page = bench.page
    for group, section in SEARCHES:
        open_page(page, group, SECTIONS.get(group), section)
        field = first_field(page, css="input[type=search], input[aria-label^=Search]")
        bench.type_into(f"keystroke: search of {section or group}", field)


def client_editor(bench):
    page = bench.page
    open_page(page, "clients")
    for _ in range(OPENINGS):
        bench.open_dialog("open: client editor", lambda: page.find("button", "New Client"), "New Client")
        bench.close_dialog("New Client")
    page.press("New Client")
    bench.type_into("keystroke: client editor", page.find("field", "Full Name", scope="dialog:New Client"))
    bench.close_dialog("New Client")


def request_editor(bench):
    page = bench.page
    title = "New service request"
    open_page(page, "overview")
    for _ in range(OPENINGS):
        bench.open_dialog("open: request editor", lambda: page.find("button", title), title)
        bench.close_dialog(title)
    page.press(title)
    bench.type_into("keystroke: request editor", first_field(page, title))
    discard_and_close(page, title)


def discard_and_close(page, title):
    """Closes an editor, discarding what it holds when it asks."""
    page.press("Close dialog", scope=f"dialog:{title}")
    if page.script("return !!document.querySelector('[role=dialog]')"):
        page.press("Discard changes")
    page.wait_until("return !document.querySelector('[role=dialog]')", f"the dialog {title!r} stayed open")


def work_order_dialog(bench):
    page = bench.page
    title = "Work order · "
    open_page(page, "work")
    for _ in range(OPENINGS):
        bench.open_dialog("open: work-order dialog", lambda: page.find("button", "Open Work Order"), title)
        page.press("Close", scope=f"[role=dialog][aria-label^='{title}']")
        page.wait_until("return !document.querySelector('[role=dialog]')", "the work order stayed open")
    page.press("Open Work Order")
    page.press("Edit Work Order", scope=f"[role=dialog][aria-label^='{title}']")
    bench.type_into("keystroke: work-order editor", first_field(page, title))
    discard_and_close(page, page.script(
        "return document.querySelector('[role=dialog]').getAttribute('aria-label')"))


def reports_and_schedule(bench):
    page = bench.page
    week = "[role=tab]:nth-child(2)"
    month = "[role=tab]:nth-child(3)"
    for _ in range(OPENINGS):
        open_page(page, "overview")
        bench.navigate("Reports", "reports")
        bench.navigate("Schedule (its week)", "schedule")
        bench.click("Schedule: month", page.find("css", f".cal-view-tabs {month}"), "selected", f".cal-view-tabs {month}")
        bench.click("Schedule: week", page.find("css", f".cal-view-tabs {week}"), "selected", f".cal-view-tabs {week}")


def progress(order_count, what):
    print(f"[{time.strftime('%H:%M:%S')}] {order_count:,} work orders: {what}", file=sys.stderr, flush=True)


# The steps a run may be limited to, by name; the unlocks and the bare field always run.
STEPS = {"pages": page_switches, "searches": searches, "client": client_editor, "request": request_editor,
         "order": work_order_dialog, "reports": reports_and_schedule}


def bench_size(build, scratch, order_count, steps):
    """The samples of the steps at that many work orders."""
    state_text = write_synthetic_state(Path(scratch) / f"state-{order_count}.json", order_count)
    run = Run(build, Path(scratch) / f"shots-{order_count}")
    try:
        progress(order_count, "signing up and storing the workspace")
        bench = Bench(prepare(run, state_text))
        for step in (unlocks, bare_field, *(STEPS[name] for name in steps), bare_field):
            progress(order_count, step.__name__.replace("_", " "))
            step(bench)
    finally:
        run.close()
    return bench.samples


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def kind_of(step):
    if step.startswith("keystroke"):
        return "keystroke"
    if step.startswith("open:"):
        return "dialog"
    if step in (UNLOCK_AFTER_START, UNLOCK_AFTER_SIGN_OUT):
        return "unlock"
    if step.startswith("unlock") or step == WINDOW_REPAINT:
        return None
    return "page"


def goal_text(step, figures, bare, small):
    """The goals of the step's kind beside the 10,000-order figures, and its growth from 100 work orders
    (a processor time has only its growth)."""
    median, p95 = figures
    growth = f"{median / small[0]:.2f}x of 100" if small and small[0] > 0 else ""
    if kind_of(step) is None or step.endswith(PROCESSOR_TIME):
        return growth
    goals = GOALS[kind_of(step)]
    parts = [f"median {median:.0f}/{goals['median']}"]
    if "p95" in goals:
        parts.append(f"p95 {p95:.0f}/{goals['p95']}")
    if "bare" in goals and bare:
        parts.append(f"{median / bare:.2f}x bare/{goals['bare']}x")
    if growth:
        parts.append(f"{growth}/{goals['growth']}x" if "growth" in goals else growth)
    return ", ".join(parts)


def report(results):
    """Prints the median and p95 of every step at each size, its ratio to the bare field's median
    at that size, and, for the largest, its goals."""
    counts = sorted(results)
    bare_step = "keystroke: a bare text field (baseline)"
    figures = {count: {step: (statistics.median(values), percentile(values, 0.95))
                       for step, values in results[count].items()} for count in counts}
    bare = {count: figures[count][bare_step][0] for count in counts}
    for count in counts:
        print(f"baseline at {count:,} work orders: a keystroke into a bare text field "
              f"{bare[count]:.1f} ms median, {figures[count][bare_step][1]:.1f} ms p95")
    header = "".join(f" | {count:,}: median / p95 (x bare)" for count in counts)
    print(f"step{header} | goals at {counts[-1]:,} (figure/goal)")
    def cell(count, step):
        if step not in figures[count]:
            return " | —"
        median, p95 = figures[count][step]
        return f" | {median:.0f} / {p95:.0f} ms ({median / bare[count]:.1f}x)"

    for step in figures[counts[-1]]:
        if step == bare_step:
            continue
        cells = "".join(cell(count, step) for count in counts)
        small = figures[counts[0]].get(step) if len(counts) > 1 else None
        print(f"{step}{cells} | {goal_text(step, figures[counts[-1]][step], bare[counts[-1]], small)}")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("build", nargs="?", default="build")
    arguments.add_argument("--orders", type=int, action="append", help="work orders in the workspace (repeatable)")
    arguments.add_argument("--steps", nargs="*", choices=sorted(STEPS), default=list(STEPS),
                           help="the steps timed besides unlocking and the bare field (all of them when not given)")
    given = arguments.parse_args()
    build = REPOSITORY / given.build
    results = {}
    with tempfile.TemporaryDirectory() as scratch:
        for count in given.orders or ORDER_COUNTS:
            results[count] = bench_size(build, scratch, count, given.steps)
    report(results)


if __name__ == "__main__":
    main()
