// Steps the directory and report journeys share: moving between pages, and
// screenshots of one screen in light, dark and right-to-left at a narrow and a
// wide window.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

export const WIDE = { width: 1440, height: 960 };
export const NARROW = { width: 900, height: 650 };

/**
 * Goes to a page through the main navigation: the group's button (by its
 * guide mark, whatever the language), then the group's tab at `tab`.
 */
export async function goToPage(page, group, tab = null) {
  await page.locator(`nav[aria-label="Main Navigation"] button[data-guide="${group}"]`).click();
  if (tab !== null) await page.locator("nav.module-tabs button").nth(tab).click();
}

/** A screenshot function writing into the feature's own folder. */
export async function shooter(page, screenshotDir) {
  const folder = join(screenshotDir, "directory");
  await mkdir(folder, { recursive: true });
  const shot = (name, options = {}) => page.screenshot({ path: join(folder, `${name}.png`), fullPage: true, ...options });
  shot.folder = folder;
  return shot;
}

async function setTheme(page, theme) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme }).click();
}

async function setLanguage(page, session, language) {
  const { state } = await session.host.workspace();
  state.settings.language = language;
  await session.host.api("db/commit-state", { state });
  await page.reload();
  await page.locator(".app-shell").waitFor();
}

/**
 * Screenshots of the screen that `show` brings up: light and dark, then with
 * the interface language "ar" (right to left), each narrow and wide. The page
 * is left light, in English, wide, with the screen shown.
 */
export async function shootViews(page, session, shot, name, show) {
  for (const theme of ["Light", "Dark"]) {
    await setTheme(page, theme);
    for (const [size, viewport] of [["wide", WIDE], ["narrow", NARROW]]) {
      await page.setViewportSize(viewport);
      await shot(`${name}-${theme.toLowerCase()}-${size}`);
    }
  }
  await setTheme(page, "Light");
  await setLanguage(page, session, "ar");
  await show();
  for (const [size, viewport] of [["wide", WIDE], ["narrow", NARROW]]) {
    await page.setViewportSize(viewport);
    await shot(`${name}-rtl-${size}`);
  }
  await setLanguage(page, session, "en");
  await page.setViewportSize(WIDE);
  await show();
}
