// Saving a work order from its editor or the calendar: the agreed quotation
// and the order's history stay as stored, the work service and assignment are
// checked, the visit is checked, materials are priced, equipment attached and
// stock moved for the new lines. The editor's form of an order and the form
// it sends are made here too, beside the save that reads them.
import { formatFixed, isAmountSet, parseFixed, storedAmount, storedFixedText } from "../values/amounts";
import { checkAttachments } from "../values/attachments";
import { sameJson } from "../values/canonicalJson";
import { assignedEmployeeIssue, employeeHasSkillFor } from "../people/employees";
import type { Employee } from "../state/storedRecords";
import { attachEquipment } from "../catalogs/equipment";
import { asFieldCheck, fail } from "../values/failure";
import { isBlank, isRecord, isText, replacedAt, textOf, type JsonRecord } from "../values/json";
import { mendedInvoice } from "./invoiceMending";
import { buildMaterialLines } from "./materials";
import { checkFinalOrderChanges, finalFieldChanged, holdsOddFigure, orderFieldChanged, sameMaterialLines, withSoundLists } from "./orderFinality";
import { visitIssue } from "./orderVisits";
import { materialLinesToForm, orderMaterialLines } from "../catalogs/productLines";
import { QUOTE_VERSION } from "../requests/requests";
import { withChecklistIds, workServiceFields, type Service } from "../catalogs/services";
import { allocateStock } from "../catalogs/stock";
import { LABOR_HOUR_DECIMALS } from "../values/laborHours";
import { readStored } from "../values/storedNumbers";
import { validateText } from "../values/textValidation";
import { checkWarrantySupplyDates, withMendedWarranty } from "../catalogs/warranties";
import type { WorkspaceState } from "../state/workspaceState";
import { DATED_STATUSES, MISSED_VISIT, auditEntry } from "./workOrders";

// What a save never changes, whatever the editor sends.
const HISTORY_FIELDS = ["number", "requestId", "occurrence", "serviceName", "price", "report", "reportAt", "audit"];
// The agreed quotation of an order converted from a quoted request.
const AGREED_FIELDS = [
  "clientId", "siteId", "assetId", "quoteVersion", "customerSnapshot", "serviceSnapshot", "serviceId",
  "pricingBasis", "durationHundredths", "serviceChargeCents", "productProvider", "productLines",
  "productsSubtotalCents", "grandTotalCents", "currency", "customerEquipmentNotes", "quotedEquipmentChargeCents",
];
// Fields of the editor's form that are read here and not stored.
const FORM_ONLY_FIELDS = ["materialDraft", "equipmentCharge"];
/** The work description texts, each multi-line and at most 10000 characters. */
export const WORK_TEXT_FIELDS = ["findings", "followup", "notes", "actionInstructions"] as const;
const SLOT_FIELDS = ["date", "time", "duration", "employeeId"];
const MAX_WORK_TEXT = 10_000;
// Fields the editor's form carries for the editor alone, never sent.
const EDITOR_ONLY_FIELDS = ["equipmentNeeded"];
export const START_TIME_REQUIRED = "Choose The Actual Start Time For A Scheduled Visit.";
export const EQUIPMENT_REQUIRED = "Select Equipment Or Choose No Company Equipment.";
const WORKING_STATUSES = ["Scheduled", "In Progress"];

function keepFrom(target: JsonRecord, source: JsonRecord, keys: readonly string[]): void {
  for (const key of keys) {
    if (source[key] === undefined) delete target[key];
    else target[key] = source[key];
  }
}

// The charge the form shows: empty for none, and for a stored value that is not an amount.
function chargeText(cents: unknown): string {
  return cents === 0 ? "" : storedFixedText(cents, 2);
}

// A charge the owner did not change goes back as stored, one that is not an amount included, never made 0; none stored is 0.
function equipmentChargeOf(data: JsonRecord, stored: JsonRecord): unknown {
  const typed = data.equipmentCharge;
  if (typed !== undefined && typed !== chargeText(stored.equipmentChargeCents)) return isBlank(typed) ? 0 : parseFixed(typed, 2, "Equipment Charge");
  return isAmountSet(stored.equipmentChargeCents) ? stored.equipmentChargeCents : 0;
}

// Labour hours the owner did not change go back as stored, never re-rounded;
// new ones come as the editor's number.
function laborOf(data: JsonRecord, stored: JsonRecord): unknown {
  return data.labor === undefined || sameJson(data.labor, laborText(stored.labor)) ? stored.labor : data.labor;
}

// The labour hours the form shows: the hours, 0 for none, empty for a stored value that is not a number of hours.
function laborText(labor: unknown): unknown {
  return labor === undefined || labor === null ? 0 : (readStored("laborHours", labor) ?? "");
}

// The visit length the form shows: the minutes, none for none, empty for a stored value that is not a length.
function durationShown(duration: unknown): unknown {
  return duration === undefined || duration === null ? duration : (readStored("duration", duration) ?? "");
}

// A visit length the owner did not change goes back as stored, none and one that is not a length included.
function durationOf(sent: unknown, stored: JsonRecord): unknown {
  return sameJson(sent, durationShown(stored.duration)) ? stored.duration : sent;
}

// Lines kept as stored (the agreed ones, and those of an invoice or holding
// odd figures while the editor leaves them) stay as they are, but months
// another tool left there that are no warranty's are taken again from the
// product, as a request's save does.
function mendWarranties(state: WorkspaceState, order: JsonRecord, key: "productLines" | "materialLines"): void {
  const lines: unknown = order[key];
  if (!Array.isArray(lines)) return;
  const products = state.products as JsonRecord[];
  order[key] = lines.map((line: unknown) =>
    isRecord(line) && line.custom !== true ? withMendedWarranty(products.find((product) => product.id === line.productId), line) : line,
  );
}

const DRAFT_KEYS = ["id", "productId", "custom", "quantity", "unitPrice"];

// Whether the editor sends the product lines as it showed them.
function untouchedDraft(draft: unknown, stored: JsonRecord): boolean {
  const shown = materialLinesToForm(stored);
  const pick = (row: unknown) => (isRecord(row) ? DRAFT_KEYS.map((key) => row[key] ?? null) : row);
  return Array.isArray(draft) && sameJson(draft.map(pick), shown.map(pick));
}

function applyWorkService(next: JsonRecord, stored: JsonRecord, data: JsonRecord, service: Service | undefined): void {
  const instructionsAndChecklist = (source: Service) => {
    const fields = workServiceFields(source);
    next.actionInstructions = data.actionInstructions ?? fields.actionInstructions;
    next.checklist = data.checklist ?? fields.checklist;
  };
  if (orderFieldChanged(stored, next, "workServiceId")) {
    if (!service || service.active === false) fail("Choose An Active Service.");
    Object.assign(next, workServiceFields(service));
    instructionsAndChecklist(service);
    return;
  }
  if (isRecord(stored.catalogServiceSnapshot)) {
    next.catalogServiceSnapshot = stored.catalogServiceSnapshot;
  } else if (service) {
    Object.assign(next, workServiceFields(service), { serviceName: stored.serviceName });
    instructionsAndChecklist(service);
  }
}

function checkAssignment(state: WorkspaceState, stored: JsonRecord, next: JsonRecord, service: Service | undefined): void {
  const workServiceChanged = orderFieldChanged(stored, next, "workServiceId");
  const employeeChanged = orderFieldChanged(stored, next, "employeeId");
  if (!employeeChanged && !workServiceChanged && !orderFieldChanged(stored, next, "status")) return;
  const required = next.intakeVersion !== undefined && next.intakeVersion !== null && DATED_STATUSES.includes(textOf(next.status));
  const message = assignedEmployeeIssue(state, next.employeeId, required);
  if (message) fail(message);
  if ((employeeChanged || workServiceChanged) && !isBlank(next.employeeId) && service) {
    const employee = (state.employees as Employee[]).find((candidate) => candidate.id === next.employeeId);
    if (!employeeHasSkillFor(employee, service)) fail("Assign An Employee In The Selected Service Category.");
  }
}

// Absence and opening hours are checked again only when the visit itself moves or comes back to life.
function checksHours(stored: JsonRecord, next: JsonRecord): boolean {
  const slotMoved = SLOT_FIELDS.some((key) => orderFieldChanged(stored, next, key));
  const revived = (stored.status === "Cancelled" && next.status !== "Cancelled") ||
    (stored.visitStatus === MISSED_VISIT && next.visitStatus !== MISSED_VISIT);
  const startsWork = WORKING_STATUSES.includes(textOf(next.status)) && !DATED_STATUSES.includes(textOf(stored.status));
  return slotMoved || revived || startsWork;
}

function applyMaterials(state: WorkspaceState, stored: JsonRecord, next: JsonRecord, data: JsonRecord): void {
  const invoiced = isRecord(stored.invoice);
  const storedLines = orderMaterialLines(stored);
  const oddLines = storedLines.some(holdsOddFigure);
  if ((invoiced || oddLines) && (data.materialDraft === undefined || untouchedDraft(data.materialDraft, stored))) {
    keepFrom(next, stored, ["materialLines"]);
    mendWarranties(state, next, "materialLines");
    return;
  }
  const draft = Array.isArray(data.materialDraft) ? data.materialDraft : materialLinesToForm(stored);
  const lines = buildMaterialLines(state, draft as JsonRecord[], storedLines);
  if (invoiced && !sameMaterialLines(storedLines, lines)) fail("An Invoiced Work Order Cannot Change Its Products.");
  next.materialLines = lines;
}

/** The product lines a work order's form shows: those it edits, else the order's own. */
export function shownMaterialDraft(form: JsonRecord): unknown[] {
  return Array.isArray(form.materialDraft) ? form.materialDraft : materialLinesToForm(form);
}

/** The form an editor of a saved work order sends for it while nothing is changed. */
export function workOrderForm(order: JsonRecord): JsonRecord {
  const form: JsonRecord = { ...order };
  form.attachments = Array.isArray(order.attachments) ? order.attachments : [];
  form.equipmentCharge = chargeText(order.equipmentChargeCents);
  for (const key of WORK_TEXT_FIELDS) form[key] = isText(order[key]) ? order[key] : "";
  form.labor = laborText(order.labor);
  if (Array.isArray(order.checklist)) form.checklist = withChecklistIds(order.checklist, textOf(order.id));
  if (order.duration !== undefined) form.duration = durationShown(order.duration);
  return form;
}

/**
 * The editor's form of a saved work order: the form it sends with the product
 * lines it shows, and whether the order needs equipment. Of a list holding
 * entries not of their kind it offers those that are, which a save stores.
 */
export function orderToForm(order: JsonRecord): JsonRecord {
  const form = workOrderForm(withSoundLists(order));
  return { ...form, materialDraft: shownMaterialDraft(form), equipmentNeeded: Array.isArray(order.equipmentIds) && order.equipmentIds.length > 0 };
}

/**
 * The form as it is sent: checked, with the labour hours as a number unless
 * they are as the form of the saved order (`shown`) gave them, when they go
 * as they are. Fails with the place of the first problem.
 */
export function formForSave(form: JsonRecord, shown?: JsonRecord): JsonRecord {
  if (!isBlank(form.date) && isBlank(form.time)) fail(START_TIME_REQUIRED, ["time"]);
  const attachments = asFieldCheck("attachments", () => checkAttachments(form.attachments));
  for (const key of WORK_TEXT_FIELDS) {
    const message = validateText(form[key], { label: key, multiline: true, maxLength: MAX_WORK_TEXT });
    if (message) fail(message, [key]);
  }
  const laborShown = shown !== undefined && sameJson(form.labor, shown.labor);
  const labor = laborShown ? form.labor : asFieldCheck("labor", () =>
    Number(formatFixed(parseFixed(isBlank(form.labor) ? 0 : form.labor, LABOR_HOUR_DECIMALS, "Labor Hours"), LABOR_HOUR_DECIMALS)),
  );
  const equipmentIds = Array.isArray(form.equipmentIds) ? form.equipmentIds : [];
  if (form.equipmentNeeded === true && equipmentIds.length === 0) fail(EQUIPMENT_REQUIRED, ["equipmentIds"]);
  const sent: JsonRecord = { ...form, attachments, labor };
  for (const key of EDITOR_ONLY_FIELDS) delete sent[key];
  return sent;
}

// A work text the form showed blank because another tool stored something
// other than a text there, and sent back blank, stays as stored.
function keepOddWorkTexts(next: JsonRecord, stored: JsonRecord): void {
  for (const key of WORK_TEXT_FIELDS) {
    if (next[key] === "" && stored[key] !== undefined && !isText(stored[key])) next[key] = stored[key];
  }
}

/** Saves an edited work order over the stored one, in the state's order list; gives the saved order. */
export function saveWorkOrder(state: WorkspaceState, data: JsonRecord, now: string, owner: string): JsonRecord {
  const index = state.orders.findIndex((order) => order.id === data.id);
  if (isBlank(data.id) || index < 0) fail("Convert a request or maintenance occurrence first");
  const stored: JsonRecord = state.orders[index];
  const next: JsonRecord = { ...stored, ...data, id: stored.id };
  for (const key of FORM_ONLY_FIELDS) delete next[key];
  keepOddWorkTexts(next, stored);
  next.attachments = asFieldCheck("attachments", () => checkAttachments(data.attachments ?? stored.attachments));
  next.equipmentChargeCents = equipmentChargeOf(data, stored);
  next.labor = laborOf(data, stored);
  if (data.duration !== undefined) next.duration = durationOf(data.duration, stored);
  keepFrom(next, stored, HISTORY_FIELDS);
  if (stored.quoteVersion === QUOTE_VERSION) {
    keepFrom(next, stored, AGREED_FIELDS);
    asFieldCheck("materialDraft", () => mendWarranties(state, next, "productLines"));
  }
  if (orderFieldChanged(stored, next, "status")) {
    next.audit = [...(Array.isArray(stored.audit) ? stored.audit : []), auditEntry(now, owner, textOf(next.status))];
  }
  if (isRecord(stored.invoice) && ["workServiceId", "employeeId", "labor"].some((key) => finalFieldChanged(stored, next, key, state))) {
    fail("An Invoiced Work Order Cannot Change Its Billing Inputs.");
  }
  keepFrom(next, stored, ["invoice"]);
  const services = state.services as Service[];
  const service = services.find((candidate) => candidate.id === (textOf(next.workServiceId) || textOf(stored.serviceId)));
  applyWorkService(next, stored, data, service);
  checkAssignment(state, stored, next, service);
  if (["status", "date", "time", "duration", "employeeId", "visitStatus"].some((key) => orderFieldChanged(stored, next, key))) {
    visitIssue(state, next, checksHours(stored, next));
  }
  // The product lines' refusals send the owner to the lines the form shows.
  asFieldCheck("materialDraft", () => {
    applyMaterials(state, stored, next, data);
    if (next.status === "Completed") checkWarrantySupplyDates(next);
  });
  attachEquipment(state, next, stored);
  if ((storedAmount(next.equipmentChargeCents) ?? 0) > 0 && (next.equipmentIds as unknown[]).length === 0) {
    fail("Select Equipment Before Adding An Equipment Charge.");
  }
  checkFinalOrderChanges(stored, next, state);
  if (isRecord(stored.invoice)) next.invoice = mendedInvoice(stored.invoice, next);
  const saved = asFieldCheck("materialDraft", () => allocateStock(state, next, stored));
  state.orders = replacedAt(state.orders, index, saved as unknown as (typeof state.orders)[number]);
  return saved;
}
