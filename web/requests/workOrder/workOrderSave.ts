// The save pipeline of the work-order editor: the checks the editor makes
// before it sends the form, and where a refused save sends the owner to mend it.
import { formatFixed, parseFixed } from "../../rules/values/amounts";
import { LABOR_HOUR_DECIMALS } from "../../rules/values/laborHours";
import { checkAttachments } from "../../rules/requests/attachments";
import { sameJson } from "../../rules/values/canonicalJson";
import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import { asFieldCheck, fail, refusalOf } from "../../rules/values/failure";
import { isBlank, type JsonRecord } from "../../rules/values/json";
import { validateText } from "../../rules/values/textValidation";
import { WORK_TEXT_FIELDS, workOrderForm } from "../../rules/orders/orderSave";
import { holdsOddWarranties } from "../../rules/orders/warranties";
import { correctableFields, type LinkedLists } from "../../rules/orders/orderFinality";
import { isFinalOrder } from "../../rules/orders/workOrders";
import { RESOURCE_CARD, SECTION, type WorkOrderForm } from "./workOrderForm";

export const START_TIME_REQUIRED = "Choose The Actual Start Time For A Scheduled Visit.";
export const EQUIPMENT_REQUIRED = "Select Equipment Or Choose No Company Equipment.";
const MAX_WORK_TEXT = 10_000;
// Fields the form carries for the editor alone.
const EDITOR_ONLY_FIELDS = ["equipmentNeeded"];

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

/**
 * The form as it is sent: checked, with the labour hours as a number unless
 * they are as the form of the saved order (`shown`) gave them, when they go
 * as they are. Fails with the place of the first problem.
 */
export function formForSave(form: WorkOrderForm, shown?: JsonRecord): JsonRecord {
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
