// The fields of the work-order editor: the caption each control shows, a
// value in the owner's words, the control a refusal focuses, and how a
// product line, a checklist item and a document are known. The keys of the
// order the editor sends as stored, never changing them, are named beside.
import { isRecord, textOf } from "../../rules/values/json";
import { entryControlId, moneyShown, recordShown, type EditorField, type EditorFields } from "../../rules/editing/editorFields";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { formCurrency } from "../widgets/formCurrency";
import { FIELD_ID, type WorkOrderForm } from "./workOrderForm";

/** The text areas of Work & Documents, by field. */
export const WORK_TEXT_CAPTIONS: ReadonlyArray<readonly [string, string]> = [
  ["findings", "Findings / work completed"],
  ["followup", "Follow-up actions"],
  ["notes", "Additional notes"],
];

/** The keys of an order the editor sends as it read them: the record's own, its history and what was agreed with the client. */
export const WORK_ORDER_KEPT_FIELDS: readonly string[] = [
  "id", "number", "createdAt", "updatedAt", "quoteVersion", "quotation", "requestedDate", "requestedTime", "clientId", "siteId",
  "assetId", "customerSnapshot", "serviceId", "serviceSnapshot", "pricingBasis", "durationHundredths", "serviceChargeCents",
  "productProvider", "productLines", "equipmentSnapshot", "equipmentChargeCents", "productsSubtotalCents", "grandTotalCents",
  "currency", "customerEquipmentNotes", "issue", "priority", "preferred", "contact", "requestId", "quotedEquipmentChargeCents",
  "price", "parts", "photos", "audit", "materialLines", "stockAllocations", "invoice", "report", "maintenancePlanId",
];

const named = (entry: unknown, ...keys: string[]) => (isRecord(entry) ? keys.map((key) => textOf(entry[key])).filter((part) => part.trim() !== "").join(" ") : "");
const text = (caption: string, focus?: string): EditorField => ({ caption, ...(focus === undefined ? {} : { focus }) });

/** The work-order editor's fields, whose chosen records and amounts are shown as `state` and the order `form` name them. */
export function workOrderFields(state: WorkspaceState, form: WorkOrderForm): EditorFields {
  const money = moneyShown(formCurrency(form, state));
  const service: EditorField = { caption: "Service category", shown: recordShown(state.services), focus: FIELD_ID.workServiceId };
  return {
    status: text("Work-order status", FIELD_ID.status),
    visitStatus: { caption: "Visit attendance", shown: (value) => textOf(value) || "Active", focus: FIELD_ID.visitStatus },
    date: text("Visit date", FIELD_ID.date),
    time: text("Start time", FIELD_ID.time),
    duration: text("Duration (minutes)", FIELD_ID.duration),
    workServiceId: service,
    // Choosing a service brings its name, its snapshot, its instructions and its checklist.
    serviceName: { ...service, follows: "workServiceId", shown: (value) => textOf(value) || "(empty)" },
    catalogServiceSnapshot: { ...service, follows: "workServiceId", shown: (value) => named(value, "name") || "(empty)" },
    employeeId: { caption: "Employee", shown: recordShown(state.employees), focus: FIELD_ID.employeeId },
    labor: text("Labor Hours", FIELD_ID.labor),
    equipmentNeeded: {
      caption: "Company equipment",
      shown: (value) => (value === true ? "Company equipment needed" : "No company equipment"),
      focus: FIELD_ID.equipmentNeeded,
    },
    equipmentIds: { caption: "Equipment (Optional)", shown: recordShown(state.equipment), focus: FIELD_ID.equipmentIds },
    equipmentCharge: { caption: "Equipment charge (Optional)", shown: money, focus: FIELD_ID.equipmentCharge },
    materialDraft: {
      caption: "Products / Parts",
      focus: FIELD_ID.materialDraft,
      entry: {
        name: (line) => named(line, "name", "sku") || "A product line",
        parts: {
          quantity: { caption: "Quantity" },
          unitPrice: { caption: "Selling Price", shown: money },
          warrantyStartDate: { caption: "Supplied On" },
        },
        focus: entryControlId(FIELD_ID.materialDraft),
      },
    },
    ...Object.fromEntries(WORK_TEXT_CAPTIONS.map(([key, caption]) => [key, text(caption, FIELD_ID[key as keyof typeof FIELD_ID])])),
    actionInstructions: text("Action Instructions", FIELD_ID.actionInstructions),
    checklist: {
      caption: "Checklist",
      focus: FIELD_ID.checklist,
      entry: {
        name: (item) => (named(item, "text") ? `Checklist item “${named(item, "text")}”` : "A checklist item"),
        parts: {
          text: { caption: "Checklist item" },
          done: { caption: "Checklist completed", shown: (done) => (done === true ? "Done" : "Not done") },
        },
        focus: entryControlId(FIELD_ID.checklist),
      },
    },
    attachments: {
      caption: "Documents",
      entry: { name: (document) => named(document, "name") || "A document", parts: { name: { caption: "File name" } } },
    },
  };
}

