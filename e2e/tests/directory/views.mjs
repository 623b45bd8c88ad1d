// Steps the directory and report journeys share: moving between pages, and
// screenshots of one screen in light, dark and right-to-left at a narrow and a
// wide window.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { startSignedInHost } from "../fixtures/signedInHost.mjs";
import { seedDirectory } from "./directorySeed.mjs";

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
 * is left light, in English, wide, with the screen shown. A dialog is put
 * away with `hide` while the theme changes.
 */
export async function shootViews(page, session, shot, name, show, hide = async () => {}) {
  for (const theme of ["Light", "Dark"]) {
    await hide();
    await setTheme(page, theme);
    await show();
    for (const [size, viewport] of [["wide", WIDE], ["narrow", NARROW]]) {
      await page.setViewportSize(viewport);
      await shot(`${name}-${theme.toLowerCase()}-${size}`);
    }
  }
  await hide();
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

/** A signed-in session on the seeded workspace whose save dialogs answer with a path inside `folder`. */
export async function startWithSaveFolder(folder) {
  process.env.QUORIN_HOST_DIALOG = folder;
  try {
    return await startSignedInHost({ seed: seedDirectory });
  } finally {
    delete process.env.QUORIN_HOST_DIALOG;
  }
}

/** Closes the open dialog, when there is one. */
export async function closeDialog(page) {
  if ((await page.getByRole("dialog").count()) > 0) await page.keyboard.press("Escape");
}
