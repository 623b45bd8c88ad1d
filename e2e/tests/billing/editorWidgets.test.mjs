// The request and work-order editors' widgets in Chromium, on the gallery page
// with the real test host behind the bridge: the request-draft flag followed
// by the native side (read back through the update install, which refuses
// while it is set), the leave prompt, attachments read from real files, the
// equipment picker by keyboard and material rows, with screenshots.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { openPage } from "../../harness/pages.mjs";
import { startSignedInHost } from "../fixtures/signedInHost.mjs";

const SAVE_FIRST = "Save your work before installing an update.";
const NOT_REFUSED_FOR_DRAFT = "Updates are not installed by the test host";
const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201a2d0f7f50000000049454e44ae426082", "hex");

/** The update install's answer, which tells whether the native request-draft flag is set. */
async function installAnswer(host) {
  try {
    await host.api("updates/install", {});
    return "installed";
  } catch (error) {
    return String(error.message).replace(/^api_call updates\/install: /, "");
  }
}

async function waitForFlag(host, expected) {
  const deadline = Date.now() + 5000;
  let answer = "";
  while (Date.now() < deadline) {
    answer = await installAnswer(host);
    if (answer === expected) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(answer, expected);
}

async function openWidgets(browser, urls, host, query = "", options = {}) {
  const opened = await openPage(browser.context, `${urls.gallery}/${query}`, { backend: host, ...options });
  await opened.page.getByTestId("editor-widgets").waitFor();
  return opened;
}

export function register(test) {
  test("editor widgets: request-draft flag, leave prompt, attachments, equipment and materials against the real host", async ({ browser, urls, screenshotDir }) => {
    const session = await startSignedInHost();
    const shots = join(screenshotDir, "billing");
    await mkdir(shots, { recursive: true });
    const pages = [];
    try {
      const opened = await openWidgets(browser, urls, session.host);
      pages.push(opened);
      const { page } = opened;
      const widgets = page.getByTestId("editor-widgets");
      await page.setViewportSize({ width: 1440, height: 960 });

      // The flag follows the form: raised by typing, cleared by undoing it by hand.
      const note = widgets.getByLabel("Draft note");
      await note.fill("Ring before arriving");
      await widgets.getByTestId("draft-state").filter({ hasText: "Unsaved changes" }).waitFor();
      await waitForFlag(session.host, SAVE_FIRST);
      await note.fill("");
      await waitForFlag(session.host, NOT_REFUSED_FOR_DRAFT);

      // A reload asks first while the form is dirty, and the reloaded page clears the flag.
      await note.fill("Gate code 1234");
      await waitForFlag(session.host, SAVE_FIRST);
      const prompt = new Promise((resolve) =>
        page.once("dialog", (dialog) => {
          resolve(dialog.type());
          void dialog.accept();
        }),
      );
      await page.reload();
      assert.equal(await prompt, "beforeunload");
      await widgets.waitFor();
      await waitForFlag(session.host, NOT_REFUSED_FOR_DRAFT);

      // Attachments: contents that do not match their type add nothing; a real PNG is added.
      const input = widgets.getByLabel("Request attachments");
      await input.setInputFiles([
        { name: "photo.png", mimeType: "image/png", buffer: PNG },
        { name: "notes.pdf", mimeType: "application/pdf", buffer: Buffer.from("plain notes") },
      ]);
      await widgets.getByRole("alert").filter({ hasText: "Attachment Contents Do Not Match The File Type." }).waitFor();
      assert.deepEqual(await widgets.locator(".attachment-chips li").allTextContents(), ["site-survey.pdf"]);
      await input.setInputFiles([{ name: "photo.png", mimeType: "image/png", buffer: PNG }]);
      await widgets.locator(".attachment-chips li", { hasText: "photo.png" }).waitFor();
      assert.equal(await widgets.getByRole("button", { name: "Remove attachment site-survey.pdf" }).count(), 0);
      assert.equal(await widgets.getByRole("button", { name: "Remove attachment photo.png" }).count(), 1);
      await waitForFlag(session.host, SAVE_FIRST);

      // Saved attachments: a sound one downloads under its name; a mislabelled one is not a link.
      const saved = widgets.locator(".saved-attachments");
      assert.equal(await saved.getByRole("link", { name: /site-survey\.pdf/ }).getAttribute("download"), "site-survey.pdf");
      assert.equal(await saved.getByRole("link", { name: /mislabelled/ }).count(), 0);

      // Equipment: the kept snapshot names a chip; the list box works by keyboard.
      assert.deepEqual(await widgets.locator(".work-equipment-chips li").allTextContents(), ["Split AC", "Old Chiller"]);
      await widgets.getByRole("button", { name: /2 Selected/ }).click();
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Enter");
      await widgets.getByRole("button", { name: /3 Selected/ }).waitFor();
      await page.keyboard.press("Escape");
      assert.equal(await widgets.getByRole("listbox").count(), 0);
      await widgets.getByPlaceholder("0.00").fill("1500");

      // Materials: a warranted product awaits its supply date, which cannot be after today.
      await widgets.getByLabel("Work Order Product").selectOption({ label: "Inverter · LKR 90,000.00 Per Set" });
      await widgets.getByRole("button", { name: "Add Products / Parts" }).click();
      await widgets.getByText("Warranty Starts On Supply").waitFor();
      const today = await page.evaluate(() => new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Colombo" }).format(new Date()));
      assert.equal(await widgets.getByLabel("Supplied On").getAttribute("max"), today);
      await widgets.getByLabel("Supplied On").fill("2026-01-31");
      await widgets.getByText("Expires 2027-01-31").waitFor();
      assert.match(await widgets.locator(".product-material-total").textContent(), /LKR 90,000\.00/);
      await widgets.screenshot({ path: join(shots, "editor-widgets-wide-light.png") });

      for (const [query, size, name] of [
        ["?theme=dark", { width: 1440, height: 960 }, "editor-widgets-wide-dark"],
        ["?dir=rtl", { width: 720, height: 900 }, "editor-widgets-narrow-rtl"],
        ["?theme=dark", { width: 720, height: 900 }, "editor-widgets-narrow-dark"],
      ]) {
        const other = await openWidgets(browser, urls, session.host, query);
        pages.push(other);
        await other.page.setViewportSize(size);
        await other.page.getByTestId("editor-widgets").getByRole("button", { name: /2 Selected/ }).click();
        await other.page.getByTestId("editor-widgets").screenshot({ path: join(shots, `${name}.png`) });
      }
      for (const { problems } of pages) assert.deepEqual(problems(), []);
    } finally {
      for (const { page } of pages) await page.close();
      await session.close();
    }
  });
}
