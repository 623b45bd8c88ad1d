// A completed or invoiced work order is final: its visit, resources,
// assignment, charges, products and documents stay as they were; documents
// may still be added.
import { sameJson } from "./canonicalJson";
import { fail } from "./failure";
import { isRecord, textOf, type JsonRecord } from "./json";
import { orderMaterialLines } from "./productLines";
import { isFinalOrder } from "./workOrders";

const NUMBER_FIELDS = ["duration", "labor", "equipmentChargeCents"];
const LIST_FIELDS = ["checklist", "equipmentIds", "equipmentSnapshot", "parts", "photos"];
const TEXT_FIELDS = [
  "status", "date", "time", "employeeId", "serviceId", "visitStatus", "clientId", "siteId",
  "assetId", "issue", "findings", "actionInstructions", "productProvider", "notes", "followup",
];
const MATERIAL_KEYS = ["id", "productId", "name", "quantityMillis", "unitPriceCents", "lineTotalCents", "warranty", "warrantyStartDate", "warrantyExpiry"];
const ACTIVE_VISIT = "Active";
const ATTACHMENT_KEYS = ["id", "name", "mime", "attachmentData"];

function isMissing(value: unknown): boolean {
  return value === undefined || value === null;
}

function sameNumber(a: unknown, b: unknown): boolean {
  return Object.is(Number(isMissing(a) ? 0 : a), Number(isMissing(b) ? 0 : b));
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
  if (NUMBER_FIELDS.includes(key)) return !sameNumber(before[key], after[key]);
  return !sameValue(before[key], after[key], LIST_FIELDS.includes(key) ? [] : "");
}

function picked(record: JsonRecord, keys: readonly string[]): JsonRecord {
  return Object.fromEntries(keys.map((key) => [key, record[key] ?? null]));
}

/** Whether two lists of material lines sell the same products at the same figures. */
export function sameMaterialLines(before: readonly JsonRecord[], after: readonly JsonRecord[]): boolean {
  return sameJson(before.map((line) => picked(line, MATERIAL_KEYS)), after.map((line) => picked(line, MATERIAL_KEYS)));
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
export function checkFinalOrderChanges(stored: JsonRecord, next: JsonRecord): void {
  if (!isFinalOrder(stored)) return;
  const fields = [...TEXT_FIELDS, ...NUMBER_FIELDS, ...LIST_FIELDS, "workServiceId"];
  if (fields.some((key) => orderFieldChanged(stored, next, key))) {
    fail("Completed Work Order Is Final. Visit Details, Resources, Assignment And Charges Cannot Be Changed.");
  }
  if (!sameMaterialLines(orderMaterialLines(stored), orderMaterialLines(next))) fail("Completed Work Order Products Are Final.");
  if (!keepsStoredAttachments(stored, next)) {
    fail("Final Work Order Documents Cannot Be Removed Or Replaced. Add A New Document.");
  }
}
