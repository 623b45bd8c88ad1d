// Steps shared by the scheduling journeys: moving to a page, the theme and
// language switches, and screenshots at a narrow and a wide window.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

const SIZES = [
  ["narrow", { width: 900, height: 650 }],
  ["wide", { width: 1440, height: 960 }],
];

/** Opens a page of the "Schedule" group ("Calendar" or "Maintenance"). */
export async function openSchedulePage(page, tab) {
  await page.getByRole("navigation", { name: "Main Navigation" }).getByRole("button", { name: "Schedule" }).click();
  if (tab) await page.getByRole("navigation", { name: "Schedule Sections" }).getByRole("button", { name: tab }).click();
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

/** Screenshots of the page at the narrow and the wide size, into the feature's folder. */
export async function shoot(page, screenshotDir, name) {
  const folder = join(screenshotDir, "schedule");
  await mkdir(folder, { recursive: true });
  for (const [label, size] of SIZES) {
    await page.setViewportSize(size);
    await page.waitForTimeout(150);
    await page.screenshot({ path: join(folder, `${name}-${label}.png`) });
  }
  await page.setViewportSize(SIZES[1][1]);
}
