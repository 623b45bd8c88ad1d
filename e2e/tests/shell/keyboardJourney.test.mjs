// The workspace by keyboard alone against the real backend: wherever a key
// press replaces what held the focus (a section's last "Next Section", a day
// chosen in the calendar, a page opened from a page, a status menu left with
// Tab), the focus lands on what is now shown and never on the page body (no
// key of the walk is pressed there); a
// check's message is tied to the field it names; suggestions read with a
// break between their texts; and "Back up now" pressed twice at once backs
// up once. In light, dark, right to left and at 140 %: a notice whose time is
// up, or that the next notice replaces, while its Dismiss has the focus gives
// the focus back; a pager pressed to either end keeps it on the pager; and the
// control after Text size's Reset is one the window draws; Cancel Google
// sign-in, which the program gives the focus while Google is awaited, presses
// by Enter and by Space.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { createAccountBackend } from "../fixtures/accountBackend.mjs";
import { watchBodyFocus } from "../fixtures/bodyFocus.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const CLIENT = { id: "c-sea", number: "CLT-0101", name: "Sea View Hotel", phone: "+94771234567", mobile: "+94771234567", addressLine1: "1 Beach Rd", city: "Galle" };
const EQUIPMENT = { id: "eq-1", number: "EQP-0001", name: "Split AC", status: "Active", registryVersion: 1 };

function seed(state) {
  return { ...state, clients: [CLIENT], equipment: [EQUIPMENT] };
}

const KEYBOARD_LOOKS = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));

/** Three pages of clients and of equipment. */
function manyRecords(state) {
  const numbered = (count, record) => Array.from({ length: count }, (_, index) => record(String(index + 1).padStart(4, "0"), index));
  return {
    ...state,
    clients: numbered(25, (number, index) => ({ ...CLIENT, id: `c-${index}`, number: `CLT-${number}`, name: `Client ${number}` })),
    equipment: numbered(25, (number, index) => ({ ...EQUIPMENT, id: `eq-${index}`, number: `EQP-${number}`, name: `Unit ${number}` })),
  };
}

// The places of the settings sections in their navigation, whose names follow the language shown.
const TEXT_SIZE = 5;
const BACKUPS = 8;

async function settingsSection(page, place) {
  await goTo(page, "settings");
  await page.getByRole("navigation", { name: "Settings sections" }).locator("button").nth(place).click();
}

/** Presses the focused control by Enter until it is disabled; gives what has the focus then. */
async function pressToTheEnd(page, control) {
  await control.focus();
  for (let press = 0; press < 10 && !(await control.isDisabled()); press += 1) await page.keyboard.press("Enter");
  assert.equal(await control.isDisabled(), true, "the pager reached its end");
  return focused(page);
}

/** What has the focus: "body", or the element's tag with its accessible text, and whether it lies in the open dialog. */
const focused = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return { body: true, text: "body" };
    const label = active.labels?.[0]?.querySelector("span")?.textContent ?? active.labels?.[0]?.textContent;
    return {
      body: false,
      tag: active.tagName.toLowerCase(),
      id: active.id,
      text: (active.getAttribute("aria-label") || label || active.textContent || "").trim(),
      inDialog: active.closest('[role="dialog"]') !== null,
    };
  });

async function shooter(page, screenshotDir) {
  const folder = join(screenshotDir, "keyboard");
  await mkdir(folder, { recursive: true });
  return (name) => page.screenshot({ path: join(folder, `${name}.png`) });
}

/** Opens a page through the sidebar by its group, then a module tab when given. */
async function goTo(page, group, tab) {
  await page.getByRole("navigation", { name: "Main Navigation" }).locator(`[data-guide="${group}"]`).click();
  if (tab) await page.locator("nav.module-tabs").getByRole("button", { name: tab }).click();
}

/** Presses "Next Section" by keyboard until the last section, giving each field the focus landed on. */
async function nextSectionsByKeyboard(page, dialog) {
  const landed = [];
  const next = dialog.getByRole("button", { name: /^Next Section/ });
  while ((await next.count()) > 0) {
    await next.focus();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement?.closest(".dialog-actions") === null);
    landed.push(await focused(page));
  }
  return landed;
}

export function register(test) {
  test("keyboard: Next Section moves the focus to the next section's first field in the client, employee, product, equipment and maintenance plan editors", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const keysOnBody = await watchBodyFocus(page);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      const editors = [
        ["clients", null, "New Client", "New Client", ["Address Line 01", "Add Contact"]],
        ["employees", null, "New Employee", "New Employee", ["Address Line 01", "Owner"]],
        ["products", null, "Add Product", "Add Product", ["Purchase Cost (Optional)", "Warranty Included"]],
        ["equipment", null, "Add Equipment", "Add Equipment", ["Model (Optional)"]],
        ["schedule", "Maintenance", "New Maintenance Plan", "New Maintenance Plan", ["Plan Employee", "Plan Next Due"]],
      ];
      for (const [group, tab, open, title, fields] of editors) {
        await goTo(page, group, tab);
        await page.getByRole("button", { name: open }).first().click();
        const dialog = page.getByRole("dialog", { name: title });
        await dialog.waitFor();
        const landed = await nextSectionsByKeyboard(page, dialog);
        assert.deepEqual(
          landed.map((field) => field.inDialog && field.text),
          fields,
          `${title}: the focus after each Next Section: ${JSON.stringify(landed)}`,
        );
        await shot(`next-section-${group}`);
        await page.keyboard.press("Escape");
        await dialog.waitFor({ state: "detached" });
      }
      assert.deepEqual(await keysOnBody(), [], "no key is pressed with the focus on the page body");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("request editor: a section shown by Next Section, or a field a refusal names, takes the focus without opening its suggestions; the owner's click, Tab or typing opens them", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const keysOnBody = await watchBodyFocus(page);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      const suggestions = page.locator(".search-select-popup");
      await page.keyboard.press("Control+Alt+n");
      const request = page.getByRole("dialog", { name: "New service request" });
      const client = request.getByRole("combobox", { name: "Client" });
      const service = request.getByRole("combobox", { name: "Service category" });
      const next = request.getByRole("button", { name: /^Next Section/ });

      // A refusal sends the focus to the client box; its list waits for the owner's typing.
      await next.click();
      await request.getByRole("alert").waitFor();
      assert.equal((await focused(page)).id, "request-client");
      assert.equal(await suggestions.count(), 0, "the refusal's focus opens no list");
      await page.keyboard.type("Sea");
      await page.getByRole("option", { name: "Sea View Hotel, CLT-0101, +94 77 123 4567" }).click();

      // Pressed by mouse and by keyboard, Next Section lands on the service box with its list closed.
      for (const press of ["click", "Enter"]) {
        if (press === "click") await next.click();
        else {
          await next.focus();
          await page.keyboard.press("Enter");
        }
        await page.waitForFunction(() => document.activeElement?.id === "request-service");
        assert.equal(await suggestions.count(), 0, `Next Section by ${press} opens no list`);
        assert.equal(await service.getAttribute("aria-expanded"), "false");
        await shot(`next-section-service-closed-${press}`);
        // A click meant for the field under where the list would stand reaches it.
        await request.getByLabel("Problem or requested work").click();
        assert.equal((await focused(page)).text, "Problem or requested work");
        assert.equal(await service.inputValue(), "", "no service was picked");
        if (press === "click") await request.getByRole("tab").first().click();
      }

      // The owner's own focus opens the list: Shift+Tab back into the box, a click on it, typing in it.
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Shift+Tab");
      await page.waitForFunction(() => document.activeElement?.id === "request-service");
      await suggestions.waitFor();
      await page.keyboard.press("Escape");
      await suggestions.waitFor({ state: "detached" });
      await service.click();
      await suggestions.waitFor();
      await page.keyboard.press("Escape");
      await suggestions.waitFor({ state: "detached" });
      await page.keyboard.type("A");
      await suggestions.waitFor();
      assert.deepEqual(await keysOnBody(), [], "no key is pressed with the focus on the page body");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("keyboard: a day or month chosen in the calendar, a page opened from a page and a status menu left with Tab keep the focus on what is shown", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const keysOnBody = await watchBodyFocus(page);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);

      // The overview heading's "Calendar" goes with the overview page.
      const calendar = page.locator(".page-heading .actions").getByRole("button", { name: "Calendar" });
      await calendar.focus();
      await page.keyboard.press("Enter");
      await page.locator(".calendar-module").waitFor();
      assert.deepEqual(await focused(page).then(({ tag, text }) => [tag, text]), ["h1", "Calendar"]);
      await shot("calendar-page-heading");

      const view = (name) => page.getByRole("tablist", { name: "Day / Week / Month / Year" }).getByRole("tab", { name });
      const heading = page.locator(".cal-period-heading h2");
      const chosen = [];
      // Each way of choosing from a grid: the control to press, and the view it opens.
      const choices = [
        ["Month", () => page.locator(".cal-month-grid [data-grid-day][tabindex='0']"), "Day"],
        ["Week", () => page.locator(".cal-day-heading").first(), "Day"],
        ["Year", () => page.locator(".cal-year-grid [data-grid-day][tabindex='0']").first(), "Day"],
        ["Year", () => page.locator(".cal-month-title").nth(2), "Month"],
      ];
      for (const [from, control, to] of choices) {
        await view(from).click();
        await control().focus();
        await page.keyboard.press("Enter");
        await page.waitForFunction((name) => document.querySelector('[role="tab"][aria-selected="true"]')?.textContent === name, to);
        const now = await focused(page);
        chosen.push([from, to, now.tag, now.text === (await heading.textContent())]);
      }
      assert.deepEqual(chosen, choices.map(([from, , to]) => [from, to, "h2", true]), "the period's heading takes the focus from the grid");
      await page.keyboard.press("Tab");
      assert.equal((await focused(page)).text, "Previous Period", "Tab goes on from the heading");
      await shot("calendar-month-chosen-heading");

      // A status menu, left with Tab, Shift+Tab or Escape, closes and gives the focus back to its button.
      await goTo(page, "equipment");
      const status = page.getByRole("button", { name: "EQP-0001 Status: Active" });
      const menu = page.getByRole("menu", { name: "EQP-0001 Status" });
      for (const key of ["Tab", "Shift+Tab", "Escape"]) {
        await status.focus();
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "menuitemradio");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press(key);
        await menu.waitFor({ state: "detached" });
        assert.equal((await focused(page)).text, "EQP-0001 Status: Active", `after ${key}`);
      }
      await status.focus();
      await page.keyboard.press("Enter");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      // The button shows the stored choice a moment before the menu closes and gives the focus back.
      await menu.waitFor({ state: "detached" });
      assert.equal((await focused(page)).text, "EQP-0001 Status: Retired", "a choice gives the focus back to the button");
      assert.equal((await session.host.workspace()).state.equipment[0].status, "Retired");
      await shot("equipment-status-after-menu");
      assert.deepEqual(await keysOnBody(), [], "no key is pressed with the focus on the page body");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("keyboard: a check's message is tied to its field, client suggestions read with a break, and Back up now pressed twice at once backs up once", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const keysOnBody = await watchBodyFocus(page);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      /** The focused field's invalid mark and the text of what describes it. */
      const focusedField = () =>
        page.evaluate(() => {
          const active = document.activeElement;
          const described = (active?.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
          return { id: active?.id, invalid: active?.getAttribute("aria-invalid"), description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" ") };
        });

      await goTo(page, "clients");
      await page.getByRole("button", { name: "New Client" }).first().click();
      const client = page.getByRole("dialog", { name: "New Client" });
      await client.getByRole("button", { name: /^Save Client/ }).focus();
      await page.keyboard.press("Enter");
      const clientMessage = (await client.getByRole("alert").textContent()).trim();
      assert.deepEqual(await focusedField(), { id: "person-clientType", invalid: "true", description: clientMessage });
      await shot("client-editor-message-tied");
      await page.keyboard.press("Escape");
      await client.waitFor({ state: "detached" });

      await goTo(page, "overview");
      await page.locator(".page-heading .actions").getByRole("button", { name: "New service request" }).click();
      const request = page.getByRole("dialog", { name: "New service request" });
      await request.getByRole("button", { name: /^Next Section/ }).focus();
      await page.keyboard.press("Enter");
      await request.getByRole("alert").waitFor();
      assert.deepEqual(await focusedField(), { id: "request-client", invalid: "true", description: "Select A Saved Client Or Register A New Client." });
      await page.keyboard.type("Sea");
      await request.page().getByRole("option", { name: "Sea View Hotel, CLT-0101, +94 77 123 4567" }).waitFor();
      await shot("request-client-suggestion");
      await page.keyboard.press("Enter");
      assert.deepEqual(await focusedField(), { id: "request-client", invalid: null, description: "" }, "a chosen client takes the message and its tie away");
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: "Discard changes" }).click();
      await request.waitFor({ state: "detached" });

      await goTo(page, "settings");
      await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: "Backups & recovery" }).click();
      await page.locator(".backup-health").waitFor();
      const runs = () => session.host.calls.filter((call) => call.args?.path === "backups/run").length;
      const copies = async () => (await session.host.api("backups/status")).copies.length;
      const before = await copies();
      // The second of two presses at once comes while the first backup runs, with the button disabled: the focus waits on its panel.
      assert.deepEqual(await keysOnBody(), [], "no key before the two presses is pressed with the focus on the page body");
      await page.getByRole("button", { name: "Back up now" }).focus();
      await page.keyboard.press("Space");
      await page.keyboard.press("Space");
      await page.locator(".toast").getByText("Workspace Backup Saved", { exact: true }).waitFor();
      await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Back up now");
      assert.deepEqual(await keysOnBody(), [], "the second press, while the first backup runs, lands beside the disabled button");
      assert.equal(runs(), 1, "two presses at once make one backup");
      assert.equal(await copies(), before + 1);
      await shot("backups-after-two-presses");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("keyboard, in four looks: a notice that goes while its Dismiss has the focus gives it back, a pager pressed to its ends keeps it, and Text size's Reset is followed by a drawn control", async ({ browser, urls, screenshotDir }) => {
    const saved = await mkdtemp(join(tmpdir(), "quorin-e2e-notice-"));
    const session = await startSignedInHost({ seed: manyRecords, env: { QUORIN_HOST_DIALOG: saved } });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "keyboard");
      const toast = page.locator(".toast");
      const dismiss = toast.getByRole("button", { name: "Dismiss notification" });
      for (const look of KEYBOARD_LOOKS) {
        await showLook(page, session, look);
        const keysOnBody = await watchBodyFocus(page);

        // A notice replaced by the next one, then one whose time is up, while its Dismiss has the focus.
        await settingsSection(page, BACKUPS);
        const backUp = page.getByRole("button", { name: "Back up now" });
        const exportCopy = page.getByRole("button", { name: "Export local backup" });
        await backUp.focus();
        await page.keyboard.press("Enter");
        await toast.getByText("Workspace Backup Saved", { exact: true }).waitFor();
        await session.host.holdDialogs();
        await exportCopy.focus();
        await page.keyboard.press("Enter");
        await dismiss.focus();
        await shot("notice-dismiss-focused", look);
        await session.host.openDialogs();
        await toast.getByText("Backup Saved", { exact: true }).waitFor();
        await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Export local backup");
        await dismiss.focus();
        await toast.waitFor({ state: "detached" });
        await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Export local backup");

        // Each pager pressed to either end: the focus stays on the pager, on a control that stays.
        const ends = [];
        for (const group of ["clients", "equipment"]) {
          await goTo(page, group);
          const pager = page.locator(".pagination");
          for (const button of ["Next", "Previous"]) {
            const landed = await pressToTheEnd(page, pager.getByRole("button", { name: button, exact: true }));
            ends.push([group, button, landed.text, await page.evaluate(() => document.activeElement?.closest(".pagination") !== null)]);
          }
          await shot(`pager-start-${group}`, look);
        }
        assert.deepEqual(ends, [
          ["clients", "Next", "Previous", true],
          ["clients", "Previous", "Next", true],
          ["equipment", "Next", "3", true],
          ["equipment", "Previous", "1", true],
        ], look.name);

        // Text size: Reset, then Tab: the size range has the focus, and the window draws it.
        await settingsSection(page, TEXT_SIZE);
        await page.locator(".settings-zoom button").nth(2).focus();
        await page.keyboard.press("Enter");
        await page.keyboard.press("Tab");
        const range = await page.evaluate(() => {
          const active = document.activeElement;
          const box = active?.getBoundingClientRect();
          return { type: active?.getAttribute("type"), width: Math.round(box?.width ?? 0), height: Math.round(box?.height ?? 0) };
        });
        assert.equal(range.type, "range", look.name);
        assert.ok(range.width > 40 && range.height > 8, `${look.name}: the focused size range is drawn ${range.width} × ${range.height}`);
        await shot("text-size-range-focused", look);
        assert.deepEqual(await keysOnBody(), [], `${look.name}: no key is pressed with the focus on the page body`);
      }
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
      await rm(saved, { recursive: true, force: true });
    }
  });

  test("keyboard, in four looks: Cancel Google sign-in, given the focus while Google is awaited, presses by Enter and by Space", async ({ browser, urls, screenshotDir }) => {
    const backend = await createAccountBackend();
    // Google never answers: the sign-in waits until the owner cancels it.
    const awaiting = { invoke: (cmd, args) => (cmd === "api_call" && args?.path === "google/poll" ? Promise.resolve({ ok: true, value: { pending: true } }) : backend.invoke(cmd, args)) };
    const { page, problems } = await openPage(browser.context, `${urls.interface}/`, { backend: awaiting, reducedMotion: "reduce" });
    try {
      const shot = await lookShooter(page, screenshotDir, "keyboard");
      const google = page.getByRole("button", { name: "Continue with Google" });
      const cancel = page.getByRole("button", { name: "Cancel Google sign-in" });
      for (const look of KEYBOARD_LOOKS) {
        // The sign-in screen has no stored settings: the page is set as a stored look would set it.
        await page.evaluate((theme) => localStorage.setItem("quorin-appearance", theme), look.theme);
        await page.setViewportSize(look.viewport);
        await page.reload();
        await google.waitFor();
        await page.evaluate(({ language, zoom }) => {
          document.documentElement.lang = language;
          document.documentElement.dir = language === "ar" ? "rtl" : "ltr";
          document.documentElement.style.setProperty("--scale", String(zoom / 100));
        }, look);
        const keysOnBody = await watchBodyFocus(page);
        for (const key of ["Enter", "Space"]) {
          await google.focus();
          await page.keyboard.press("Enter");
          await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Cancel Google sign-in");
          if (key === "Enter") await shot("google-cancel-focused", look);
          const cancels = backend.paths().filter((path) => path === "google/cancel").length;
          await page.keyboard.press(key);
          await cancel.waitFor({ state: "detached" });
          await page.getByText("Google sign-in cancelled.").waitFor();
          assert.equal(backend.paths().filter((path) => path === "google/cancel").length, cancels + 1, `${look.name}: ${key} cancels the attempt`);
          await page.waitForFunction(() => document.activeElement?.textContent?.trim() === "Continue with Google");
        }
        assert.deepEqual(await keysOnBody(), [], `${look.name}: no key is pressed with the focus on the page body`);
      }
      assert.deepEqual(problems(), []);
    } finally {
      await page.close();
    }
  });

  test("keyboard: a role deleted from its row, or a status that filters its row away, leaves the focus on the row that takes its place", async ({ browser, urls }) => {
    const equipment = ["Split AC", "Chiller", "VRF"].map((name, index) => ({ ...EQUIPMENT, id: `eq-${index + 1}`, number: `EQP-000${index + 1}`, name }));
    const session = await startSignedInHost({ seed: (state) => ({ ...seed(state), equipment, roles: ["Owner", "Helper", "Driver", "Trainee"] }) });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const keysOnBody = await watchBodyFocus(page);
      await page.setViewportSize({ width: 1440, height: 960 });
      await goTo(page, "employees");
      await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button").nth(2).click();
      const rowOf = (role) => page.locator(".people-directory tbody tr").filter({ has: page.getByRole("cell", { name: role, exact: true }) });
      for (const [role, next] of [["Driver", "Trainee"], ["Trainee", "Helper"]]) {
        await rowOf(role).getByRole("button", { name: "Delete Role" }).focus();
        await page.keyboard.press("Enter");
        const confirm = page.getByRole("dialog", { name: "Delete Role?" });
        await confirm.getByRole("button", { name: "Delete Role" }).focus();
        await page.keyboard.press("Enter");
        await confirm.waitFor({ state: "detached" });
        await rowOf(role).waitFor({ state: "detached" });
        const landed = await page.evaluate(() => document.activeElement?.closest("tr")?.textContent ?? document.activeElement?.tagName);
        assert.ok(landed.includes(next), `after deleting ${role} the focus is on ${landed}`);
      }

      // Equipment shown by "Active" only: EQP-0002 made "Retired" leaves the table, and EQP-0003's row takes the focus.
      await goTo(page, "equipment");
      await page.locator(".catalog-page select").first().selectOption("Active");
      await page.getByRole("button", { name: "EQP-0002 Status: Active" }).focus();
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "menuitemradio");
      await page.getByRole("menuitemradio", { name: "Retired" }).focus();
      await page.keyboard.press("Enter");
      await page.getByRole("button", { name: "EQP-0002 Status: Active" }).waitFor({ state: "detached" });
      await page.waitForFunction(() => document.activeElement?.closest("tr")?.textContent?.includes("EQP-0003"));
      assert.deepEqual(await keysOnBody(), [], "no key is pressed with the focus on the page body");
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
