// Refusals and the focus the program moves, by keyboard against the real
// backend, in light, dark, right to left and at 140 %: a refused PDF download
// pressed again is read again with the focus kept on its button, a download
// or a report's export cancelled in the save dialog gives the focus back to
// its button; Next
// Section into "Resources & Team" lands on a control the window draws; a
// settings refusal puts the caret in its box without opening its list, the
// business phone's in every language; a
// service zone refused for its cities sends the focus to the city entry, and a
// maintenance plan's refusal opens the section of the field it names and
// sends the focus there.
// Nowhere does the focus fall to the page body.
import assert from "node:assert/strict";
import { goToPage } from "../directory/views.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const SHOWN_LOOKS = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));
const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 800, height: 900 };

/** Where the focus is: the page body, or the control with its text, its dialog, and whether the window draws it. */
const focused = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return { body: true };
    const described = (active.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return {
      body: false,
      id: active.id,
      text: (active.getAttribute("aria-label") || active.textContent || "").trim(),
      drawn: active.getClientRects().length > 0,
      inSwitch: active.closest(".resource-switch") !== null,
      inActions: active.closest(".dialog-actions") !== null,
      expanded: active.getAttribute("aria-expanded"),
      invalid: active.getAttribute("aria-invalid"),
      description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" "),
    };
  });

/** A backend whose save dialogs are all closed unanswered. */
const cancellingDialogs = (host) => ({
  invoke: (cmd, args) => host.invoke(cmd, args, cmd === "save_quotation_pdf" || cmd === "save_export_file" ? null : undefined),
});

async function seeded() {
  const { refusalWorkspace } = await importTypeScript("e2e/tests/shell/refusalSeed.ts");
  return startSignedInHost({ seed: () => refusalWorkspace() });
}

/** Presses the focused control by keyboard and waits until the program has settled the focus elsewhere than the body. */
async function pressNextSection(page, dialog) {
  await dialog.getByRole("button", { name: /^Next Section/ }).focus();
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement !== document.body && document.activeElement?.closest(".dialog-actions") === null);
}

export function register(test) {
  test("refusals: a refused PDF download pressed again by keyboard is read again and keeps the focus; a cancelled one gives it back", async ({ browser, urls, screenshotDir }) => {
    const session = await seeded();
    try {
      const { page, problems } = await openWorkspace(browser, urls, { host: cancellingDialogs(session.host) });
      const shot = await lookShooter(page, screenshotDir, "refusals");
      for (const look of SHOWN_LOOKS) {
        await showLook(page, session, look);
        await goToPage(page, "billing", 1);
        const row = page.locator(".refined-directory tbody tr").filter({ hasText: "INV-0002" });
        const download = row.locator(".pdf-download button");
        await download.focus();
        await page.keyboard.press("Enter");
        const first = row.getByRole("alert");
        await first.waitFor();
        const message = (await first.textContent()).trim();
        assert.notEqual(message, "", `${look.name}: the refusal says why`);
        await first.evaluate((line) => (line.dataset.firstPress = "shown"));
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.querySelector("[data-first-press]") === null);
        assert.equal((await row.getByRole("alert").textContent()).trim(), message, `${look.name}: the second press says it again`);
        assert.equal((await focused(page)).text, await download.textContent(), `${look.name}: the button keeps the focus`);
        await shot("pdf-refused-twice", look);

        // A download of the same kind whose save dialog is closed: the button is disabled while it runs and has the focus back.
        await goToPage(page, "billing", 0);
        const quotation = page.locator(".refined-directory tbody tr").first().locator(".pdf-download button");
        await quotation.focus();
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => !document.querySelector(".pdf-download button[aria-busy=true]"));
        await page.waitForFunction(() => document.activeElement?.closest(".pdf-download") !== null);

        // A report's export whose save dialog is closed, the same way.
        await goToPage(page, "reports");
        await page.getByLabel("Report Category").selectOption("Invoiced Sales");
        const csv = page.getByRole("button", { name: "Generate CSV Report" });
        await csv.evaluate((button) => {
          button.dataset.disabledOnce = "";
          new MutationObserver(() => {
            if (button.disabled) button.dataset.disabledOnce = "yes";
          }).observe(button, { attributes: true, attributeFilter: ["disabled"] });
        });
        await csv.focus();
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => {
          const button = document.querySelector("[data-disabled-once=yes]");
          return button !== null && !button.disabled && document.activeElement === button;
        });
      }
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("refusals: Next Section into Resources & Team lands on a control the window draws, in the request and work-order editors, wide and narrow", async ({ browser, urls, screenshotDir }) => {
    const session = await seeded();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "refusals");
      const editors = [
        {
          name: "request",
          open: async () => {
            await goToPage(page, "work", 1);
            await page.getByRole("button", { name: "Open request REQ-0002" }).click();
            await page.getByRole("dialog", { name: "Quotation · QTN-0002" }).getByRole("button", { name: "Edit request" }).click();
            const dialog = page.getByRole("dialog", { name: "Edit service request" });
            await pressNextSection(page, dialog);
            return dialog;
          },
          close: async (dialog) => {
            await page.keyboard.press("Escape");
            await dialog.waitFor({ state: "detached" });
          },
        },
        {
          name: "work-order",
          open: async () => {
            await goToPage(page, "work", 0);
            await page.getByRole("button", { name: "Open work order WO-0001" }).click();
            const dialog = page.getByRole("dialog", { name: "Work order · WO-0001" });
            await dialog.getByRole("button", { name: "Edit Work Order" }).click();
            await dialog.getByRole("button", { name: /^Next Section/ }).waitFor();
            return dialog;
          },
          close: async (dialog) => {
            await page.keyboard.press("Escape");
            await dialog.waitFor({ state: "detached" });
          },
        },
      ];
      for (const look of SHOWN_LOOKS) {
        await showLook(page, session, look);
        for (const [size, viewport] of [["wide", WIDE], ["narrow", NARROW]]) {
          await page.setViewportSize(viewport);
          for (const editor of editors) {
            const dialog = await editor.open();
            await pressNextSection(page, dialog);
            await dialog.getByRole("tab", { name: "Resources & Team", selected: true }).waitFor();
            const landed = await focused(page);
            const where = `${editor.name}, ${look.name}, ${size}: ${JSON.stringify(landed)}`;
            assert.ok(!landed.body && landed.drawn && !landed.inActions, where);
            // A wide window leaves the card switch out; a narrow one shows it first.
            assert.equal(landed.inSwitch, size === "narrow", where);
            if (look.name === "light" || size === "wide") await shot(`next-section-resources-${editor.name}-${size}`, look);
            await editor.close(dialog);
          }
        }
      }
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });

  test("refusals: a settings refusal, a service zone's and a maintenance plan's put the focus on the field they name, marked and described, with no list opened", async ({ browser, urls, screenshotDir }) => {
    const session = await seeded();
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "refusals");
      const lists = page.locator(".search-select-popup");
      for (const look of SHOWN_LOOKS) {
        await showLook(page, session, look);

        // Settings: the business type emptied, then a currency that is no code.
        await goToPage(page, "settings");
        const save = page.locator(".settings-save-bar button[type=submit]");
        for (const [id, typed] of [["setting-type", ""], ["setting-currency", "L1"]]) {
          const box = page.locator(`#${id}`);
          await box.fill(typed);
          await page.keyboard.press("Escape");
          await save.focus();
          await page.keyboard.press("Enter");
          await page.waitForFunction((field) => document.activeElement?.id === field, id);
          const landed = await focused(page);
          assert.deepEqual([landed.expanded, landed.invalid], ["false", "true"], `${look.name}, ${id}: ${JSON.stringify(landed)}`);
          assert.equal(await lists.count(), 0, `${look.name}, ${id}: the refusal's focus opens no list`);
          await shot(`settings-refused-${id}`, look);
          await box.fill(id === "setting-type" ? "HVAC" : "LKR");
          await page.keyboard.press("Escape");
        }
        // A business phone of two digits is refused on its box in every language, whatever its caption reads.
        const phone = page.locator("#setting-phone");
        await phone.fill("12");
        await save.focus();
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => document.activeElement?.id === "setting-phone");
        const phoneLanded = await focused(page);
        assert.equal(phoneLanded.invalid, "true", `${look.name}, setting-phone: ${JSON.stringify(phoneLanded)}`);
        assert.match(phoneLanded.description, /7–15 Digits/, `${look.name}, setting-phone: ${JSON.stringify(phoneLanded)}`);
        await shot("settings-refused-setting-phone", look);
        await phone.fill("+94 77 123 4567");
        // Stored by keyboard, the save gives the focus back to its button.
        await save.focus();
        await page.keyboard.press("Enter");
        await page.locator(".settings-save-state.saved").waitFor();
        await page.waitForFunction(() => document.activeElement?.closest(".settings-save-bar") !== null);

        // A new zone saved without a city.
        await goToPage(page, "services", 1);
        await page.getByRole("button", { name: "New Service Zone" }).first().click();
        const editor = page.getByRole("dialog");
        await editor.locator(".dialog-actions button[type=submit]").focus();
        await page.keyboard.press("Enter");
        const alert = editor.getByRole("alert");
        await alert.waitFor();
        await page.waitForFunction(() => document.activeElement?.id === "zone-city-options-input");
        const landed = await focused(page);
        assert.deepEqual(
          [landed.expanded, landed.invalid, landed.description],
          ["false", "true", (await alert.textContent()).trim()],
          `${look.name}: ${JSON.stringify(landed)}`,
        );
        assert.equal(await lists.count(), 0, `${look.name}: the zone refusal's focus opens no list`);
        await shot("zone-refused-cities", look);
        await page.keyboard.press("Escape");
        await editor.waitFor({ state: "detached" });
        assert.equal((await focused(page)).body, false, `${look.name}: the closed editor gives the focus back`);

        // A new maintenance plan saved with its schedule section shown and no client chosen.
        await goToPage(page, "schedule", 1);
        await page.getByRole("button", { name: "New Maintenance Plan" }).first().click();
        const plan = page.getByRole("dialog");
        await plan.getByRole("tab").last().click();
        await plan.locator(".dialog-actions button[type=submit]").focus();
        await page.keyboard.press("Enter");
        const planAlert = plan.getByRole("alert");
        await planAlert.waitFor();
        await page.waitForFunction(() => document.activeElement?.closest(".dialog-actions") === null && document.activeElement !== document.body);
        const planField = await focused(page);
        assert.deepEqual(
          [planField.id.startsWith("plan-"), planField.invalid, planField.description],
          [true, "true", (await planAlert.textContent()).trim()],
          `${look.name}: ${JSON.stringify(planField)}`,
        );
        await shot("plan-refused", look);
        await page.keyboard.press("Escape");
        await plan.waitFor({ state: "detached" });
      }

      // A password change the backend refuses for its current password: "Change password" is disabled while it
      // runs, and the focus goes to the current password, marked and described.
      await goToPage(page, "settings");
      await page.getByRole("navigation", { name: "Settings sections" }).locator("button").nth(7).click();
      await page.getByLabel("Current password", { exact: true }).fill("not-the-password");
      await page.getByLabel("New password", { exact: true }).fill("a-new-password-1");
      await page.getByLabel("Confirm new password").fill("a-new-password-1");
      await page.getByRole("button", { name: "Change password" }).focus();
      await page.keyboard.press("Enter");
      const passwordAlert = page.locator(".settings-page [role=alert]");
      await passwordAlert.waitFor();
      await page.waitForFunction(() => document.activeElement?.id === "password-current");
      const current = await focused(page);
      assert.deepEqual([current.invalid, current.description], ["true", (await passwordAlert.textContent()).trim()], JSON.stringify(current));
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
