// The settings page against the real backend: the draft's issues and save,
// Arabic turning the page right to left before saving, the save bar keeping
// clear of the notice and of a focused field in a narrow window, and a look at
// every section in both themes, both directions and two window sizes.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";

const SECTION_COUNT = 10;
const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 900, height: 650 };
const NARROWEST = { width: 720, height: 650 };

const box = (locator) => locator.evaluate((element) => element.getBoundingClientRect().toJSON());
const menuButton = (page, index) => page.locator(".settings-menu button").nth(index);

async function showSection(page, index) {
  await menuButton(page, index).click();
  await page.locator(".settings-section-head .eyebrow").filter({ hasText: `${String(index + 1).padStart(2, "0")} / SETTINGS` }).waitFor();
}

const EVERY_SECTION = Array.from({ length: SECTION_COUNT }, (_, index) => index);
/** The business profile and the backups: the two longest sections, for the second size of a look. */
const LONGEST_SECTIONS = [0, 8];

/** One screenshot of each of the sections at a window size, named by the look and the section's number. */
async function shootSections(page, folder, look, size, sections = EVERY_SECTION) {
  await page.setViewportSize(size);
  for (const index of sections) {
    await showSection(page, index);
    await page.locator(".settings-section").evaluate((section) => section.scrollIntoView({ block: "start" }));
    await page.waitForTimeout(60);
    await page.screenshot({ path: join(folder, `${look}-${String(index + 1).padStart(2, "0")}.png`) });
  }
}

async function saveAndExpectIssue(page, message, fieldId, sections) {
  await page.getByRole("button", { name: "Save settings" }).click();
  const alert = page.locator(".settings-top-message");
  await alert.waitFor();
  assert.match(await alert.textContent(), new RegExp(message.replace(/[.]/g, "\\.")));
  assert.equal(await page.evaluate(() => document.activeElement?.id), fieldId);
  const marked = page.locator(".settings-menu button", { has: page.getByRole("img", { name: "Needs attention" }) });
  assert.deepEqual(await marked.allTextContents(), sections);
}

export function register(test) {
  test("settings against the test host: draft issues, save, Arabic right to left, every section in both themes and directions", async ({ browser, urls, screenshotDir }) => {
    const folder = join(screenshotDir, "settings");
    await mkdir(folder, { recursive: true });
    const session = await startSignedInHost();
    let page = null;
    try {
      ({ page } = await openWorkspace(browser, urls, session, { colorScheme: "light" }));
      await page.setViewportSize(WIDE);
      await page.locator(".sidebar nav button[data-guide=settings]").click();
      await page.getByRole("navigation", { name: "Settings sections" }).waitFor();
      await shootSections(page, folder, "light-wide", WIDE);
      await shootSections(page, folder, "light-narrow", NARROW, LONGEST_SECTIONS);
      await page.setViewportSize(WIDE);

      await showSection(page, 1);
      await page.getByLabel("Monday · Closing time").fill("07:00");
      await showSection(page, 0);
      await page.getByLabel("Business name").fill("");
      await saveAndExpectIssue(page, "Please correct the highlighted fields before saving.", "setting-name", ["Business profile", "Opening hours"]);
      await page.screenshot({ path: join(folder, "issue-business-name.png") });
      await page.getByLabel("Business name").fill("Lanka Cool Services");
      await saveAndExpectIssue(page, "Monday: closing time must be after opening time.", "setting-hours-1-end", ["Opening hours"]);
      await page.getByLabel("Monday · Closing time").fill("17:30");
      await page.setViewportSize(NARROW);
      await page.getByRole("button", { name: "Save settings" }).click();
      await page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor();
      await page.locator(".toast", { hasText: "Settings saved." }).waitFor();
      const [toast, status] = [await box(page.locator(".toast")), await box(page.locator(".settings-save-state"))];
      assert.ok(toast.bottom <= status.top, `the notice (${toast.top}–${toast.bottom}) stands above the save bar's status (${status.top})`);
      await page.screenshot({ path: join(folder, "saved-narrow.png") });
      await showSection(page, 0);
      await page.evaluate(() => window.scrollTo({ top: 0, behavior: "instant" }));
      await page.getByLabel("Business address").focus();
      const [field, bar] = [await box(page.getByLabel("Business address")), await box(page.locator(".settings-save-bar"))];
      assert.ok(field.bottom <= bar.top, `the focused field (${field.bottom}) stands above the save bar (${bar.top})`);
      await page.setViewportSize(WIDE);
      const saved = (await session.host.workspace()).state.settings;
      assert.equal(saved.name, "Lanka Cool Services");
      assert.equal(saved.hours[1].end, "17:30");

      await showSection(page, 3);
      await page.getByRole("button", { name: /^Dark/ }).first().click();
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), "dark");
      await shootSections(page, folder, "dark-narrow", NARROW);
      await shootSections(page, folder, "dark-wide", WIDE, LONGEST_SECTIONS);
      await showSection(page, 3);
      await page.getByRole("button", { name: /^Light/ }).first().click();

      await showSection(page, 4);
      await page.locator("#setting-language").selectOption("ar");
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl");
      assert.match(await page.locator(".sidebar nav").textContent(), /نظرة عامة/);
      assert.match(await page.locator(".topbar .crumb").textContent(), /مساحة العمل/);
      assert.equal((await session.host.workspace()).state.settings.language, "en", "nothing is stored before saving");
      await shootSections(page, folder, "rtl-narrowest", NARROWEST);
      await shootSections(page, folder, "rtl-wide", WIDE, [...LONGEST_SECTIONS, 1]);

      await page.locator(".sidebar nav button[data-guide=overview]").click();
      await page.locator(".sidebar nav button[data-guide=settings]").click();
      assert.equal(await page.evaluate(() => document.documentElement.dir), "rtl", "the draft outlives a change of page");
      await showSection(page, 4);
      await page.locator(".settings-save-bar button[type=submit]").click();
      await page.locator(".settings-save-state.saved").waitFor();
      assert.equal((await session.host.workspace()).state.settings.language, "ar");
    } finally {
      await page?.close().catch(() => undefined);
      await session.close();
    }
  });
}
