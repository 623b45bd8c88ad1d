// The save of the work-order editor: whether a save sends anything, and where a
// refused save sends the owner to mend it. The form it sends is made beside
// the order's save rules (formForSave).
import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import { refusalOf } from "../../rules/values/failure";
import type { JsonRecord } from "../../rules/values/json";
import { formForSave, WORK_TEXT_FIELDS, workOrderForm } from "../../rules/orders/orderSave";
import { holdsOddWarranties } from "../../rules/catalogs/warranties";
import { correctableFields, type LinkedLists } from "../../rules/orders/orderFinality";
import { isFinalOrder } from "../../rules/orders/workOrders";
import { RESOURCE_CARD, SECTION, type WorkOrderForm } from "./workOrderForm";

/** Where the editor opens to show a failure: a section, and in Resources & Team a card. */
export interface FailurePlace {
  section: number;
  card?: number;
}

const VISIT_PLACE: FailurePlace = { section: SECTION.visit };
const WORK_PLACE: FailurePlace = { section: SECTION.work };
const TEAM_PLACE: FailurePlace = { section: SECTION.resources, card: RESOURCE_CARD.team };
const EQUIPMENT_PLACE: FailurePlace = { section: SECTION.resources, card: RESOURCE_CARD.equipment };
const PRODUCTS_PLACE: FailurePlace = { section: SECTION.resources, card: RESOURCE_CARD.products };

/** The place of each field a refusal of the form, or of the order it saves, can name. */
const FIELD_PLACES: Readonly<Record<string, FailurePlace>> = {
  ...Object.fromEntries(["status", "visitStatus", "date", "time", "duration"].map((key) => [key, VISIT_PLACE])),
  attachments: WORK_PLACE,
  ...Object.fromEntries([...WORK_TEXT_FIELDS, "checklist", "parts", "photos"].map((key) => [key, WORK_PLACE])),
  ...Object.fromEntries(["labor", "employeeId", "workServiceId", "serviceName", "catalogServiceSnapshot"].map((key) => [key, TEAM_PLACE])),
  ...Object.fromEntries(["equipmentNeeded", "equipmentIds", "equipmentCharge", "equipmentChargeCents"].map((key) => [key, EQUIPMENT_PLACE])),
  materialDraft: PRODUCTS_PLACE,
  materialLines: PRODUCTS_PLACE,
};

// Where the editor shows a field another window changed too; the documents
// dialog shows its own.
const CONFLICT_PLACES: Readonly<Record<string, FailurePlace>> = Object.fromEntries(Object.entries(FIELD_PLACES).filter(([field]) => field !== "attachments"));

/**
 * Where a failure sends the owner: the place of the field a check refused
 * (the lines the form shows or the order's stored ones), the product lines
 * only while the order can still change, or of the first field another window
 * changed too; none for the others.
 */
export function placeOfFailure(failure: unknown, final: boolean): FailurePlace | null {
  const refusal = refusalOf(failure);
  const field = refusal.kind === "stale" ? undefined : refusal.fields[0];
  if (field === undefined) return null;
  if (refusal.kind === "conflict") return Object.hasOwn(CONFLICT_PLACES, field) ? CONFLICT_PLACES[field] : null;
  if (final && FIELD_PLACES[field] === PRODUCTS_PLACE) return null;
  return FIELD_PLACES[field] ?? null;
}

export type SaveCollection = (collection: string, data: unknown, openedForm?: unknown) => Promise<unknown>;

// Whether a save of a final order the owner left unchanged still stores
// something: a figure its invoice issues again, a warranty's months taken
// again from the product, or a value not of its kind corrected.
function mendsUnchanged(saved: JsonRecord, lists: LinkedLists): boolean {
  return invoicePdfRefusal(saved) !== "" || holdsOddWarranties(saved) || correctableFields(saved, lists).length > 0;
}

/**
 * Saves the form, as an edit of the form the saved order gives, and gives
 * the saved order. An unchanged final order is taken as saved, and nothing
 * is sent, unless it holds what a save mends; `lists` are the workspace's,
 * which the order's links name records of.
 */
export async function saveWorkOrderForm(form: WorkOrderForm, saved: JsonRecord, unchanged: boolean, lists: LinkedLists, save: SaveCollection): Promise<JsonRecord> {
  if (isFinalOrder(saved) && unchanged && !mendsUnchanged(saved, lists)) return saved;
  const shown = workOrderForm(saved);
  return (await save("orders", formForSave(form, shown), shown)) as JsonRecord;
}
