// The save pipeline of the work-order editor: the checks the editor makes
// before it sends the form, and where a refused save sends the owner to mend it.
import { formatFixed, parseFixed } from "../../rules/amounts";
import { checkAttachments } from "../../rules/attachments";
import { sameJson } from "../../rules/canonicalJson";
import { invoicePdfRefusal } from "../../rules/documentAmounts";
import { conflictFields } from "../../rules/editingRoad";
import { failureMessage } from "../../rules/failure";
import { isBlank, textOf, type JsonRecord } from "../../rules/json";
import { validateText } from "../../rules/textValidation";
import { WORK_TEXT_FIELDS, workOrderForm } from "../../rules/orderSave";
import { holdsOddWarranties } from "../../rules/warranties";
import { FIELD_ID, RESOURCE_CARD, SECTION, type WorkOrderForm } from "./workOrderForm";

export const START_TIME_REQUIRED = "Choose The Actual Start Time For A Scheduled Visit.";
export const EQUIPMENT_REQUIRED = "Select Equipment Or Choose No Company Equipment.";
const MAX_WORK_TEXT = 10_000;
const LABOR_DECIMALS = 4;
// Words of the rules' messages about products, warranties and their supply dates.
const PRODUCT_WORDS = /warranty|supplied|product|material/i;
// Fields the form carries for the editor alone.
const EDITOR_ONLY_FIELDS = ["equipmentNeeded"];

/** Where the editor opens to show a failure: a section, in Resources & Team a card, and the id of the field refused. */
export interface FailurePlace {
  section: number;
  card?: number;
  field?: string;
}

/** A failure of the editor's own checks, with the place of the field it is about. */
export class WorkOrderFormError extends Error {
  constructor(message: string, readonly place: FailurePlace) {
    super(message);
  }
}

function refuse(message: string, place: FailurePlace): never {
  throw new WorkOrderFormError(message, place);
}

function placed<T>(place: FailurePlace, check: () => T): T {
  try {
    return check();
  } catch (failure) {
    return refuse(failureMessage(failure), place);
  }
}

/**
 * The form as it is sent: checked, with the labour hours as a number unless
 * they are as the form of the saved order (`shown`) gave them, when they go
 * as they are. Fails with the place of the first problem.
 */
export function formForSave(form: WorkOrderForm, shown?: JsonRecord): JsonRecord {
  if (!isBlank(form.date) && isBlank(form.time)) refuse(START_TIME_REQUIRED, { section: SECTION.visit, field: FIELD_ID.time });
  const attachments = placed({ section: SECTION.work }, () => checkAttachments(form.attachments));
  for (const key of WORK_TEXT_FIELDS) {
    const message = validateText(form[key], { label: key, multiline: true, maxLength: MAX_WORK_TEXT });
    if (message) refuse(message, { section: SECTION.work });
  }
  const laborShown = shown !== undefined && sameJson(form.labor, shown.labor);
  const labor = laborShown ? form.labor : placed({ section: SECTION.resources, card: RESOURCE_CARD.team, field: FIELD_ID.labor }, () =>
    Number(formatFixed(parseFixed(isBlank(form.labor) ? 0 : form.labor, LABOR_DECIMALS, "Labor Hours"), LABOR_DECIMALS)),
  );
  const equipmentIds = Array.isArray(form.equipmentIds) ? form.equipmentIds : [];
  if (form.equipmentNeeded === true && equipmentIds.length === 0) refuse(EQUIPMENT_REQUIRED, { section: SECTION.resources, card: RESOURCE_CARD.equipment });
  const sent: JsonRecord = { ...form, attachments, labor };
  for (const key of EDITOR_ONLY_FIELDS) delete sent[key];
  return sent;
}

// Where the editor shows a field another window changed too; the documents
// dialog shows its own.
const CONFLICT_PLACES: Readonly<Record<string, FailurePlace>> = {
  date: { section: SECTION.visit },
  time: { section: SECTION.visit, field: FIELD_ID.time },
  materialDraft: { section: SECTION.resources, card: RESOURCE_CARD.products },
  labor: { section: SECTION.resources, card: RESOURCE_CARD.team, field: FIELD_ID.labor },
  ...Object.fromEntries(WORK_TEXT_FIELDS.map((key) => [key, { section: SECTION.work }])),
};

/**
 * Where a failure sends the owner: the place of the editor's own check, or of
 * the first field another window changed too, or the Products card for the
 * rules' messages about products, warranties and supply dates while the order
 * can still change; none for the others.
 */
export function placeOfFailure(failure: unknown, final: boolean): FailurePlace | null {
  if (failure instanceof WorkOrderFormError) return failure.place;
  const [conflicted] = conflictFields(failure);
  if (conflicted !== undefined) return Object.hasOwn(CONFLICT_PLACES, conflicted) ? CONFLICT_PLACES[conflicted] : null;
  if (!final && PRODUCT_WORDS.test(textOf(failureMessage(failure)))) return { section: SECTION.resources, card: RESOURCE_CARD.products };
  return null;
}

export type SaveCollection = (collection: string, data: unknown, origin?: unknown) => Promise<unknown>;

/**
 * Saves the form, as an edit of the form the saved order gives, and gives
 * the saved order. An unchanged final order is taken as saved, and nothing
 * is sent, unless its invoice holds a figure the save issues again or a line
 * a warranty whose months the save takes again from the product.
 */
export async function saveWorkOrderForm(form: WorkOrderForm, saved: JsonRecord, unchanged: boolean, final: boolean, save: SaveCollection): Promise<JsonRecord> {
  if (final && unchanged && invoicePdfRefusal(saved) === "" && !holdsOddWarranties(saved)) return saved;
  const shown = workOrderForm(saved);
  return (await save("orders", formForSave(form, shown), shown)) as JsonRecord;
}
