// Steps shared by the scheduling journeys: moving to a page, the theme and
// language switches, and screenshots at a narrow and a wide window.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

const SIZES = [
  ["narrow", { width: 900, height: 650 }],
  ["wide", { width: 1440, height: 960 }],
];

/**
 * Opens a page of the "Schedule" group, in any interface language: the
 * calendar through its keyboard shortcut (Ctrl+Alt+4), maintenance through the
 * group's second tab.
 */
export async function openSchedulePage(page, tab) {
  await page.keyboard.press("Control+Alt+4");
  await page.locator(".calendar-module").waitFor();
  if (tab === "Maintenance") {
    await page.getByRole("navigation", { name: "Schedule Sections" }).getByRole("button").nth(1).click();
    await page.locator(".maintenance-module").waitFor();
  }
}

export async function chooseTheme(page, theme) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme === "dark" ? "Dark" : "Light" }).click();
}

/** Stores the interface language in the business settings and reloads the interface with it. */
export async function useLanguage(page, session, language) {
  const { state } = await session.host.workspace();
  state.settings.language = language;
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

/** Screenshots at the narrow and the wide size, into the feature's folder: the whole page, or the window when a dialog is open. */
export async function shoot(page, screenshotDir, name, { dialog = false } = {}) {
  const folder = join(screenshotDir, "schedule");
  await mkdir(folder, { recursive: true });
  for (const [label, size] of SIZES) {
    await page.setViewportSize(size);
    await page.waitForTimeout(150);
    await page.screenshot({ path: join(folder, `${name}-${label}.png`), fullPage: !dialog });
  }
  await page.setViewportSize(SIZES[1][1]);
}
