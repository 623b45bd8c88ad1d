// Steps the people journeys share: opening a page of the workspace, screenshots
// at the two window sizes, and the pictures a picker is given.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { installBridge } from "../../harness/bridge.mjs";
import { launchBrowser } from "../../harness/browser.mjs";

/** A 2 x 2 PNG: small, valid, decodable. */
export const TINY_PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFklEQVR4nGNk+M/wn4GBgYGJAQoAAB4aAgLPzvQ6AAAAAElFTkSuQmCC",
  "base64",
);

export const SIZES = { narrow: { width: 900, height: 650 }, wide: { width: 1440, height: 960 } };

/** Goes to a page through the main navigation, by its group (the label may be translated). */
export async function goTo(page, group) {
  await page.getByRole("navigation", { name: "Main Navigation" }).locator(`[data-guide="${group}"]`).click();
}

/** A screenshot function writing into the people folder, at either size. */
export async function shooter(page, screenshotDir) {
  const folder = join(screenshotDir, "people");
  await mkdir(folder, { recursive: true });
  return async (name, size = "wide") => {
    await page.setViewportSize(SIZES[size]);
    await page.screenshot({ path: join(folder, `${name}-${size}.png`) });
  };
}

/** A state change that the owner's settings make the page right-to-left. */
export function arabic(state) {
  return { ...state, settings: { ...state.settings, language: "ar" } };
}

/** Switches the interface to the dark theme. */
export async function darkTheme(page) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: "Dark" }).click();
}

/**
 * Opens the interface with the page's clock held at `time`, then waits for the
 * workspace frame. A browser's clock belongs to its whole profile, so this page
 * gets a browser of its own; `close` ends both.
 */
export async function openWorkspaceAt(urls, session, time) {
  const browser = await launchBrowser();
  const page = await browser.context.newPage();
  const seen = [];
  page.on("pageerror", (error) => seen.push(`page error: ${error.message}`));
  await page.clock.install({ time: new Date(time.getTime() - 60_000) });
  await page.clock.pauseAt(time);
  await installBridge(page, session.host);
  await page.emulateMedia({ colorScheme: "light", reducedMotion: "reduce" });
  await page.goto(`${urls.interface}/`, { waitUntil: "load" });
  await page.locator(".app-shell").waitFor();
  return { page, problems: () => [...seen], close: () => browser.close() };
}
