// A completed or invoiced work order is final: its visit, resources,
// assignment, charges, products and documents stay as they were; documents
// may still be added. A stored value that is not of its field's kind (left
// there by another tool: a number that is not one, a time "25:00", parts
// that are no list, a link to a record since removed) may always be
// replaced, keeping the entries of a list that are of their kind; the order's
// own rules then judge the value that takes its place.
import { isOddAmount } from "../values/amounts";
import { sameJson } from "../values/canonicalJson";
import { fail } from "../values/failure";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { isPart, isPhoto, isVisitDate, isVisitTime } from "./orderChecks";
import { orderMaterialLines } from "../catalogs/productLines";
import { isOddNumber, readStored, type NumberKindName } from "../values/storedNumbers";
import { holdsOddMonths } from "../catalogs/warranties";
import { isFinalOrder } from "./workOrders";
import { withChecklistIds } from "../catalogs/services";

const NUMBER_FIELDS: Readonly<Record<string, NumberKindName>> = { duration: "duration", labor: "laborHours", equipmentChargeCents: "amount" };
const LIST_FIELDS = ["checklist", "equipmentIds", "equipmentSnapshot", "parts", "photos"];
const TEXT_FIELDS = [
  "status", "date", "time", "employeeId", "serviceId", "visitStatus", "clientId", "siteId",
  "assetId", "issue", "findings", "actionInstructions", "productProvider", "notes", "followup",
];
const MATERIAL_FIGURES = ["quantityMillis", "unitPriceCents", "lineTotalCents"];
const MATERIAL_KEYS = ["id", "productId", "name", ...MATERIAL_FIGURES, "warranty", "warrantyStartDate", "warrantyExpiry"];
const MATERIAL_NAMES = MATERIAL_KEYS.filter((key) => !MATERIAL_FIGURES.includes(key));
const WARRANTY_TERMS = ["warranty", "warrantyExpiry"];
const ACTIVE_VISIT = "Active";
const ATTACHMENT_KEYS = ["id", "name", "mime", "attachmentData"];

function isMissing(value: unknown): boolean {
  return value === undefined || value === null;
}

// Two stored numbers of a kind, each read the one way (none is 0, -0 is 0);
// a value that is not one of the kind is the same only as the same value.
function sameNumber(kind: NumberKindName, a: unknown, b: unknown): boolean {
  const [before, after] = [isMissing(a) ? 0 : a, isMissing(b) ? 0 : b];
  const [readBefore, readAfter] = [readStored(kind, before), readStored(kind, after)];
  return readBefore !== null && readAfter !== null ? readBefore === readAfter : sameJson(before, after);
}

/** The workspace's lists by name, which an order's links name records of. */
export type LinkedLists = Readonly<Record<string, unknown>>;

// What a field of an order holds when it is of its kind, given the order and
// the lists its links name; for a list, what each entry holds.
interface FieldKind {
  holds(value: unknown, order: JsonRecord, lists: LinkedLists): boolean;
  entry?: (entry: unknown, lists: LinkedLists) => boolean;
}

const namesRecordOf = (list: string) => (id: unknown, lists: LinkedLists): boolean => {
  const records = lists[list];
  return Array.isArray(records) && records.some((record) => isRecord(record) && record.id === id);
};
const number = (kind: NumberKindName): FieldKind => ({ holds: (value) => !isOddNumber(kind, value) });
const link = (list: string): FieldKind => ({ holds: (id, _order, lists) => isBlank(id) || namesRecordOf(list)(id, lists) });
const listOf = (entry: (entry: unknown, lists: LinkedLists) => boolean, optional = false): FieldKind => ({
  holds: (value, _order, lists) => (optional && value === undefined) || (Array.isArray(value) && value.every((item) => entry(item, lists))),
  entry,
});

const FIELD_KINDS: Readonly<Record<string, FieldKind>> = {
  ...Object.fromEntries(Object.entries(NUMBER_FIELDS).map(([key, kind]) => [key, number(kind)])),
  date: { holds: (date) => isBlank(date) || isVisitDate(date) },
  time: { holds: (time, order) => isVisitTime(time) || (isBlank(time) && isBlank(order.date)) },
  employeeId: link("employees"),
  checklist: listOf(() => true),
  parts: listOf(isPart),
  photos: listOf(isPhoto),
  equipmentIds: listOf(namesRecordOf("equipment"), true),
};

/**
 * Whether a field of an order holds, as stored, a value that is not of its
 * kind or a link to a record since removed: what a save may correct on a
 * final order, all else of it staying as stored.
 */
export function isCorrectableField(order: JsonRecord, key: string, lists: LinkedLists): boolean {
  const kind = FIELD_KINDS[key];
  return kind !== undefined && !kind.holds(order[key], order, lists);
}

/** The fields of an order a save may correct however final the order is (see isCorrectableField). */
export function correctableFields(order: JsonRecord, lists: LinkedLists): string[] {
  return Object.keys(FIELD_KINDS).filter((key) => isCorrectableField(order, key, lists));
}

// Lists whose entries are judged by themselves alone.
const SELF_JUDGED_LISTS = ["checklist", "parts", "photos"];

/**
 * The order with each list of entries judged by themselves alone that holds
 * something not of its kind narrowed to the entries that are: the correction
 * a save of the order stores in its place.
 */
export function withSoundLists(order: JsonRecord): JsonRecord {
  const narrowed = SELF_JUDGED_LISTS.filter((key) => isCorrectableField(order, key, {}));
  if (narrowed.length === 0) return order;
  const sound = (key: string) => (Array.isArray(order[key]) ? order[key].filter((entry) => FIELD_KINDS[key].entry?.(entry, {}) !== false) : []);
  return { ...order, ...Object.fromEntries(narrowed.map((key) => [key, sound(key)])) };
}

// Whether a field replaces a stored value that is not of its kind, keeping
// every entry of a stored list that is; what it says of the equipment, its
// snapshots follow.
function mendsOddValue(before: JsonRecord, after: JsonRecord, key: string, lists: LinkedLists): boolean {
  if (key === "equipmentSnapshot") return mendsOddValue(before, after, "equipmentIds", lists);
  if (!isCorrectableField(before, key, lists)) return false;
  const kind = FIELD_KINDS[key];
  const stored: unknown[] = Array.isArray(before[key]) ? before[key] : [];
  const kept: unknown[] = Array.isArray(after[key]) ? after[key] : [];
  return kind.entry === undefined || stored.every((entry) => !kind.entry?.(entry, lists) || kept.some((item) => sameJson(item, entry)));
}

function sameValue(a: unknown, b: unknown, missing: unknown): boolean {
  return sameJson(isMissing(a) ? missing : a, isMissing(b) ? missing : b);
}

/** The service actually worked: an empty work service means the quoted one. */
export function workServiceIdOf(order: JsonRecord): string {
  return textOf(order.workServiceId) || textOf(order.serviceId);
}

// A visit is active unless it was missed; older orders carry no visit status.
function visitStatusOf(order: JsonRecord): string {
  return textOf(order.visitStatus) || ACTIVE_VISIT;
}

/** Whether a field of a work order differs between two versions, with the comparison its kind calls for. */
export function orderFieldChanged(before: JsonRecord, after: JsonRecord, key: string): boolean {
  if (key === "workServiceId") return workServiceIdOf(before) !== workServiceIdOf(after);
  if (key === "visitStatus") return visitStatusOf(before) !== visitStatusOf(after);
  // The ids a checklist's items take when read are no change of it.
  if (key === "checklist") return !sameValue(withChecklistIds(before.checklist, textOf(before.id)), withChecklistIds(after.checklist, textOf(before.id)), []);
  const kind = NUMBER_FIELDS[key];
  if (kind !== undefined) return !sameNumber(kind, before[key], after[key]);
  return !sameValue(before[key], after[key], LIST_FIELDS.includes(key) ? [] : "");
}

function picked(record: JsonRecord, keys: readonly string[]): JsonRecord {
  return Object.fromEntries(keys.map((key) => [key, record[key] ?? null]));
}

/** Whether a material line holds a quantity, price or total that is not an amount. */
export function holdsOddFigure(line: JsonRecord): boolean {
  return MATERIAL_FIGURES.some((key) => isOddAmount(line[key]));
}

// A line that held a figure that is not an amount may take sound figures in
// its place, and one whose warranty held months that are no warranty's the
// product's warranty, from the same supply date.
function sameMaterialLine(before: JsonRecord, after: JsonRecord): boolean {
  const mendsFigures = holdsOddFigure(before) && !holdsOddFigure(after);
  const mendsWarranty = holdsOddMonths(before.warranty) && !holdsOddMonths(after.warranty);
  const keys = (mendsFigures ? MATERIAL_NAMES : MATERIAL_KEYS).filter((key) => !mendsWarranty || !WARRANTY_TERMS.includes(key));
  return sameJson(picked(before, keys), picked(after, keys));
}

/**
 * Whether two lists of material lines sell the same products at the same
 * figures, where a figure that is not an amount may be replaced by sound ones.
 */
export function sameMaterialLines(before: readonly JsonRecord[], after: readonly JsonRecord[]): boolean {
  return before.length === after.length && before.every((line, index) => sameMaterialLine(line, after[index]));
}

/** Whether a save changes a field that a final order or an invoice fixes; replacing a value that is not of its kind is no such change. */
export function finalFieldChanged(before: JsonRecord, after: JsonRecord, key: string, lists: LinkedLists): boolean {
  return orderFieldChanged(before, after, key) && !mendsOddValue(before, after, key, lists);
}

function keepsStoredAttachments(stored: JsonRecord, next: JsonRecord): boolean {
  const kept: unknown[] = Array.isArray(next.attachments) ? next.attachments : [];
  const before: unknown[] = Array.isArray(stored.attachments) ? stored.attachments : [];
  return before.every((attachment) => {
    if (!isRecord(attachment)) return true;
    const same = kept.find((candidate) => isRecord(candidate) && candidate.id === attachment.id);
    return isRecord(same) && sameJson(picked(same, ATTACHMENT_KEYS), picked(attachment, ATTACHMENT_KEYS));
  });
}

/** Fails when a save would change what a final work order has fixed. */
export function checkFinalOrderChanges(stored: JsonRecord, next: JsonRecord, lists: LinkedLists): void {
  if (!isFinalOrder(stored)) return;
  const fields = [...TEXT_FIELDS, ...Object.keys(NUMBER_FIELDS), ...LIST_FIELDS, "workServiceId"];
  const changed = fields.filter((key) => finalFieldChanged(stored, next, key, lists));
  if (changed.length > 0) {
    fail("Completed Work Order Is Final. Visit Details, Resources, Assignment And Charges Cannot Be Changed.", changed);
  }
  if (!sameMaterialLines(orderMaterialLines(stored), orderMaterialLines(next))) fail("Completed Work Order Products Are Final.");
  if (!keepsStoredAttachments(stored, next)) {
    fail("Final Work Order Documents Cannot Be Removed Or Replaced. Add A New Document.");
  }
}
