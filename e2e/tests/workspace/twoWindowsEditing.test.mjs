// Every editor kind saving while another copy of the program on the same data
// folder stores the same record, one row each: different fields of the two
// copies are both kept; a field both changed is refused naming it, stores
// nothing and shows what is stored beside what the owner typed, and the second
// press stores the owner's choice with the rest of the other copy's save; a
// record the other copy deleted stays deleted; a list both edited is carried
// entry by entry, an entry both changed refused the same way (a work order's
// lines with stock following what is stored); one window saving 50 times in
// a row is never refused; roles both windows added are both kept; and
// documents both windows added to an open or a completed order are all kept.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { OWNER, openWorkspace, startHostOn, startSignedInHost } from "../fixtures/signedInHost.mjs";
import { goTo } from "../catalogs/catalogSteps.mjs";
import { goToPage } from "../directory/views.mjs";
import { TECHNICIAN, addCatalog, addOrder, addPlan, addRequest, withRules } from "../schedule/scheduleSeed.mjs";
import { openSchedulePage } from "../schedule/scheduleSteps.mjs";

const NAMED = "Another window changed ";
const DELETED = "Another window deleted this record while you edited it. Nothing was saved.";

/** An editor dialog that `reach` opens on the page, saved with `saveLabel`. */
function dialogEditor(reach, dialogName, saveLabel) {
  return {
    async open(page) {
      await reach(page);
      const dialog = page.getByRole("dialog", { name: dialogName });
      await dialog.waitFor();
      return {
        field: (label) => dialog.getByLabel(label, { exact: true }),
        fill: (label, value) => fillField(dialog.getByLabel(label, { exact: true }), value),
        act: (step) => step(dialog),
        save: () => dialog.getByRole("button", { name: saveLabel }).click(),
        saved: () => dialog.waitFor({ state: "detached" }),
        refused: (text) => dialog.getByText(text).first().waitFor(),
        conflicts: () => dialog.getByRole("group", { name: "Changed in another window" }),
        async leave() {
          await dialog.getByRole("button", { name: "Cancel" }).click();
          const discard = page.getByRole("button", { name: "Discard changes" });
          await Promise.race([discard.click().catch(() => {}), dialog.waitFor({ state: "detached" })]);
          await dialog.waitFor({ state: "detached" });
        },
      };
    },
  };
}

/** A choice picked by its label, any other field typed. */
async function fillField(field, value) {
  if ((await field.evaluate((element) => element.tagName)) === "SELECT") await field.selectOption({ label: value });
  else await field.fill(value);
}

/** The Edit button of the row that shows `text` in `table`. */
const editRow = (page, table, text) => page.locator(table).getByRole("row").filter({ hasText: text }).getByRole("button", { name: "Edit" }).click();

/** An editor opened from a catalog directory's row Edit button. */
const catalogEditor = (title, number, dialogName, saveLabel) =>
  dialogEditor(
    async (page) => {
      await goTo(page, title);
      await editRow(page, ".catalog-page", number);
    },
    dialogName,
    saveLabel,
  );

/** An editor opened from a people page's directory row. */
const peopleEditor = (group, number, dialogName, saveLabel) =>
  dialogEditor(
    async (page) => {
      await page.locator(`.sidebar nav button[data-guide=${group}]`).click();
      await editRow(page, ".people-page", number);
    },
    dialogName,
    saveLabel,
  );

/** Waits until `field` has the focus, is marked invalid and is described by the message that names it. */
async function fieldPlaced(page, field) {
  const control = await field.elementHandle();
  await page.waitForFunction(
    ([element, named]) =>
      element === document.activeElement &&
      element.getAttribute("aria-invalid") === "true" &&
      (element.getAttribute("aria-describedby") ?? "").split(/\s+/).some((id) => document.getElementById(id)?.textContent?.includes(named)),
    [control, NAMED],
  );
}

/** Closes the notifications in view, so that the next one is seen when it comes. */
async function dismissNotes(page) {
  const dismiss = page.getByRole("button", { name: "Dismiss notification" });
  while (await dismiss.count()) await dismiss.first().click();
}

/** The settings page, saved with its own button. */
const settingsPage = {
  async open(page) {
    await page.locator(".sidebar nav button[data-guide=settings]").click();
    await page.getByLabel("Phone number").waitFor();
    await dismissNotes(page);
    return {
      field: (label) => page.getByLabel(label),
      fill: (label, value) => page.getByLabel(label).fill(value),
      act: (step) => step(page),
      save: () => page.getByRole("button", { name: "Save settings" }).click(),
      saved: () => page.locator(".settings-save-state", { hasText: "Settings saved." }).waitFor(),
      refused: (text) => page.locator(".settings-top-message", { hasText: text }).waitFor(),
      conflicts: () => page.getByRole("group", { name: "Changed in another window" }),
      leave: async () => {},
    };
  },
};

const equipment = () => ({
  id: randomUUID(), number: "EQP-0001", name: "24000 BTU Inverter AC", type: "Air Conditioner", manufacturer: "LG", model: "S4-Q24K231D", serial: "AC-LG-993847",
  notes: "", status: "Active", photo: "", installationDate: "2025-01-10", warrantyExpiry: "2027-06-30", registryVersion: 1,
});
const zone = () => ({ id: randomUUID(), number: "ZON-0001", name: "Southern Coast", cities: ["Galle", "Matara", "Hikkaduwa"], notes: "Coastal", active: true, registryVersion: 1 });
const product = () => ({
  id: randomUUID(), number: "PRD-0001", name: "2MP Outdoor CCTV Camera", sku: "CAM-2MP", description: "Camera", unitOfMeasure: "Piece", unitPriceCents: 800000,
  purchaseCostCents: 550000, availableStockMillis: 3000, lowStockAlertMillis: 5000, stockRevision: 0, warrantyEnabled: true, warrantyMonths: 12,
  warrantyProvider: "Manufacturer", warrantyTerms: "Defects", active: true, image: "", stockSchema: 1,
});

// A stored record as the other copy of the program reads and stores it:
// `read(host)`, `store(host, fields)`, `remove(host)` where the kind can be
// deleted, and `snapshot(host)`, all that a refused save must leave as it was.

/** A record of the workspace state, as `pick` finds and changes it in a state. */
function inState({ read, write, remove }) {
  const commit = async (host, change) => host.api("db/commit-state", { state: change((await host.workspace()).state) });
  return {
    read: async (host) => read((await host.workspace()).state),
    store: (host, fields) => commit(host, (state) => write(state, fields)),
    remove: remove && ((host) => commit(host, remove)),
    snapshot: async (host) => JSON.stringify((await host.workspace()).state),
  };
}

/** The last record of the workspace's `key` list, where the seeds put the one edited; `change` makes the stored record of the fields. */
function lastOf(key, change = (record, fields) => ({ ...record, ...fields })) {
  const edited = (state, edit) => ({ ...state, [key]: state[key].map((record, i, list) => (i === list.length - 1 ? edit(record) : record)) });
  return inState({
    read: (state) => state[key].at(-1),
    write: (state, fields) => edited(state, (record) => change(record, fields)),
    remove: (state) => ({ ...state, [key]: state[key].slice(0, -1) }),
  });
}

/** The business's week as a new workspace holds it (Sunday closed, the other days 08:00–17:00), with day `index` as `day`. */
const weekWith = (index, day) => Array.from({ length: 7 }, (_, at) => (at === index ? day : { open: at !== 0, start: "08:00", end: "17:00" }));

const settingsRecord = inState({
  read: (state) => state.settings,
  write: (state, fields) => ({ ...state, settings: { ...state.settings, ...fields } }),
});

/** The backup preferences, stored through their own route. */
const backupPreferences = {
  read: async (host) => {
    const { enabled, frequencyHours, keep } = await host.api("backups/status");
    return { enabled, frequencyHours, keep };
  },
  async store(host, fields) {
    await host.api("backups/preferences", { ...(await this.read(host)), ...fields });
  },
  snapshot: async (host) => JSON.stringify(await backupPreferences.read(host)),
};

// A service renamed as its editor renames it: a new name is a new rate version.
const serviceChange = (stored, fields) => {
  if (fields.name === undefined || fields.name === stored.name) return { ...stored, ...fields };
  const version = { ...stored.versions.at(-1), name: fields.name, version: `${stored.revision}-${fields.name}` };
  return { ...stored, ...fields, revision: version.version, versions: [...stored.versions, version] };
};

/** The interface's rules for a seed: the scheduling catalog (a service, a technician, a client, equipment) and what `more` adds. */
const catalogSeed = (more = () => undefined) => (state) =>
  withRules((rules) => {
    const service = addCatalog(state, rules);
    more(rules, state, service);
    return state;
  });

/** The seeded client and technician made whole, as their editors ask. */
function peopleSeed(_rules, state) {
  const client = state.clients.at(-1);
  Object.assign(client, { clientType: "Individual / Residential", nic: "951234567V", email: "desk@seaview.lk" });
  const technician = state.employees.at(-1);
  Object.assign(technician, {
    email: "kasun@lankacool.lk", phone: "+94771234567", nic: "199512345678", gender: "Male",
    addressLine1: "4 Temple Rd", city: "Galle", postalCode: "80000", hourlyLaborCostCents: 150000, skills: ["AC Servicing", "Gas Charging"],
  });
}

/** A work order saved through the interface's own rules, as its editor saves it, so that stock follows its lines. */
const workOrder = {
  async read(host) {
    return (await host.workspace()).state.orders.at(-1);
  },
  async store(host, fields) {
    const { state } = await host.workspace();
    await withRules(async (rules) => {
      rules.reduceWorkspace(state, "save", { collection: "orders", data: { id: state.orders.at(-1).id, ...fields } }, OWNER.name);
    });
    await host.api("db/commit-state", { state });
  },
  snapshot: async (host) => JSON.stringify((await host.workspace()).state),
};

/** A product line of the refrigerant as the work-order editor adds it, with `quantity`. */
const gasLine = (id, quantity) => ({ id, productId: "prd-gas", name: "Refrigerant", unitOfMeasure: "Kg", custom: false, quantity, unitPrice: "2500.00" });

/** A work order of the seeded service holding one line of 1 kg refrigerant, 10 kg in stock before it. */
const orderSeed = catalogSeed((rules, state, service) => {
  state.products = [...state.products, { ...product(), id: "prd-gas", number: "PRD-0101", name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", unitPriceCents: 250000, availableStockMillis: 10000, warrantyEnabled: false, warrantyMonths: 0, warrantyProvider: "", warrantyTerms: "" }];
  const order = addOrder(rules, state, service, "Sea View Hotel");
  rules.reduceWorkspace(state, "save", { collection: "orders", data: { id: order.id, materialDraft: [gasLine("line-gas", "1")] } }, OWNER.name);
});

/** The work order of `orderSeed` worked yesterday and completed: its documents are final. */
const completedOrderSeed = catalogSeed((rules, state, service) => {
  const yesterday = new Date(Date.now() - 24 * 60 * 60 * 1000).toLocaleDateString("en-CA");
  const order = addOrder(rules, state, service, "Sea View Hotel", { date: yesterday, time: "10:00", employeeId: TECHNICIAN.id });
  rules.reduceWorkspace(state, "save", { collection: "orders", data: { id: order.id, status: "Completed" } }, OWNER.name);
});

/** A document as the other window attaches it. */
const storedDocument = (id, name) => ({ id, name, mime: "image/png", attachmentData: `data:image/png;base64,${PNG.toString("base64")}` });
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

/** The work order's editor on its Work & Documents section. */
const workOrderEditor = dialogEditor(
  async (page) => {
    await goToPage(page, "work", 0);
    await page.getByRole("button", { name: "Open work order WO-0001" }).click();
    const dialog = page.getByRole("dialog", { name: "Work order · WO-0001" });
    await dialog.getByRole("button", { name: "Edit Work Order" }).click();
    await dialog.getByRole("tab", { name: "Work & Documents" }).click();
  },
  "Work order · WO-0001",
  "Save Work Order",
);

/** The quantity of the work order's line `index` typed on its Products card. */
const typeQuantity = (index, quantity) => async (dialog) => {
  await openProducts(dialog);
  await dialog.getByLabel("Quantity").nth(index).fill(quantity);
};

/** The Products card of the work order's Resources & Team section. */
async function openProducts(dialog) {
  await dialog.getByRole("tab", { name: "Resources & Team" }).click();
  const switchButton = dialog.getByRole("group", { name: "Resource cards" }).getByRole("button", { name: "Products", exact: true });
  if (await switchButton.isVisible()) await switchButton.click();
}

/** The work order's line `index` removed on its Products card, which shows one line at a time. */
const removeLine = (index) => async (dialog) => {
  await openProducts(dialog);
  for (let shown = 0; shown < index; shown++) await dialog.getByRole("button", { name: "Next product" }).click();
  await dialog.getByRole("button", { name: `Remove Product ${index + 1}` }).click();
};

const BACKUPS_SECTION = 8;

/** The backups section of the settings page, whose preferences are saved with their own button. */
const backupsPanel = {
  async open(page) {
    await page.locator(".sidebar nav button[data-guide=settings]").click();
    await page.locator(".settings-menu button").nth(BACKUPS_SECTION).click();
    const panel = page.getByRole("region", { name: "Automatic backups" });
    await panel.getByLabel("Copies to keep").waitFor();
    return {
      field: (label) => panel.getByLabel(label, { exact: true }),
      fill: (label, value) => fillField(panel.getByLabel(label, { exact: true }), value),
      act: (step) => step(panel),
      save: () => panel.getByRole("button", { name: "Save backup preferences" }).click(),
      async saved() {
        await page.getByText("Backup Preferences Saved").first().waitFor();
        await dismissNotes(page);
      },
      refused: (text) => panel.getByText(text).first().waitFor(),
      conflicts: () => panel.getByRole("group", { name: "Changed in another window" }),
      leave: async () => {},
    };
  },
};

// Per editor kind: its seed, its editor, the stored record, and two edits by
// label (`mine`, typed on the page, and the name a refusal gives its field)
// and by stored field (`theirs`, stored by the other copy), each with the
// value it leaves stored. `same` is a value of `mine`'s field the other copy
// stores, and `again` the owner's choice after the refusal. `placed` where
// the refusal also focuses the field it names, marks it and ties it to the
// message. `lists` edit a list both ways where the editor has one.
const ROWS = [
  {
    kind: "equipment",
    seed: (state) => ({ ...state, equipment: [equipment()] }),
    editor: catalogEditor("Equipment", "EQP-0001", "Edit Equipment", "Save Equipment"),
    record: lastOf("equipment"),
    mine: { label: "Equipment Name", value: "Chiller North", field: "name", named: "Equipment Name" },
    theirs: { field: "manufacturer", value: "Daikin" },
    same: "Chiller South",
    again: "Chiller East",
    fifty: true,
  },
  {
    kind: "service zone",
    seed: (state) => ({ ...state, serviceZones: [zone()] }),
    editor: catalogEditor("Service Zones", "ZON-0001", "Edit Service Zone", "Save Zone"),
    record: lastOf("serviceZones"),
    mine: { label: "Zone Name", value: "Deep South", field: "name", named: "Zone Name" },
    theirs: { field: "notes", value: "Galle Road corridor" },
    same: "South West",
    again: "Southern Belt",
    lists: [
      {
        // The other window adds a city while this one removes another: both kept at the first press.
        theirs: { cities: ["Galle", "Matara", "Hikkaduwa", "Weligama"] },
        mine: (surface) => surface.getByRole("button", { name: "Remove Matara" }).click(),
        field: "cities",
        stored: ["Galle", "Hikkaduwa", "Weligama"],
      },
    ],
  },
  {
    kind: "product",
    seed: (state) => ({ ...state, products: [product()] }),
    editor: catalogEditor("Products", "PRD-0001", "Edit Product", "Save Product"),
    record: lastOf("products"),
    mine: { label: "Product Name", value: "4MP Outdoor Camera", field: "name", named: "Product Name" },
    theirs: { field: "description", value: "Weatherproof camera" },
    same: "8MP Outdoor Camera",
    again: "5MP Outdoor Camera",
  },
  {
    kind: "service",
    seed: catalogSeed(),
    editor: catalogEditor("Services", "SRV-0001", "Edit Service", "Save Service"),
    record: lastOf("services", serviceChange),
    mine: { label: "Service Name", value: "AC Deep Service", field: "name", named: "Service Name" },
    theirs: { field: "defaultInstructions", value: "Bring the blower" },
    same: "AC Gas Service",
    again: "AC Full Service",
  },
  {
    kind: "client",
    seed: catalogSeed(peopleSeed),
    editor: peopleEditor("clients", "CLT-0101", "Edit Client", "Save Client"),
    record: lastOf("clients"),
    mine: { label: "Full Name", value: "Sea View Resort", field: "name", named: "Full Name" },
    theirs: { field: "email", value: "front@seaview.lk" },
    same: "Sea View Inn",
    again: "Sea View Villas",
  },
  {
    kind: "employee",
    seed: catalogSeed(peopleSeed),
    editor: peopleEditor("employees", "EMP-0101", "Edit Employee", "Save Changes"),
    record: lastOf("employees"),
    mine: { label: "Employee Name", value: "Kasun Silva Jr", field: "name", named: "Employee Name" },
    theirs: { field: "email", value: "kasun.s@lankacool.lk" },
    same: "Kasun de Silva",
    again: "Kasun P. Silva",
    lists: [
      {
        theirs: { skills: ["AC Servicing", "Gas Charging", "Duct Cleaning"] },
        async mine(dialog) {
          await dialog.getByRole("tab", { name: "Role & Credentials" }).click();
          await dialog.getByRole("button", { name: "Remove Skill Gas Charging" }).click();
        },
        field: "skills",
        stored: ["AC Servicing", "Duct Cleaning"],
      },
    ],
  },
  {
    kind: "maintenance plan",
    seed: catalogSeed((rules, state, service) => addPlan(rules, state, service, { name: "Quarterly AC", nextDue: "2027-01-15" })),
    editor: dialogEditor(
      async (page) => {
        await openSchedulePage(page, "Maintenance");
        await editRow(page, ".maintenance-module", "MNT-0001");
      },
      "Edit Maintenance Plan",
      "Save Plan",
    ),
    record: lastOf("maintenance"),
    mine: { label: "Plan Name", value: "Half-yearly AC", field: "name", named: "Plan Name" },
    theirs: { field: "notes", value: "Gate code 4411" },
    same: "Monthly AC",
    again: "Yearly AC",
  },
  {
    kind: "request",
    seed: catalogSeed((rules, state, service) => {
      addRequest(rules, state, service, "Lake View Hotel").employeeId = TECHNICIAN.id;
    }),
    editor: dialogEditor(
      async (page) => {
        // A saved request's details stay open behind its editor.
        while (await page.getByRole("dialog").count()) await page.keyboard.press("Escape");
        await goToPage(page, "work", 1);
        await page.getByRole("button", { name: "Open request REQ-0001" }).click();
        await page.getByRole("button", { name: "Edit request", exact: true }).click();
        await page.getByRole("dialog", { name: "Edit service request" }).getByRole("tab", { name: "Request Details" }).click();
      },
      "Edit service request",
      "Update Quotation",
    ),
    record: lastOf("requests"),
    mine: { label: /^Problem or requested work/, value: "Outdoor unit rattles", field: "issue", named: "Problem or requested work" },
    placed: true,
    theirs: { field: "notes", value: "Call before coming" },
    same: "Water drips indoors",
    again: "No cooling at all",
  },
  {
    kind: "work order",
    seed: orderSeed,
    editor: workOrderEditor,
    record: workOrder,
    // A text area's name holds its text after the caption.
    mine: { label: /^Findings \/ work completed/, value: "Cleaned the filters", field: "findings", named: "Findings / work completed" },
    theirs: { field: "notes", value: "Gate code 4411" },
    same: "Replaced the capacitor",
    again: "Refilled the gas",
    lists: [
      {
        // The other window adds a second line while this one changes the first line's quantity: both kept at the first press.
        theirs: { materialDraft: [gasLine("line-gas", "1"), gasLine("line-more", "2")] },
        mine: typeQuantity(0, "3"),
        field: "materialLines",
        stored: (lines) => lines.map((line) => [line.id, line.quantityMillis]),
        kept: [["line-gas", 3000], ["line-more", 2000]],
        stock: { product: "prd-gas", millis: 5000 },
      },
      {
        // Both windows change the same line's quantity while the other adds a line: refused by the line, whose
        // quantity is shown as each side holds it; the second press keeps the other's line.
        theirs: { materialDraft: [gasLine("line-gas", "2"), gasLine("line-more", "1")] },
        mine: typeQuantity(0, "4"),
        field: "materialLines",
        named: "Refrigerant R32",
        shown: ["Refrigerant R32 · Quantity", "Stored now: 2Yours: 4"],
        stored: (lines) => lines.map((line) => [line.id, line.quantityMillis]),
        kept: [["line-gas", 4000], ["line-more", 1000]],
        stock: { product: "prd-gas", millis: 5000 },
      },
      {
        // The other window changes the second line's quantity while this one removes that line: refused by the line;
        // the second press removes it, having shown what was stored.
        theirs: { materialDraft: [gasLine("line-gas", "4"), gasLine("line-more", "3")] },
        mine: removeLine(1),
        field: "materialLines",
        named: "Refrigerant R32",
        shown: ["Refrigerant R32", "Stored now: Quantity 3, Selling Price", "Yours: (removed)"],
        stored: (lines) => lines.map((line) => [line.id, line.quantityMillis]),
        kept: [["line-gas", 4000]],
        stock: { product: "prd-gas", millis: 6000 },
      },
    ],
  },
  {
    kind: "backup preferences",
    seed: null,
    editor: backupsPanel,
    record: backupPreferences,
    mine: { label: "Backup frequency", value: "Every hour", field: "frequencyHours", stored: 1, named: "Backup Frequency" },
    theirs: { field: "keep", value: 12 },
    same: 168,
    // A frequency is shown in the words of its choice.
    sameShown: "Every 7 days",
    again: { typed: "Every 24 hours", stored: 24 },
  },
  {
    kind: "settings",
    seed: null,
    editor: settingsPage,
    record: settingsRecord,
    mine: { label: "Business address", value: "12 Lake Rd, Kandy", field: "address", named: "Business address" },
    theirs: { field: "phone", value: "+94 11 234 5678" },
    same: "40 Hill St, Kandy",
    again: "7 Temple Rd, Kandy",
    lists: [
      {
        // The other window has Wednesday close at 18:30, this one has it open at 10:00: refused by the day, named as the
        // page shows it, with its times on both sides; the second press stores the day as the owner left it.
        theirs: { hours: weekWith(3, { open: true, start: "08:00", end: "18:30" }) },
        async mine(page) {
          await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: /Opening hours/ }).click();
          await page.getByLabel("Wednesday · Opening time").fill("10:00");
        },
        field: "hours",
        named: "Wednesday",
        shown: ["08:00–18:30", "10:00–17:00"],
        stored: (hours) => hours[3],
        kept: { open: true, start: "10:00", end: "17:00" },
      },
    ],
  },
];

/** What the owner types for a value, and what the store then holds. */
const typedOf = (value) => value.typed ?? value;
const storedOf = (value) => value.stored ?? value;

export function register(test) {
  for (const row of ROWS) {
    test(`two windows: the ${row.kind} editor keeps both windows' fields, refuses a field both changed by name and stores the second press over what is stored`, async ({ browser, urls }) => {
      const session = await startSignedInHost({ seed: row.seed });
      const other = await startHostOn(session.portal, session.host.folder);
      try {
        await other.api("login", { email: OWNER.email, password: OWNER.master });
        const { page, problems } = await openWorkspace(browser, urls, session);
        await page.setViewportSize({ width: 1440, height: 960 });
        const { record } = row;
        const stored = () => record.read(other);
        const mine = { typed: row.mine.value, stored: row.mine.stored ?? row.mine.value };

        // Different fields: the other copy stores its own while the editor is open; both are kept.
        let editor = await row.editor.open(page);
        await record.store(other, { [row.theirs.field]: row.theirs.value });
        await editor.fill(row.mine.label, mine.typed);
        await editor.save();
        await editor.saved();
        let kept = await stored();
        assert.deepEqual([kept[row.mine.field], kept[row.theirs.field]], [mine.stored, row.theirs.value]);

        // The same field: refused by name with nothing stored, the stored value shown beside the owner's.
        editor = await row.editor.open(page);
        await record.store(other, { [row.mine.field]: row.same, [row.theirs.field]: row.theirs.value });
        const before = await record.snapshot(other);
        await editor.fill(row.mine.label, typedOf(row.again));
        await editor.save();
        await editor.refused(`${NAMED}${row.mine.named} while`);
        if (row.placed) await fieldPlaced(page, editor.field(row.mine.label));
        assert.equal(await record.snapshot(other), before, "nothing of the refused save is stored");
        const shown = await editor.conflicts().textContent();
        assert.ok(shown.includes(row.sameShown ?? String(row.same)) && shown.includes(String(storedOf(row.again))), `the stored and typed values are shown: ${shown}`);

        // The second press stores the owner's choice and keeps the rest of the other copy's save.
        await editor.save();
        await editor.saved();
        kept = await stored();
        assert.deepEqual([kept[row.mine.field], kept[row.theirs.field]], [storedOf(row.again), row.theirs.value]);

        for (const list of row.lists ?? []) {
          // A list both copies edited, entry by entry: other entries of the two are both stored at the first press; an
          // entry both changed is refused by its name with nothing stored, and the second press stores the list as the
          // owner left it with the other copy's other entries.
          editor = await row.editor.open(page);
          await record.store(other, list.theirs);
          const listed = await record.snapshot(other);
          await editor.act(list.mine);
          await editor.save();
          if (list.named) {
            await editor.refused(`${NAMED}${list.named} while`);
            assert.equal(await record.snapshot(other), listed, "nothing of the refused list is stored");
            const lines = await editor.conflicts().textContent();
            assert.ok(list.shown.every((line) => lines.includes(line)), `the entry is shown by its content: ${lines}`);
            await editor.save();
          }
          await editor.saved();
          const storedList = (await stored())[list.field];
          assert.deepEqual(list.kept ? list.stored(storedList) : storedList, list.kept ?? list.stored);
          if (list.stock) {
            const { products } = (await other.workspace()).state;
            assert.equal(products.find((entry) => entry.id === list.stock.product).availableStockMillis, list.stock.millis, "stock follows the stored lines");
          }
        }

        if (row.fifty) {
          // Fifty saves in a row from one window: none is refused, the last one stands.
          for (let time = 1; time <= 50; time++) {
            editor = await row.editor.open(page);
            await editor.fill(row.mine.label, `${mine.typed} ${time}`);
            await editor.save();
            await editor.saved();
          }
          assert.equal((await stored())[row.mine.field], `${mine.typed} 50`);
        }
        if (record.remove) {
          // A record the other copy deleted while the editor was open stays deleted.
          editor = await row.editor.open(page);
          await record.remove(other);
          const removed = await record.snapshot(other);
          await editor.fill(row.mine.label, mine.typed);
          await editor.save();
          await editor.refused(DELETED);
          assert.equal(await record.snapshot(other), removed, "the deleted record is not stored again");
          await editor.leave();
        }

        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await other.close({ keepFolder: true });
        await session.close();
      }
    });
  }
  for (const [state, seed] of [["an open", orderSeed], ["a completed", completedOrderSeed]]) {
    test(`two windows: documents added to ${state} work order in both windows are all kept, and neither window is asked to add anything again`, async ({ browser, urls }) => {
      const session = await startSignedInHost({ seed });
      const other = await startHostOn(session.portal, session.host.folder);
      try {
        await other.api("login", { email: OWNER.email, password: OWNER.master });
        const { page, problems } = await openWorkspace(browser, urls, session);
        await goToPage(page, "work", 0);
        await page.getByRole("button", { name: "Open work order WO-0001" }).click();
        const order = page.getByRole("dialog", { name: "Work order · WO-0001" });
        const attach = async (name, mimeType, buffer) => {
          await order.getByRole("button", { name: "Add Documents" }).click();
          const documents = page.getByRole("dialog", { name: "Add Documents · WO-0001" });
          await documents.getByLabel("Request attachments").setInputFiles({ name, mimeType, buffer });
          await documents.getByRole("button", { name: `Remove attachment ${name}` }).waitFor();
          return documents;
        };
        const storedNames = async () => (await workOrder.read(other)).attachments.map((attachment) => attachment.name);

        // The other window attaches a photo while this one's dialog is open with a card of its own.
        let documents = await attach("warranty-card.pdf", "application/pdf", Buffer.from("%PDF-1.7\n%%EOF\n"));
        await workOrder.store(other, { attachments: [storedDocument("doc-photo", "site-photo.png")] });
        await documents.getByRole("button", { name: "Save Documents" }).click();
        await documents.waitFor({ state: "detached" });
        await order.getByRole("status").filter({ hasText: "Documents Saved" }).waitFor();
        assert.deepEqual(await storedNames(), ["site-photo.png", "warranty-card.pdf"]);

        // Once more, both adding to what both now hold.
        documents = await attach("gas-readings.png", "image/png", PNG);
        await workOrder.store(other, { attachments: [...(await workOrder.read(other)).attachments, storedDocument("doc-meter", "meter.png")] });
        await documents.getByRole("button", { name: "Save Documents" }).click();
        await documents.waitFor({ state: "detached" });
        assert.deepEqual(await storedNames(), ["site-photo.png", "warranty-card.pdf", "meter.png", "gas-readings.png"]);
        await order.getByText("meter.png").waitFor();
        assert.deepEqual(problems(), []);
        await page.close();
      } finally {
        await other.close({ keepFolder: true });
        await session.close();
      }
    });
  }
  test("two windows: roles added in both windows are both kept, each numbered once", async ({ browser, urls }) => {
    const session = await startSignedInHost();
    const other = await startHostOn(session.portal, session.host.folder);
    try {
      await other.api("login", { email: OWNER.email, password: OWNER.master });
      const { page, problems } = await openWorkspace(browser, urls, session);
      await page.locator(".sidebar nav button[data-guide=employees]").click();
      await page.getByRole("navigation", { name: "Employee Views" }).getByRole("button", { name: "Roles" }).click();
      const roles = page.getByRole("region", { name: "Employee roles" });
      await roles.getByLabel("New Role Name").waitFor();

      const { state } = await other.workspace();
      await other.api("db/commit-state", { state: { ...state, roles: [...state.roles, "Driver"] } });
      await roles.getByLabel("New Role Name").fill("Helper");
      await roles.getByRole("button", { name: "Add Role" }).click();
      await page.getByText("Role Added").first().waitFor();

      const stored = (await other.workspace()).state;
      assert.deepEqual(stored.roles.slice(-2), ["Driver", "Helper"]);
      const numbers = stored.roleCatalog.map((entry) => entry.number);
      assert.deepEqual(stored.roleCatalog.map((entry) => entry.name), stored.roles);
      assert.equal(new Set(numbers).size, numbers.length, `each role has a number of its own: ${numbers}`);
      await roles.getByRole("table", { name: "Roles" }).getByText("Driver").waitFor();
      assert.deepEqual(problems(), []);
      await page.close();
    } finally {
      await other.close({ keepFolder: true });
      await session.close();
    }
  });
}
