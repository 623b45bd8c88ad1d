// The request editor's layout against the real test host, in every look: an
// attachment with a 180-character name stays inside its chip, the chip and the
// drop zone inside the form's column, its remove button pressable; and
// "Create Quotation" without an employee shows its refusal above the pinned
// button row, where the window draws it, at every press.
import assert from "node:assert/strict";
import { scrollBoxesToTop, sidewaysScrollers, waitDrawnAtCentre } from "../fixtures/layoutChecks.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const LONG_NAME = `${"Site-survey-photo-of-the-rooftop-condenser-units-".repeat(4)}`.slice(0, 176) + ".pdf";
const PDF = Buffer.from("%PDF-1.4\n%%EOF\n");

/** Whether `inner` lies across, left to right, inside `outer`. */
async function insideAcross(inner, outer) {
  const [a, b] = [await inner.boundingBox(), await outer.boundingBox()];
  return a.x >= b.x - 0.5 && a.x + a.width <= b.x + b.width + 0.5;
}

async function describeWork(page, dialog, date) {
  await dialog.getByLabel("Client", { exact: true }).fill("Nimal");
  await page.getByRole("option").filter({ hasText: "Nimal Perera" }).first().click();
  await dialog.getByRole("button", { name: "Next Section" }).click();
  await dialog.getByLabel("Service category", { exact: true }).fill("AC Rep");
  await page.getByRole("option").filter({ hasText: "AC Repair" }).first().click();
  await dialog.getByLabel("Problem or requested work").fill("Rooftop condensers icing up");
  await dialog.getByLabel("Requested date").fill(date);
}

async function longAttachment(page, dialog, look) {
  await dialog.getByLabel("Request attachments").setInputFiles([{ name: LONG_NAME, mimeType: "application/pdf", buffer: PDF }]);
  const chip = dialog.locator(".attachment-chips li");
  await chip.waitFor();
  assert.equal(await chip.locator("span").getAttribute("title"), LONG_NAME, "the chip's title holds the whole name");
  const column = dialog.locator(".request-form-content");
  assert.ok(await insideAcross(chip, dialog.locator(".attachment-dropzone")), `the chip stays over the drop zone (${look.name})`);
  assert.ok(await insideAcross(dialog.locator(".attachment-dropzone"), column), `the drop zone stays in the form's column (${look.name})`);
  assert.deepEqual(await sidewaysScrollers(page, ".dialog"), [], `nothing scrolls sideways (${look.name})`);
  // Scrolled to, as a person would, the button is there to press.
  const remove = chip.getByRole("button", { name: `Remove attachment ${LONG_NAME}` });
  await remove.evaluate((button) => button.scrollIntoView({ block: "center" }));
  await waitDrawnAtCentre(page, remove, `"Remove attachment" (${look.name})`);
}

async function refusedWithoutEmployee(page, dialog, look) {
  await dialog.getByRole("tab").nth(3).click();
  const alert = dialog.getByRole("alert").filter({ hasText: "Assign An Employee." });
  // The same refusal again, after the form was scrolled back up, comes into view as the first did.
  for (const press of ["first", "second"]) {
    if (press === "second") await scrollBoxesToTop(alert);
    await dialog.getByRole("button", { name: "Create Quotation" }).click();
    await alert.waitFor();
    await waitDrawnAtCentre(page, alert, `"Assign An Employee." after the ${press} press (${look.name})`);
  }
}

export function register(test) {
  test("request editor: a long attachment name inside its chip and a refusal above the pinned buttons, in every look", async ({ browser, urls, screenshotDir }) => {
    const { fixtureWorkspace, localDateIn } = await importTypeScript("web/rules/workspace/workspace.fixture.ts");
    const session = await startSignedInHost({ seed: () => fixtureWorkspace() });
    try {
      const { page, problems } = await openWorkspace(browser, urls, session);
      const shot = await lookShooter(page, screenshotDir, "requesteditor");
      for (const look of LOOKS) {
        await showLook(page, session, look);
        await page.keyboard.press("Control+Alt+n");
        const dialog = page.getByRole("dialog");
        await describeWork(page, dialog, localDateIn(3));
        await longAttachment(page, dialog, look);
        await shot("long-attachment", look);
        await refusedWithoutEmployee(page, dialog, look);
        await shot("refusal-in-view", look);
        await page.keyboard.press("Escape");
        await page.getByRole("dialog", { name: "Discard unsaved request?" }).getByRole("button", { name: "Discard changes" }).click();
        await dialog.waitFor({ state: "detached" });
      }
      // The remove button takes the attachment away.
      await page.keyboard.press("Control+Alt+n");
      const dialog = page.getByRole("dialog");
      await describeWork(page, dialog, localDateIn(3));
      await dialog.getByLabel("Request attachments").setInputFiles([{ name: LONG_NAME, mimeType: "application/pdf", buffer: PDF }]);
      await dialog.getByRole("button", { name: `Remove attachment ${LONG_NAME}` }).click();
      await dialog.locator(".attachment-chips").waitFor({ state: "detached" });
      assert.deepEqual(problems(), []);
    } finally {
      await session.close();
    }
  });
}
