// The captions the request editor shows its fields by, which a refusal naming
// a field another window changed too uses as well.
import { fieldLabel } from "../../rules/editing/editingRoad";

const CAPTIONS: ReadonlyMap<string, string> = new Map([
  ["customer", "Client"],
  ["issue", "Problem or requested work"],
  ["requestedDate", "Requested date"],
  ["requestedTime", "Requested time"],
  ["duration", "Service duration (minutes)"],
  ["notes", "Additional notes"],
  ["preferred", "Preferred visit window"],
  ["customerEquipmentNotes", "Customer-provided equipment notes"],
  ["employeeId", "Assign Employee"],
  ["productLines", "Products"],
]);

/** A request field as its editor shows it; a field with no caption of its own is worded from its key. */
export function requestFieldLabel(field: string): string {
  return CAPTIONS.get(field) ?? fieldLabel(field);
}
