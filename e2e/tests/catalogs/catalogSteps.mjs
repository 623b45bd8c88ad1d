// Steps the catalog journeys share: today's business date, the navigation to a
// catalog page, screenshots into the catalogs folder, and the PDF text of a
// generated document read with pdftotext.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, stat, writeFile } from "node:fs/promises";
import { join } from "node:path";

/** Today's date in Asia/Colombo, moved by whole days. */
export function colomboDateIn(days = 0) {
  const today = new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Colombo" }).format(new Date());
  const moment = new Date(`${today}T00:00:00Z`);
  moment.setUTCDate(moment.getUTCDate() + days);
  return moment.toISOString().slice(0, 10);
}

// Each page by its navigation group and its place among the group's sections,
// so that the way there holds in every interface language.
const NAVIGATION = {
  "Service Zones": ["services", "Services Sections", 1],
  Services: ["services", "Services Sections", 0],
  Equipment: ["equipment"],
  Products: ["products"],
};

/** Opens a catalog page through the sidebar. */
export async function goTo(page, title) {
  const [group, sections, index] = NAVIGATION[title];
  await page.getByRole("navigation", { name: "Main Navigation" }).locator(`[data-guide="${group}"]`).click();
  if (sections) await page.getByRole("navigation", { name: sections }).getByRole("button").nth(index).click();
  await page.locator(".catalog-page").waitFor();
}

/** A screenshot taker for one journey, saved under catalogs/. */
export async function shooter(page, screenshotDir) {
  const folder = join(screenshotDir, "catalogs");
  await mkdir(folder, { recursive: true });
  return async (name) => {
    const path = join(folder, `${name}.png`);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path, fullPage: false });
    assert.ok((await stat(path)).size > 0);
  };
}

/** Generates a document through the real command and gives its file name and text, checked with qpdf. */
export async function documentText(host, docType, param, folder) {
  const [fileName, bytes] = await host.command("generate_pdf", { docType, param });
  const path = join(folder, fileName);
  await writeFile(path, Buffer.from(bytes));
  execFileSync("qpdf", ["--check", path]);
  return { fileName, text: execFileSync("pdftotext", ["-layout", path, "-"]).toString() };
}

/** Sets the colour theme through the top bar's appearance switch. */
export async function useTheme(page, theme) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme === "dark" ? "Dark" : "Light" }).click();
}
