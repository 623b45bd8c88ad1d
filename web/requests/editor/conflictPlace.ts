// Where the request editor shows a field a refusal names (one another window
// changed too, or one a check of the save refused): the
// section and resource card that hold it, and the control to focus, as a
// failed check of that field would.
import type { RequestForm } from "../../rules/requests/requestForm";
import { requestFieldId, type FieldPlace } from "./sectionChecks";

const PRODUCTS_STEP = 3;

// The check step of each field's section and card, and the name of its control.
const PLACES: Readonly<Record<string, readonly [step: number, control: string]>> = {
  clientId: [0, "client"],
  customer: [0, "client"],
  serviceId: [1, "service"],
  issue: [1, "issue"],
  requestedDate: [1, "date"],
  requestedTime: [1, "time"],
  priority: [1, "priority"],
  equipmentIds: [2, "equipment"],
  customerEquipmentNotes: [PRODUCTS_STEP, "equipment-notes"],
  employeeId: [4, "employee"],
  notes: [4, "notes"],
  preferred: [4, "preferred"],
  duration: [5, "duration"],
  serviceCharge: [5, "charge"],
};

/** The place of the form field of key `key` while the editor shows product row `productRow`; none for a field with no control of its own. */
export function conflictPlace(key: string, form: RequestForm, productRow: number): FieldPlace | null {
  const rows = form.productLines.length;
  if (key === "productLines" && rows > 0) {
    // The row shown stays in view: the conflicts beside the message name each line by its product.
    const row = Math.min(productRow, rows - 1);
    return { step: PRODUCTS_STEP, field: requestFieldId(`product-${row}`), productRow: row };
  }
  if (key === "productLines" || key === "productProvider") return { step: PRODUCTS_STEP, field: requestFieldId(`provider-${form.productProvider}`) };
  if (!Object.hasOwn(PLACES, key)) return null;
  const [step, control] = PLACES[key];
  return { step, field: requestFieldId(control) };
}
