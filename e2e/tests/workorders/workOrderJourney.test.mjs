// The work-order dialog against the real backend: a converted order scheduled,
// assigned, worked with findings and two photos, completed and saved; its
// completed summary without "Edit Work Order"; the service report drawn in the
// page, stored through the report route, saved as a PDF and checked with qpdf
// and pdftoppm; regenerated without a save; and the invoice step. Screenshots
// of the summary, the editor and a report page in light, dark and right-to-left;
// an Arabic client name in the English summary starts with the other values.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const WIDE = { width: 1440, height: 960 };
const NARROW = { width: 900, height: 650 };

function magick(args) {
  execFileSync("convert", args, { stdio: "pipe" });
}

/** Two photos and a signature made by ImageMagick in `folder`. */
async function pictures(folder) {
  const photoJpeg = join(folder, "before-repair.jpg");
  const photoPng = join(folder, "after-repair.png");
  const signature = join(folder, "signature.png");
  magick(["-size", "1200x900", "gradient:#3a6ea5-#f4d58d", photoJpeg]);
  magick(["-size", "600x800", "gradient:#2e8b57-#ffffff", photoPng]);
  const sheet = join(folder, "gas-readings.png");
  magick(["-size", "420x140", "xc:white", "-stroke", "#1b3a5c", "-strokewidth", "4", "-draw", "line 20,110 400,30", signature]);
  magick(["-size", "300x400", "gradient:#ffffff-#c0c0c0", sheet]);
  return { photos: [photoJpeg, photoPng], sheet, signature: `data:image/png;base64,${(await readFile(signature)).toString("base64")}` };
}

/** The page count of a PDF that qpdf accepts. */
function checkedPageCount(file) {
  execFileSync("qpdf", ["--check", file], { stdio: "pipe" });
  return Number(execFileSync("qpdf", ["--show-npages", file], { encoding: "utf8" }).trim());
}

/** Page 1 of a PDF as a PNG, and the standard deviation of its grey levels (0 for a blank page). */
function firstPage(file, prefix) {
  execFileSync("pdftoppm", ["-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", file, prefix], { stdio: "pipe" });
  const png = `${prefix}.png`;
  const spread = Number(execFileSync("identify", ["-format", "%[fx:standard_deviation]", png], { encoding: "utf8" }).trim());
  return { png, spread };
}

const storedOrder = async (session) => (await session.host.workspace()).state.orders[0];
const reportCalls = (host) => host.calls.filter((call) => call.args?.path === "report").length;
const apiPaths = (host) => host.calls.filter((call) => call.cmd === "api_call").map((call) => call.args.path);

async function waitUntil(condition, timeout = 60_000) {
  const end = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > end) throw new Error("timed out waiting");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function openOrder(page, number) {
  await page.getByRole("region", { name: "Recent work orders" }).getByRole("button", { name: new RegExp(number) }).click();
  return page.getByRole("dialog", { name: `Work order · ${number}` });
}

/** The page's look as the shell sets it from the settings: the colour theme and the text direction. */
async function lookAs(page, theme, dir) {
  await page.evaluate(([themeName, direction]) => {
    document.documentElement.setAttribute("data-theme", themeName);
    document.documentElement.dir = direction;
  }, [theme, dir]);
}

async function useTheme(page, theme) {
  await page.getByRole("group", { name: "Appearance" }).getByRole("button", { name: theme }).click();
}

export function register(test) {
  test("work orders: complete an order with findings and photos, its service report PDF and the invoice against the real host", async ({ browser, urls, screenshotDir }) => {
    const scratch = await mkdtemp(join(tmpdir(), "quorin-work-order-"));
    const saved = join(scratch, "saved");
    await mkdir(saved);
    const shots = join(screenshotDir, "workorders");
    await mkdir(shots, { recursive: true });
    const { photos, sheet, signature } = await pictures(scratch);
    const { workOrderWorkspace } = await importTypeScript("e2e/tests/workorders/workOrderSeed.ts");
    const previousDialog = process.env.QUORIN_HOST_DIALOG;
    process.env.QUORIN_HOST_DIALOG = saved;
    const session = await startSignedInHost({ seed: () => workOrderWorkspace(signature) });
    let opened = null;
    try {
      opened = await openWorkspace(browser, urls, session);
      const { page } = opened;
      const shot = (name) => page.screenshot({ path: join(shots, `${name}.png`) });
      await page.setViewportSize(WIDE);

      let dialog = await openOrder(page, "WO-0001");
      await dialog.getByText("Saved work order").waitFor();
      await shot("summary-open-wide-light");
      await dialog.getByRole("button", { name: "Edit Work Order" }).click();
      dialog = page.getByRole("dialog", { name: "Work order · WO-0001" });

      // A first visit date moves the unscheduled order to the default status; a save without a start time is refused.
      await dialog.getByLabel("Visit date").fill("2026-01-05");
      assert.equal(await dialog.getByLabel("Work-order status").inputValue(), "Scheduled");
      await dialog.getByRole("button", { name: "Next Section" }).click();
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.getByRole("alert").filter({ hasText: "Choose The Actual Start Time For A Scheduled Visit." }).waitFor();
      assert.equal(await dialog.getByRole("tab", { name: "Visit Details" }).getAttribute("aria-selected"), "true");
      assert.ok(!apiPaths(session.host).includes("action"), "a refused form is never sent");
      await dialog.getByLabel("Start time").fill("09:30");
      await dialog.getByLabel("Work-order status").selectOption("Completed");
      await shot("editor-visit-wide-light");

      await dialog.getByRole("tab", { name: "Resources & Team" }).click();
      await dialog.getByLabel("Employee").selectOption({ label: "Sunil" });
      await dialog.getByLabel("Labor Hours").fill("1.5");
      await shot("editor-resources-wide-light");

      await dialog.getByRole("tab", { name: "Work & Documents" }).click();
      await dialog.getByLabel("Findings / work completed").fill("Cleaned the coils.\nRecharged the refrigerant to 2 kg.");
      await dialog.getByLabel("Request attachments").setInputFiles(photos);
      await dialog.getByText("after-repair.png").waitFor();
      await shot("editor-work-wide-light");
      await dialog.getByRole("tab", { name: "Billing & Report" }).click();
      await shot("editor-billing-wide-light");
      await lookAs(page, "dark", "ltr");
      await shot("editor-billing-wide-dark");
      await page.setViewportSize(NARROW);
      await dialog.getByRole("tab", { name: "Resources & Team" }).click();
      await shot("editor-resources-narrow-dark");
      await lookAs(page, "light", "rtl");
      await shot("editor-resources-narrow-rtl");
      await dialog.getByRole("tab", { name: "Visit Details" }).click();
      await shot("editor-visit-narrow-rtl");
      await page.setViewportSize(WIDE);
      await shot("editor-visit-wide-rtl");
      await lookAs(page, "light", "ltr");
      await dialog.getByRole("button", { name: "Save Work Order" }).click();
      await dialog.waitFor({ state: "detached" });

      const completed = await storedOrder(session);
      assert.equal(completed.status, "Completed");
      assert.equal(completed.date, "2026-01-05");
      assert.equal(completed.time, "09:30");
      assert.equal(completed.employeeId, "emp");
      assert.equal(completed.labor, 1.5);
      assert.equal(completed.findings, "Cleaned the coils.\nRecharged the refrigerant to 2 kg.");
      assert.deepEqual(completed.attachments.map((attachment) => attachment.mime), ["image/jpeg", "image/png"]);
      assert.deepEqual(completed.audit.map((entry) => entry.status), ["Unscheduled", "Completed"]);

      // A completed order opens on its summary, final, without "Edit Work Order".
      dialog = await openOrder(page, "WO-0001");
      await dialog.getByText("Completed record · final operational details").waitFor();
      assert.equal(await dialog.getByRole("button", { name: "Edit Work Order" }).count(), 0);
      await shot("summary-completed-wide-light");

      // The report of an unchanged final order: no save, only the report route.
      const before = apiPaths(session.host).length;
      await dialog.getByRole("button", { name: "Generate Service Report" }).click();
      await dialog.getByRole("status").filter({ hasText: "Service Report Saved" }).waitFor({ timeout: 60_000 });
      const sent = apiPaths(session.host).slice(before);
      assert.ok(!sent.includes("action"), `no save before the report (${sent.join(", ")})`);
      const reportCall = session.host.calls.filter((call) => call.args?.path === "report").at(-1);
      const pageCount = reportCall.args.body.pages.length;
      const reported = await storedOrder(session);
      assert.ok(reported.report.length > 0 && reported.reportAt, "the report is stored on the order");

      await dialog.getByRole("button", { name: "Download Service Report PDF" }).click();
      await dialog.getByRole("status").filter({ hasText: "PDF saved" }).waitFor();
      const reportFile = join(saved, "WO-0001.pdf");
      assert.equal(checkedPageCount(reportFile), pageCount);
      assert.ok(pageCount >= 3, `the two photos and the signature take pages of their own (${pageCount} pages)`);
      const { png, spread } = firstPage(reportFile, join(shots, "report-page-1"));
      assert.ok(spread > 0.05, `page 1 of the report is not blank (${spread}, ${png})`);

      // Regenerating an unchanged final order sends the report again and nothing else.
      const again = apiPaths(session.host).length;
      await dialog.getByRole("button", { name: "Regenerate Service Report" }).click();
      await waitUntil(() => reportCalls(session.host) === 2);
      await dialog.getByRole("status").filter({ hasText: "Service Report Saved" }).waitFor({ timeout: 60_000 });
      assert.deepEqual(apiPaths(session.host).slice(again).filter((path) => !path.startsWith("workspace")), ["report"]);
      assert.notEqual((await storedOrder(session)).reportAt, reported.reportAt);

      await dialog.getByRole("button", { name: "Generate Invoice PDF" }).click();
      await dialog.getByRole("status").filter({ hasText: "Invoice Saved" }).waitFor();
      assert.equal((await storedOrder(session)).invoice.number, "INV-0001");
      await dialog.getByRole("button", { name: "Download Invoice PDF" }).waitFor();
      await shot("summary-invoiced-wide-light");

      // A final order still takes documents; the saved ones stay locked.
      await dialog.getByRole("button", { name: "Add Documents" }).click();
      const documents = page.getByRole("dialog", { name: "Add Documents · WO-0001" });
      await documents.getByText("The completed visit details are final. You can append supporting documents.").waitFor();
      assert.equal(await documents.getByRole("button", { name: /^Remove attachment/ }).count(), 0);
      await documents.getByLabel("Request attachments").setInputFiles(sheet);
      await documents.getByRole("button", { name: "Remove attachment gas-readings.png" }).waitFor();
      await documents.getByRole("button", { name: "Save Documents" }).click();
      await documents.waitFor({ state: "detached" });
      await dialog.getByRole("status").filter({ hasText: "Documents Saved" }).waitFor();
      assert.deepEqual((await storedOrder(session)).attachments.map((attachment) => attachment.name), ["before-repair.jpg", "after-repair.png", "gas-readings.png"]);

      // The summary and the editor in the dark theme and in a narrow window.
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await useTheme(page, "Dark");
      dialog = await openOrder(page, "WO-0001");
      await shot("summary-invoiced-wide-dark");
      await page.setViewportSize(NARROW);
      await shot("summary-invoiced-narrow-dark");
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      await useTheme(page, "Light");
      dialog = await openOrder(page, "WO-0001");
      await shot("summary-invoiced-narrow-light");
      // An Arabic client name in an English card starts where the card's other values start.
      const client = dialog.locator("dt", { hasText: /^Client$/ }).locator("xpath=following-sibling::dd[1]");
      const offset = await client.evaluate((value) => {
        value.textContent = "نيمال بيريرا";
        const words = document.createRange();
        words.selectNodeContents(value);
        return words.getBoundingClientRect().left - value.getBoundingClientRect().left;
      });
      assert.ok(offset < 1, `the Arabic name starts ${offset} px into its value box`);
      await dialog.getByRole("button", { name: "Close", exact: true }).click();
      const { state } = await session.host.workspace();
      state.settings.language = "ar";
      await session.host.api("db/commit-state", { state });
      await page.reload();
      await page.locator(".app-shell").waitFor();
      dialog = await openOrder(page, "WO-0001");
      await shot("summary-invoiced-narrow-rtl");
      await page.setViewportSize(WIDE);
      await shot("summary-invoiced-wide-rtl");
      assert.deepEqual(opened.problems(), []);
    } finally {
      if (previousDialog === undefined) delete process.env.QUORIN_HOST_DIALOG;
      else process.env.QUORIN_HOST_DIALOG = previousDialog;
      await opened?.page.close();
      await session.close();
      await rm(scratch, { recursive: true, force: true });
    }
  });
}
