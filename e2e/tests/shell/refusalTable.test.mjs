// Every refusal that names a field, by keyboard in light, dark, right to left
// and at 140 %: the focus goes to the field, which is marked invalid and
// described by the message; the owner's edit of the field takes the mark and
// the tie away, and the message with them where the edit answers it. Nowhere
// does the focus fall to the page body.
import assert from "node:assert/strict";
import { goToPage } from "../directory/views.mjs";
import { LOOKS, lookShooter, showLook } from "../fixtures/looks.mjs";
import { openWorkspace, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { importTypeScript } from "../fixtures/tsModule.mjs";

const SHOWN_LOOKS = LOOKS.filter((look) => ["light", "dark", "rtl", "text140"].includes(look.name));

/** The focused control's id, invalid mark and the text of what describes it. */
const focusedField = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return { body: true };
    const described = (active.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return {
      id: active.id,
      invalid: active.getAttribute("aria-invalid"),
      description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" "),
    };
  });

/** Whether the field of `id` has the focus, and the text of what describes it. */
const fieldState = (page, id) =>
  page.evaluate((fieldId) => {
    const field = document.getElementById(fieldId);
    const described = (field?.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean);
    return { focused: document.activeElement === field, description: described.map((id) => document.getElementById(id)?.textContent?.trim()).join(" ") };
  }, id);

/** Focuses `control` and presses Enter on it. */
async function pressByKeyboard(page, control) {
  await control.focus();
  await page.keyboard.press("Enter");
}

// The places of the settings sections in their navigation, whose names follow the language shown.
const ACCOUNT = 7;
const BACKUPS = 8;

/** Opens the settings page at the section of a given place in its navigation. */
async function settingsSection(page, place) {
  await goToPage(page, "settings");
  await page.getByRole("navigation", { name: "Settings sections" }).locator("button").nth(place).click();
}

/** A password change refused for `field`, typed with the current password and the confirmation given. */
function passwordRefusal(name, field, current, confirm) {
  return {
    name,
    field,
    async refuse(page) {
      await settingsSection(page, ACCOUNT);
      await page.locator("#password-current").fill(current);
      await page.locator("#password-new").fill("a-new-password-1");
      await page.locator("#password-confirm").fill(confirm);
      await pressByKeyboard(page, page.getByRole("button", { name: "Change password" }));
      return page.locator(".settings-password");
    },
    edit: "X",
    messageGoesWithEdit: true,
  };
}

/** Opens the editor a page's button opens. */
async function openEditor(page, group, open) {
  await goToPage(page, group);
  await page.getByRole("button", { name: open }).first().click();
  return page.getByRole("dialog", { name: open });
}

/** Leaves an editor, its changes discarded. */
async function leaveEditor(page) {
  await page.keyboard.press("Escape");
  const discard = page.getByRole("button", { name: "Discard changes" });
  if (await discard.count()) await discard.click();
}

const PICTURE = Buffer.from("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201a2d0f7f50000000049454e44ae426082", "hex");

/** A picture file refused on its picker's button; choosing a picture answers it. */
function pictureRefusal(field, group, open, fileLabel) {
  return {
    name: field,
    field,
    async refuse(page) {
      const dialog = await openEditor(page, group, open);
      await dialog.getByLabel(fileLabel).setInputFiles({ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("not a picture") });
      return dialog;
    },
    edit: (page) => page.getByRole("dialog").getByLabel(fileLabel).setInputFiles({ name: "picture.png", mimeType: "image/png", buffer: PICTURE }),
    messageGoesWithEdit: true,
    leave: leaveEditor,
  };
}

/** Opens the unscheduled work order's editor. */
async function editWorkOrder(page) {
  await goToPage(page, "work", 0);
  await page.getByRole("button", { name: "Open work order WO-0001" }).click();
  const dialog = page.getByRole("dialog", { name: "Work order · WO-0001" });
  await dialog.getByRole("button", { name: "Edit Work Order" }).click();
  return dialog;
}

/** Leaves the work order's editor, its changes discarded. */
async function leaveWorkOrder(page) {
  await page.keyboard.press("Escape");
  const discard = page.getByRole("button", { name: "Discard changes" });
  if (await discard.count()) await discard.click();
}

// Each refusal: how it is reached and pressed (giving where its message shows), the field it names, what an edit of
// that field types (or how it is made, and whether it takes the focus elsewhere), and how the screen is left; where the
// alert holds more than the message, the message's own element.
const REFUSALS = [
  {
    name: "service-name-of-spaces",
    field: "service-name",
    async refuse(page) {
      await goToPage(page, "services", 0);
      await page.getByRole("button", { name: "New Service", exact: true }).first().click();
      const dialog = page.getByRole("dialog", { name: "New Service" });
      await dialog.locator("#service-name").fill("   ");
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    edit: "A",
    messageGoesWithEdit: true,
    leave: (page) => page.keyboard.press("Escape"),
  },
  {
    name: "service-name-empty",
    field: "service-name",
    async refuse(page) {
      await page.getByRole("button", { name: "New Service", exact: true }).first().click();
      const dialog = page.getByRole("dialog", { name: "New Service" });
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    edit: "A",
    messageGoesWithEdit: true,
    leave: (page) => page.keyboard.press("Escape"),
  },
  passwordRefusal("password-mismatch", "password-confirm", "whatever-it-is", "a-new-password-2"),
  passwordRefusal("password-wrong-current", "password-current", "not-the-password", "a-new-password-1"),
  {
    name: "backup-copies-zero",
    field: "backup-keep",
    async refuse(page) {
      await settingsSection(page, BACKUPS);
      await page.locator(".backup-health").waitFor();
      await page.locator("#backup-keep").fill("0");
      await pressByKeyboard(page, page.getByRole("button", { name: "Save backup preferences" }));
      return page.locator(".automatic-backups");
    },
    edit: "5",
    messageGoesWithEdit: true,
  },
  pictureRefusal("client-picture", "clients", "New Client", "Client Picture File"),
  pictureRefusal("catalog-picture-image", "products", "Add Product", "Product Image File"),
  {
    name: "text-guard-in-dialog",
    field: "person-email",
    // The guard's alert holds its dismiss beside the message.
    message: (scope) => scope.locator("#text-validation-message"),
    async refuse(page) {
      const dialog = await openEditor(page, "clients", "New Client");
      await dialog.locator("#person-email").fill("jane@");
      await pressByKeyboard(page, dialog.getByRole("button", { name: /^Save Client/ }));
      return dialog;
    },
    // The guard's dismiss stands in the dialog: Tab reaches it from the refused box, and it gives the focus back there.
    async edit(page) {
      const dismiss = page.getByRole("dialog").getByRole("button", { name: "Dismiss Validation Message" });
      for (let presses = 0; !(await dismiss.evaluate((button) => button === document.activeElement)); presses += 1) {
        assert.ok(presses < 80, "Tab never reached the guard's dismiss");
        await page.keyboard.press("Tab");
        assert.equal((await focusedField(page)).body, undefined, "Tab left the dialog for the page body");
      }
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.activeElement?.id === "person-email");
      await page.keyboard.type("x");
    },
    leave: leaveEditor,
  },
  {
    name: "role-empty",
    field: "new-role-name",
    async refuse(page) {
      await goToPage(page, "employees");
      await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button").nth(2).click();
      await pressByKeyboard(page, page.getByRole("button", { name: "Add Role" }));
      return page.locator("[aria-label='Employee roles']");
    },
    edit: "T",
  },
  {
    name: "scan-pass-unknown",
    field: "scan-pass-code",
    async refuse(page) {
      // Shortcuts wait while the focus is in a text box: the sidebar's button takes it first.
      await goToPage(page, "overview");
      await page.keyboard.press("Control+Alt+q");
      const dialog = page.getByRole("dialog", { name: "Scan a client pass" });
      await dialog.locator("#scan-pass-code").fill("NO-SUCH-PASS");
      await pressByKeyboard(page, dialog.getByRole("button", { name: "Find client" }));
      return dialog;
    },
    edit: "X",
    leave: (page) => page.keyboard.press("Escape"),
  },
  {
    name: "work-order-start-time",
    field: "work-order-time",
    async refuse(page) {
      const dialog = await editWorkOrder(page);
      await dialog.getByLabel("Visit date").fill("2099-01-05");
      await dialog.locator("#work-order-time").fill("");
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    // A time box takes a time once all its parts are typed: the whole time is filled in.
    edit: (page) => page.locator("#work-order-time").fill("09:30"),
    leave: leaveWorkOrder,
  },
  {
    name: "work-order-labor-hours",
    field: "work-order-labor",
    async refuse(page) {
      const dialog = await editWorkOrder(page);
      await dialog.getByRole("tab", { name: "Resources & Team" }).click();
      await dialog.locator("#work-order-labor").fill("-1");
      // Saved from the first section, whose refusal opens the section and card that hold the hours.
      await dialog.getByRole("tab", { name: "Visit Details" }).click();
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    edit: (page) => page.locator("#work-order-labor").fill("2"),
    leave: leaveWorkOrder,
  },
  {
    name: "schedule-visit-past-date",
    field: "schedule-visit-date",
    async refuse(page) {
      await goToPage(page, "schedule", 0);
      await page.locator(".cal-unscheduled-task").getByRole("button", { name: "Schedule", exact: true }).first().click();
      const dialog = page.getByRole("dialog", { name: "Schedule Visit" });
      // An order not yet scheduled opens with a start time.
      assert.match(await dialog.locator("#schedule-visit-time").inputValue(), /^\d\d:\d\d$/);
      await dialog.locator("#schedule-visit-date").fill("2020-01-06");
      await pressByKeyboard(page, dialog.locator("button[type=submit]"));
      return dialog;
    },
    edit: (page) => page.locator("#schedule-visit-date").fill("2099-01-05"),
    leave: (page) => page.keyboard.press("Escape"),
  },
  {
    name: "restore-file-not-json",
    field: "restore-backup-file",
    async refuse(page) {
      await settingsSection(page, BACKUPS);
      await page.locator("#restore-backup-file").setInputFiles({ name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("not a backup") });
      return page.locator(".settings-restore");
    },
    // Choosing a backup is the other action that answers the refusal: its question takes the focus.
    async edit(page) {
      const backup = { format: "quorin-kvt", version: 1, state: { schema: 1, settings: { name: "Another Business" } } };
      await page.locator("#restore-backup-file").setInputFiles({ name: "backup.json", mimeType: "application/json", buffer: Buffer.from(JSON.stringify(backup)) });
    },
    editMovesFocus: true,
    messageGoesWithEdit: true,
    leave: (page) => page.keyboard.press("Escape"),
  },
];

/** Each of `ids` as marked: its invalid mark, or "not drawn". */
const marksOf = (page, ids) =>
  page.evaluate((fieldIds) => fieldIds.map((id) => document.getElementById(id)?.getAttribute("aria-invalid") ?? (document.getElementById(id) ? null : "not drawn")), ids);

// Forms refused for several fields at once: how each is reached and pressed (giving where its message shows), the
// field that takes the focus, the others marked beside it, those drawn only once their section is shown and how it
// is shown, and how the form is left with what it held before.
const SEVERAL_FIELDS = [
  {
    name: "settings-name-and-type",
    first: "setting-name",
    others: ["setting-type"],
    async refuse(page) {
      await goToPage(page, "settings");
      await page.getByRole("navigation", { name: "Settings sections" }).locator("button").first().click();
      this.held = await Promise.all(["#setting-name", "#setting-type"].map((box) => page.locator(box).inputValue()));
      await page.locator("#setting-name").fill("");
      await page.locator("#setting-type").fill("");
      await page.keyboard.press("Escape");
      await pressByKeyboard(page, page.locator(".settings-save-bar button[type=submit]"));
      return page.locator(".settings-section");
    },
    async leave(page) {
      await page.locator("#setting-name").fill(this.held[0]);
      await page.locator("#setting-type").fill(this.held[1]);
      await page.keyboard.press("Escape");
    },
  },
  {
    name: "product-new-empty",
    first: "product-name",
    others: ["product-description"],
    revealed: ["product-sellingPrice"],
    async refuse(page) {
      const dialog = await openEditor(page, "products", "Add Product");
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    // The selling price lies in the second section, drawn only when shown.
    reveal: (page) => page.getByRole("dialog").getByRole("tab").nth(1).click(),
    leave: leaveEditor,
  },
  {
    name: "equipment-name-and-expiry",
    first: "equipment-name",
    others: ["equipment-warrantyExpiry"],
    async refuse(page) {
      const dialog = await openEditor(page, "equipment", "Add Equipment");
      await dialog.getByRole("tab").nth(1).click();
      await dialog.locator("#equipment-installationDate").fill("2026-05-01");
      await dialog.locator("#equipment-warrantyExpiry").fill("2026-01-01");
      await pressByKeyboard(page, dialog.locator(".dialog-actions button[type=submit]"));
      return dialog;
    },
    leave: leaveEditor,
  },
  {
    name: "client-new-empty",
    first: "person-name",
    others: ["person-nic", "person-phone"],
    revealed: ["person-addressLine1", "person-city"],
    async refuse(page) {
      const dialog = await openEditor(page, "clients", "New Client");
      await dialog.locator("#person-clientType").selectOption({ index: 1 });
      await pressByKeyboard(page, dialog.getByRole("button", { name: /^Save Client/ }));
      return dialog;
    },
    reveal: (page) => page.getByRole("dialog").getByRole("tab", { name: "Address" }).click(),
    leave: leaveEditor,
  },
  {
    name: "employee-new-empty",
    first: "person-name",
    others: ["person-email", "person-phone", "person-nic"],
    revealed: ["person-roles"],
    async refuse(page) {
      const dialog = await openEditor(page, "employees", "New Employee");
      await pressByKeyboard(page, dialog.getByRole("button", { name: /^Save Changes/ }));
      return dialog;
    },
    reveal: (page) => page.getByRole("dialog").getByRole("tab", { name: "Role & Credentials" }).click(),
    leave: leaveEditor,
  },
];

/**
 * Opens the refusal workspace and runs `check` on each row in each look, with
 * the row's place named for the assertions; no page error may show meanwhile.
 */
async function inEveryLook({ browser, urls, screenshotDir }, rows, check) {
  const { refusalWorkspace } = await importTypeScript("e2e/tests/shell/refusalSeed.ts");
  const session = await startSignedInHost({ seed: () => refusalWorkspace() });
  try {
    const { page, problems } = await openWorkspace(browser, urls, session);
    const shot = await lookShooter(page, screenshotDir, "refusal-table");
    for (const look of SHOWN_LOOKS) {
      await showLook(page, session, look);
      for (const row of rows) await check({ page, shot, look, where: `${row.name}, ${look.name}` }, row);
    }
    assert.deepEqual(problems(), []);
    await page.close();
  } finally {
    await session.close();
  }
}

export function register(test) {
  test("refusal table: every refusal that names a field focuses, marks and describes it by keyboard, and an edit takes the mark away", async ({ browser, urls, screenshotDir }) => {
    await inEveryLook({ browser, urls, screenshotDir }, REFUSALS, async ({ page, shot, look, where }, refusal) => {
      const scope = await refusal.refuse(page);
      const alert = scope.getByRole("alert");
      await alert.waitFor();
      await page.waitForFunction((field) => document.activeElement?.id === field, refusal.field).catch(async () => {
        assert.fail(`${where}: the focus is on ${JSON.stringify(await focusedField(page))}`);
      });
      const message = (await (refusal.message?.(scope) ?? alert).textContent()).trim();
      assert.deepEqual(await focusedField(page), { id: refusal.field, invalid: "true", description: message }, where);
      await shot(refusal.name, look);

      if (typeof refusal.edit === "function") await refusal.edit(page);
      else await page.keyboard.type(refusal.edit);
      await page.waitForFunction((field) => document.getElementById(field)?.getAttribute("aria-invalid") === null, refusal.field);
      // An edit that opens a question hands the focus on once the question is drawn.
      if (refusal.editMovesFocus) {
        await page.waitForFunction((field) => document.activeElement?.id !== field, refusal.field).catch(() => {
          assert.fail(`${where}: the focus stayed on the field after the edit`);
        });
      }
      const edited = await fieldState(page, refusal.field);
      assert.deepEqual(edited, { focused: !refusal.editMovesFocus, description: "" }, `${where}: after the edit`);
      if (refusal.messageGoesWithEdit) await alert.waitFor({ state: "detached" });
      if (refusal.leave) await refusal.leave(page);
      assert.equal((await focusedField(page)).body, undefined, `${where}: the focus stays off the page body`);
    });
  });

  test("refusal table: a form refused for several fields focuses the first, marks each, and an edit takes its own mark away: settings, product, equipment, client and employee editors", async ({ browser, urls, screenshotDir }) => {
    await inEveryLook({ browser, urls, screenshotDir }, SEVERAL_FIELDS, async ({ page, shot, look, where }, form) => {
      const scope = await form.refuse(page);
      const alert = scope.getByRole("alert").first();
      await alert.waitFor();
      await page.waitForFunction((field) => document.activeElement?.id === field, form.first).catch(async () => {
        assert.fail(`${where}: the focus is on ${JSON.stringify(await focusedField(page))}`);
      });
      const message = (await alert.textContent()).trim();
      const landed = await focusedField(page);
      assert.equal(landed.invalid, "true", `${where}: ${JSON.stringify(landed)}`);
      assert.ok(landed.description.includes(message), `${where}: described by ${JSON.stringify(landed.description)}, not ${JSON.stringify(message)}`);
      await shot(form.name, look);

      await page.keyboard.type("A");
      await page.waitForFunction((field) => document.getElementById(field)?.getAttribute("aria-invalid") === null, form.first);
      assert.deepEqual(await marksOf(page, form.others), form.others.map(() => "true"), `${where}: the other fields stay marked`);
      if (form.reveal) {
        await form.reveal(page);
        assert.deepEqual(await marksOf(page, form.revealed), form.revealed.map(() => "true"), `${where}: a field drawn later is marked`);
      }
      await form.leave(page);
      assert.equal((await focusedField(page)).body, undefined, `${where}: the focus stays off the page body`);
    });
  });
}
