// The whole workspace walked by keyboard against the real backend: every page
// and every view of a page is shown, and every enabled control the screen
// draws is pressed by Enter: the frame's controls, each page's own, the first
// row of each list, every item of each menu opened, every control of each
// dialog opened (nested dialogs are opened and closed). After each press, once
// the page is still, the focus is on a control or heading the window shows,
// never on the page body, a hidden element or a disabled control. The controls
// are found from what each screen draws, so a control added later is walked by
// itself; a list is walked in its first entry (row, item, day). Only sign-out and
// the window's own controls are left alone.
// Each look presses a quarter of each view's controls, a different quarter in
// each, picked from each control's place in the page (the same in every
// language), so that the four looks together press every control; each kind
// of dialog opened has all its controls pressed, in the first look opening it.
// A control a press brings onto the view (a panel's links, a pager's other end)
// is pressed by the look that brought it, whatever its share, the press that
// brought it repeated when it is gone. A control only one look draws (its own
// earlier presses made it) is pressed by it once the look owning its place has
// walked. Once the four looks ran, a control seen in a view and pressed there
// in no look fails the walk.
import assert from "node:assert/strict";
import { CALLS_AWAITED } from "../../harness/bridge.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { seedDirectory } from "../directory/directorySeed.mjs";

/** The directory's records, an active plan first (a list is walked in its first row) so that a visit can be created. */
function seed(state) {
  const seeded = seedDirectory(state);
  const paused = seeded.maintenance[0];
  seeded.maintenance = [{ ...paused, id: "plan-2", number: "MNT-0002", name: "Monthly AC check", active: true, notes: "" }, ...seeded.maintenance];
  return seeded;
}

const WALK_LOOKS = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));

/** Presses in one dialog before it counts as walked, should its controls keep changing. */
const DIALOG_PRESSES = 40;
/** Presses on one view before it counts as walked. */
const VIEW_PRESSES = 120;

// What the page-side helpers share: which controls count, and how one is named and checked.
function installWalker(callsAwaited) {
  const PRESSABLE = 'button, a[href], summary, [role="menuitemradio"], [role="menuitem"], [role="tab"]';
  const LEFT_ALONE = '.header-signout, .sidebar-signout, .settings-sign-out button, [aria-label="Window controls"] *';
  /** Whether `control` lies in an entry of a list other than its first: a row or item, or one of a week's like cells or more. */
  const inLaterEntry = (control) => {
    for (let entry = control.parentElement; entry?.parentElement; entry = entry.parentElement) {
      const alike = Array.from(entry.parentElement.children).filter((sibling) => sibling.tagName === entry.tagName && sibling.className === entry.className);
      const listed = entry.matches('tr, li, [role="row"], [role="listitem"]') ? 2 : 7;
      if (alike.length >= listed && alike[0] !== entry) return true;
    }
    return false;
  };
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return element.getClientRects().length > 0 && style.visibility !== "hidden" && box.width > 1 && box.height > 1 && !element.closest('[aria-hidden="true"], [inert]');
  };
  /** Where `element` stands in the page, by element names and places among like siblings: the same in every language. */
  const spotOf = (element) => {
    const steps = [];
    for (let at = element; at && at !== document.body; at = at.parentElement) {
      const alike = at.parentElement ? Array.from(at.parentElement.children).filter((sibling) => sibling.tagName === at.tagName) : [at];
      steps.push(`${at.tagName}${alike.indexOf(at)}`);
    }
    return steps.reverse().join("/");
  };
  const nameOf = (element) => (element.getAttribute("aria-label") || element.textContent || element.getAttribute("title") || "").trim().replace(/\s+/g, " ").slice(0, 60);
  const innermostDialog = () => Array.from(document.querySelectorAll('[role="dialog"]')).filter(shown).at(-1) ?? null;
  window.__walk = {
    /** The controls to press within `scope` ("dialog", "menu", "main" or "frame"), each with a name unique on the screen. */
    controls(scope) {
      let within = document;
      if (scope === "dialog") within = innermostDialog();
      if (scope === "menu") within = document.querySelector('[role="menu"]');
      if (!within) return [];
      const seen = new Map();
      return Array.from(within.querySelectorAll(PRESSABLE))
        .filter((control) => !control.matches(":disabled") && !control.matches(LEFT_ALONE) && shown(control))
        .filter((control) => !inLaterEntry(control))
        .filter((control) => scope !== "main" || (control.closest("main") && !control.closest('[role="dialog"], [role="menu"]')))
        .filter((control) => scope !== "frame" || (!control.closest("main") && !control.closest('[role="dialog"], [role="menu"]')))
        .map((control) => {
          const base = `${control.getAttribute("role") ?? control.tagName.toLowerCase()} "${nameOf(control)}"`;
          const count = (seen.get(base) ?? 0) + 1;
          seen.set(base, count);
          return { key: count > 1 ? `${base} #${count}` : base, spot: spotOf(control), control };
        });
    },
    focus(scope, key) {
      const found = this.controls(scope).find((entry) => entry.key === key);
      found?.control.focus();
      return found !== undefined && document.activeElement === found.control;
    },
    /** What is wrong with the focus now; null when it is on a shown, enabled control or heading. */
    focusFault() {
      const active = document.activeElement;
      if (!active || active === document.body || active === document.documentElement) return "the page body";
      const what = `${active.tagName.toLowerCase()} "${nameOf(active)}"`;
      if (!shown(active)) return `a hidden ${what}`;
      if (active.matches(":disabled")) return `a disabled ${what}`;
      const takesFocus = active.matches('button, a[href], input, select, textarea, summary, h1, h2, h3, h4, [role], [tabindex]');
      return takesFocus ? null : `${what}, neither a control nor a heading`;
    },
    /** Where the owner is: the page's heading and the views marked current, to tell when a press moved elsewhere. */
    place() {
      const heading = Array.from(document.querySelectorAll("main h1")).find(shown)?.textContent ?? "";
      const current = Array.from(document.querySelectorAll('[aria-current="page"], [aria-selected="true"][role="tab"]')).map(nameOf);
      return JSON.stringify([heading, current]);
    },
    /** Whether the page awaits no answer of the native side (a dialog that opens once one came) and shows nothing busy. */
    quiet() {
      return window[callsAwaited] === 0 && document.querySelector('[aria-busy="true"]') === null;
    },
    /** The page once it has drawn twice with its timers run: whether it is quiet, the focus's fault, the open menu and dialogs. */
    async state() {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve))));
      const dialogs = Array.from(document.querySelectorAll('[role="dialog"]')).filter(shown);
      return {
        quiet: this.quiet(),
        fault: this.focusFault(),
        menuOpen: document.querySelector('[role="menu"]') !== null,
        dialogs: dialogs.length,
        dialogTitle: dialogs.at(-1)?.getAttribute("aria-label") ?? "",
        place: this.place(),
        theme: document.documentElement.dataset.theme,
      };
    },
  };
}

/** A number of its own for a control's place, to pick the same share of controls in every run and language. */
function hashOf(key) {
  let hash = 0;
  for (const character of key) hash = (hash * 31 + character.codePointAt(0)) >>> 0;
  return hash;
}

/**
 * Walks the workspace in `look`: on each view, the controls whose place's number leaves `share.at` by `share.every`.
 * `shoot(name)` keeps a picture of the window where the focus went wrong. `walkedDialogs` holds the kinds of dialog
 * whose controls were pressed, by any look: one of them opened again is only closed.
 */
function walker(page, look, share, shoot, walkedDialogs, coverage) {
  const owner = (spot) => hashOf(spot) % share.every;
  /** Whether this look presses `entry`: in its share, or in the share of a look already walked that never saw it there. */
  const chosen = (where, entry) => owner(entry.spot) === share.at || (coverage.walked(owner(entry.spot)) && !coverage.isPressed(where, entry));
  const faults = [];
  let presses = 0;
  const walk = (method, ...args) => page.evaluate(([name, rest]) => window.__walk[name](...rest), [method, args]);
  const entries = (scope) => page.evaluate((within) => window.__walk.controls(within).map(({ key, spot }) => ({ key, spot })), scope);
  const keys = async (scope) => (await entries(scope)).map((entry) => entry.key);
  /** A dialog's kind: its title and controls, record numbers aside (two work orders with the same controls are one kind). */
  const dialogKind = async (title) => [title, ...(await keys("dialog")).sort()].join("|").replace(/\d+/g, "#");

  /**
   * The page's state once it awaits no answer, nothing is busy and it has drawn since: a dialog the page opens only
   * once the native side answered (a stored record's editor, after asking whether another window stored since) is
   * open by then, not opening later over whatever the walk does next.
   */
  async function settle() {
    for (;;) {
      await page.waitForFunction(() => window.__walk.quiet());
      const state = await walk("state");
      if (state.quiet) return state;
    }
  }

  /** Settles after a key and records where the focus is wrong; gives the state. */
  async function checked(what) {
    let state = await settle();
    if (state.fault) {
      faults.push(`${look.name}: ${what}: the focus is on ${state.fault}`);
      await shoot(`fault-${faults.length}`);
      if (process.env.WALK_TRACE) console.log(`       FAULT ${faults.at(-1)}`);
    }
    if (state.theme !== look.theme) {
      // A press of the appearance switch: the look's own theme again.
      await page.getByRole("group", { name: "Appearance" }).locator("button").nth(look.theme === "dark" ? 1 : 0).click();
      state = await settle();
    }
    return state;
  }

  /** Focuses the control `key` of `scope` and presses Enter; gives the state after, null when the control is gone. */
  async function press(scope, key, where) {
    if (!(await walk("focus", scope, key))) return null;
    presses += 1;
    if (process.env.WALK_TRACE) console.log(`       ${Date.now() % 1_000_000} ${where}: ${key}`);
    await page.keyboard.press("Enter");
    return checked(`${where}: Enter on ${key}`);
  }

  /** Closes every open menu and dialog by Escape, checking the focus after each; gives the state after. */
  async function closeAll(state, where) {
    for (let tries = 0; tries < 6 && (state.menuOpen || state.dialogs > 0); tries += 1) {
      await page.keyboard.press("Escape");
      state = await checked(`${where}: Escape`);
    }
    return state;
  }

  /** Each item of the open menu by Enter, the menu opened again by `reopen` before each. */
  async function walkMenu(reopen, where) {
    for (const item of await keys("menu")) {
      const open = await settle();
      if (!open.menuOpen && !(await reopen()).menuOpen) break;
      const after = await press("menu", item, `${where} › menu`);
      if (after) await closeAll(after, `${where} › menu`);
    }
  }

  /** Every control of the open dialog by Enter, the dialog opened again by `reopen` whenever a press closed it. */
  async function walkDialog(title, reopen, where, back) {
    const inside = `${where} › dialog "${title}"`;
    const pressed = new Set();
    for (let count = 0; count < DIALOG_PRESSES; count += 1) {
      const open = await settle();
      if (open.dialogs === 0 && (await reopen()).dialogs === 0) break;
      const next = (await keys("dialog")).find((key) => !pressed.has(key));
      if (!next) break;
      pressed.add(next);
      const dialogsBefore = (await settle()).dialogs;
      let after = await press("dialog", next, inside);
      if (!after) continue;
      if (after.menuOpen) after = await closeAll(after, inside);
      if (after.dialogs > dialogsBefore) {
        await page.keyboard.press("Escape");
        await checked(`${inside}: Escape on the dialog ${next} opened`);
      }
      await back();
    }
    await closeAll(await settle(), inside);
  }

  /**
   * Presses every control of `scope` on the view `show` brings up, each once: a control that opens a dialog or a
   * menu walks it, a control that leads elsewhere is followed by the view shown again.
   */
  async function walkView(scope, show, where) {
    await show();
    const home = (await settle()).place;
    /** Shows the view again when a press led elsewhere; gives the state. */
    const back = async () => {
      let state = await settle();
      if (state.place === home) return state;
      state = await closeAll(state, where);
      if (state.place === home) return state;
      await show();
      return settle();
    };
    const first = await entries(scope);
    /** Whether a control was brought by a press: neither its place nor its name was on the view when it was shown. */
    const shownFirst = { spots: new Set(first.map((entry) => entry.spot)), keys: new Set(first.map((entry) => entry.key)) };
    const brought = (entry) => !shownFirst.spots.has(entry.spot) && !shownFirst.keys.has(entry.key);
    const pressed = new Set();
    /** The controls a press brought and not yet pressed, each with the control whose press brought it. */
    const bringers = new Map();
    let last = null;
    for (let count = 0; count < VIEW_PRESSES; count += 1) {
      let found = await entries(scope);
      found.forEach((entry) => {
        coverage.see(where, entry);
        const waiting = pressed.has(entry.key) || bringers.has(entry.key) || coverage.isPressed(where, entry);
        if (last && brought(entry) && !waiting) bringers.set(entry.key, last);
      });
      const gone = [...bringers].find(([key]) => !found.some((entry) => entry.key === key));
      if (gone && !found.some((entry) => bringers.has(entry.key))) {
        // What a press brought is gone (a panel closed): the press again, once, brings it back.
        const [key, bringer] = gone;
        bringers.delete(key);
        if (await press(scope, bringer, where)) {
          last = bringer;
          found = await entries(scope);
          if (found.some((entry) => entry.key === key)) bringers.set(key, bringer);
        }
      }
      const picked = found.find((entry) => !pressed.has(entry.key) && bringers.has(entry.key)) ?? found.find((entry) => !pressed.has(entry.key) && chosen(where, entry));
      const next = picked?.key;
      if (!next) break;
      bringers.delete(next);
      coverage.pressed(where, picked);
      pressed.add(next);
      last = next;
      const reopen = async () => {
        const state = await back();
        if (state.menuOpen || state.dialogs > 0 || !(await walk("focus", scope, next))) return state;
        await page.keyboard.press("Enter");
        return settle();
      };
      const after = await press(scope, next, where);
      if (!after) continue;
      if (after.menuOpen) await walkMenu(reopen, `${where} › ${next}`);
      else if (after.dialogs > 0) {
        const kind = await dialogKind(after.dialogTitle);
        if (!walkedDialogs.has(kind)) {
          walkedDialogs.add(kind);
          await walkDialog(after.dialogTitle, reopen, `${where} › ${next}`, back);
        }
        await closeAll(await settle(), `${where} › ${next}`);
      }
      await back();
    }
  }

  return { walkView, faults, presses: () => presses };
}

/**
 * What the looks together saw and pressed in each view. A control counts as pressed when its place in its view was
 * pressed in some look (in whatever language it was named there), a control of its name was pressed in that view
 * (its place shifted by something shown above it), or the same control, same place and name, was pressed in another
 * view (a panel every page draws).
 */
function coverageOfLooks() {
  const seen = new Map();
  const pressed = new Set();
  const marks = (view, { spot, key }) => [JSON.stringify(["place", view, spot]), JSON.stringify(["name", view, key]), JSON.stringify(["drawn", spot, key])];
  const isPressed = (view, entry) => marks(view, entry).some((mark) => pressed.has(mark));
  const walkedShares = new Set();
  /**
   * Whether `entry` is a day or visit of a calendar whose period moved: named by a date (a year in its name) in a view
   * where some place showed two dates. The period each look leaves the calendar at decides the days it draws where.
   */
  const dated = (key) => /\b\d{4}\b/.test(key);
  const periodMoved = (view) => {
    const dates = new Map();
    for (const other of seen.values()) {
      if (other.view !== view || !dated(other.key)) continue;
      if (dates.has(other.spot) && dates.get(other.spot) !== other.key) return true;
      dates.set(other.spot, other.key);
    }
    return false;
  };
  const movesWithPeriod = (entry) => dated(entry.key) && periodMoved(entry.view);
  return {
    see: (view, entry) => seen.set(JSON.stringify([view, entry.spot, entry.key]), { view, spot: entry.spot, key: entry.key }),
    pressed: (view, entry) => marks(view, entry).forEach((mark) => pressed.add(mark)),
    isPressed,
    walk: (at) => walkedShares.add(at),
    walked: (at) => walkedShares.has(at),
    /** The controls seen and pressed in no look, as "view: key". */
    unpressed: () =>
      [...seen.values()].filter((entry) => !isPressed(entry.view, entry) && !movesWithPeriod(entry)).map(({ view, key }) => `${view}: ${key}`),
  };
}

/** The views of the workspace, found from its navigation: each group of the main navigation, and each tab or section its page draws. */
async function views(page) {
  const groups = await page.locator('nav[aria-label="Main Navigation"] button[data-guide]').evaluateAll((buttons) => buttons.map((button) => button.dataset.guide));
  const found = [];
  for (const group of groups) {
    const openGroup = () => page.locator(`nav[aria-label="Main Navigation"] button[data-guide="${group}"]`).click();
    await openGroup();
    const switches = await page.evaluate(() =>
      Array.from(document.querySelectorAll('nav:not([aria-label="Main Navigation"]), [role="tablist"]'))
        .filter((bar) => bar.getClientRects().length > 0 && bar.querySelectorAll("button").length > 1)
        .map((bar) => ({ label: bar.getAttribute("aria-label"), count: bar.querySelectorAll("button").length })),
    );
    const tabs = switches.flatMap(({ label, count }, bar) => Array.from({ length: count }, (_, index) => ({ label, bar, index })));
    if (tabs.length === 0) found.push({ name: group, show: openGroup });
    // Named by places, not labels: a view is the same in every language, so the looks' presses add up.
    for (const { label, bar, index } of tabs) {
      found.push({
        name: `${group} › switch ${bar + 1} › ${index + 1}`,
        async show() {
          await openGroup();
          await page.locator(`nav[aria-label="${label}"], [role="tablist"][aria-label="${label}"]`).locator("button").nth(index).click();
        },
      });
    }
  }
  // Settings last: its text size and its save change the look the rest is walked in.
  return [...found.filter((view) => !view.name.startsWith("settings")), ...found.filter((view) => view.name.startsWith("settings"))];
}

export function register(test) {
  const walkedDialogs = new Set();
  const coverage = coverageOfLooks();
  const walkedLooks = new Set();
  WALK_LOOKS.forEach((look, index) => {
    const share = { every: WALK_LOOKS.length, at: index };
    test(`keyboard walk (${look.name}): Enter on its share of the controls of every page, view, list's first row and menu, and on every control of the dialogs they open, leaves the focus on a shown control or heading`, async ({ browser, urls, screenshotDir }) => {
      const session = await startSignedInHost({ seed });
      try {
        const { page, problems } = await openWorkspace(browser, urls, session);
        await page.addInitScript(installWalker, CALLS_AWAITED);
        await showLook(page, session, look);
        const shoot = await lookShooter(page, screenshotDir, "keyboard-walk");
        const walk = walker(page, look, share, (name) => shoot(name, look), walkedDialogs, coverage);
        const overview = () => page.locator('nav[aria-label="Main Navigation"] button[data-guide="overview"]').click();
        let shownViews = [];
        try {
          await walk.walkView("frame", overview, "the frame");
          shownViews = await views(page);
          assert.ok(shownViews.length >= 10, `the views found: ${shownViews.map((view) => view.name).join(", ")}`);
          for (const view of shownViews) await walk.walkView("main", view.show, view.name);
        } catch (error) {
          // The picture is kept where it can be; the walk's own error is the one told.
          await shoot("stopped", look).catch(() => undefined);
          throw error;
        }
        console.log(`     ${look.name}: ${shownViews.length} views, ${walk.presses()} presses`);
        assert.deepEqual(walk.faults, []);
        assert.deepEqual(problems(), []);
        walkedLooks.add(look.name);
        coverage.walk(share.at);
        if (walkedLooks.size === WALK_LOOKS.length) {
          const unpressed = coverage.unpressed();
          assert.deepEqual(unpressed, [], `controls seen and pressed in no look:\n${unpressed.join("\n")}`);
        }
        await page.close();
      } finally {
        await session.close();
      }
    });
  });
}
