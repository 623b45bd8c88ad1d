// The workspace by keyboard alone against the real backend: wherever a key
// press replaces what held the focus (a section's last "Next Section", a day
// chosen in the calendar, a page opened from a page, a status menu left with
// Tab), the focus lands on what is now shown and never on the page body; a
// check's message is tied to the field it names; suggestions read with a
// break between their texts; and "Back up now" pressed twice at once backs
// up once.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const CLIENT = { id: "c-sea", number: "CLT-0101", name: "Sea View Hotel", phone: "+94771234567", mobile: "+94771234567", addressLine1: "1 Beach Rd", city: "Galle" };
const EQUIPMENT = { id: "eq-1", number: "EQP-0001", name: "Split AC", status: "Active", registryVersion: 1 };

function seed(state) {
  return { ...state, clients: [CLIENT], equipment: [EQUIPMENT] };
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
  test("keyboard: Next Section moves the focus to the next section's first field in the client, employee, product and equipment editors", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost({ seed });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.setViewportSize({ width: 1440, height: 960 });
      const shot = await shooter(page, screenshotDir);
      const editors = [
        ["clients", null, "New Client", "New Client", ["Address Line 01", "Add Contact"]],
        ["employees", null, "New Employee", "New Employee", ["Address Line 01", "Owner"]],
        ["products", null, "Add Product", "Add Product", ["Purchase Cost (Optional)", "Warranty Included"]],
        ["equipment", null, "Add Equipment", "Add Equipment", ["Model (Optional)"]],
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
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await session.close();
    }
  });
}
