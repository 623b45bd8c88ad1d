// The fields of the request editor: the caption each control shows, a value
// in the owner's words, the step whose section and card hold its control and
// that control, and how a product line and a document are known. The keys the
// editor sends as it read them, never changing them, are named beside.
import { isRecord, textOf } from "../../rules/values/json";
import { moneyShown, recordShown, REMOVED_RECORD, type EditorField, type EditorFields } from "../../rules/editing/editorFields";
import { storedFixedText } from "../../rules/values/amounts";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { formCurrency } from "../widgets/formCurrency";
import { productControlId, requestFieldId } from "./sectionChecks";

/** The keys of a request the editor sends as it read them. */
export const REQUEST_KEPT_FIELDS: readonly string[] = ["id", "intakeVersion", "number", "createdAt", "updatedAt", "status", "quoteVersion", "quotation", "orderId", "currency"];

// A rate version of a service by the service's name and price then.
function rateShown(state: WorkspaceState, version: unknown, money: (value: unknown) => string): string {
  if (textOf(version) === "") return "(empty)";
  const rate = state.services.flatMap((service) => (Array.isArray(service.versions) ? (service.versions as unknown[]) : [])).find((entry) => isRecord(entry) && entry.version === version);
  return isRecord(rate) ? `${textOf(rate.name)} at ${money(storedFixedText(rate.basePriceCents))}` : REMOVED_RECORD;
}

// The check step that draws a field's control (see sectionChecks), and the control.
const STEP = { client: 0, details: 1, equipment: 2, products: 3, team: 4, quotation: 5 } as const;
const drawn = (step: number, control: string) => ({ shownIn: step, focus: requestFieldId(control) });

const named = (entry: unknown, ...keys: string[]) => (isRecord(entry) ? keys.map((key) => textOf(entry[key])).filter((part) => part.trim() !== "").join(" ") : "");

/** The request editor's fields, whose chosen records and amounts are shown as `state` and the request `form` name them. */
export function requestFields(state: WorkspaceState, form: Record<string, unknown>): EditorFields {
  const money = moneyShown(formCurrency(form, state));
  const client: EditorField = { caption: "Client", shown: recordShown(state.clients), ...drawn(STEP.client, "client") };
  const service: EditorField = { caption: "Service category", shown: recordShown(state.services), ...drawn(STEP.details, "service") };
  const serviceText: EditorField = { ...service, shown: (value) => (isRecord(value) ? named(value, "name") : textOf(value)) || "(empty)" };
  const equipment: EditorField = { caption: "Equipment (Optional)", shown: recordShown(state.equipment), ...drawn(STEP.equipment, "equipment") };
  return {
    clientId: client,
    // Choosing a client brings their details and a site of theirs.
    customer: { ...client, follows: "clientId", shown: (value) => named(value, "name") || "(empty)" },
    siteId: { ...client, follows: "clientId", shown: recordShown(state.sites) },
    assetId: { ...client, follows: "clientId", shown: recordShown(state.equipment) },
    updateCustomer: { caption: "Update the client's saved details", shown: (value) => (value === true ? "Yes" : "No") },
    serviceId: service,
    // Choosing a service brings its rate and the words it is searched by.
    serviceVersion: { ...service, follows: "serviceId", shown: (value) => rateShown(state, value, money) },
    serviceSnapshot: { ...serviceText, follows: "serviceId" },
    serviceQuery: { ...serviceText, follows: "serviceId" },
    pricingBasis: { ...service, follows: "serviceId", shown: (value) => (value === "duration" ? "By duration" : textOf(value) || "(empty)") },
    issue: { caption: "Problem or requested work", ...drawn(STEP.details, "issue") },
    requestedDate: { caption: "Requested date", ...drawn(STEP.details, "date") },
    requestedTime: { caption: "Requested time (Optional)", ...drawn(STEP.details, "time") },
    priority: { caption: "Priority", ...drawn(STEP.details, "priority") },
    attachments: {
      caption: "Attachments",
      entry: { name: (document) => named(document, "name") || "A document", parts: { name: { caption: "File name" } } },
    },
    equipmentNeeded: {
      caption: "Company equipment",
      shown: (value) => (value === true ? "Company equipment needed" : "No company equipment"),
      ...drawn(STEP.equipment, "equipment"),
    },
    equipmentIds: equipment,
    equipmentSnapshot: { ...equipment, follows: "equipmentIds", shown: (value) => (Array.isArray(value) ? value.map((entry) => named(entry, "name")).join(", ") : "") || "(empty)" },
    equipmentCharge: { caption: "Equipment charge (Optional)", shown: money, ...drawn(STEP.equipment, "equipment-charge") },
    productProvider: {
      caption: "Who provides the products",
      ...drawn(STEP.products, "provider"),
      shown: (value) => (value === "customer" ? "Customer provides products" : value === "company" ? "Our company provides products" : textOf(value) || "(empty)"),
    },
    customerEquipmentNotes: { caption: "Customer-provided equipment notes (optional)", ...drawn(STEP.products, "equipment-notes") },
    productLines: {
      caption: "Products",
      ...drawn(STEP.products, "products"),
      entry: {
        name: (line) => named(line, "name", "sku") || named(line, "query") || "A product line",
        parts: {
          query: { caption: "Product name" },
          quantity: { caption: "Quantity" },
          unitPrice: { caption: "Unit price", shown: money },
        },
        focus: productControlId,
      },
    },
    employeeId: { caption: "Assign Employee", shown: recordShown(state.employees), ...drawn(STEP.team, "employee") },
    notes: { caption: "Additional notes", ...drawn(STEP.team, "notes") },
    preferred: { caption: "Preferred visit window (optional)", ...drawn(STEP.team, "preferred") },
    duration: { caption: "Service duration (minutes)", ...drawn(STEP.quotation, "duration") },
    serviceCharge: { caption: "Service charge", shown: money, ...drawn(STEP.quotation, "charge") },
  };
}
