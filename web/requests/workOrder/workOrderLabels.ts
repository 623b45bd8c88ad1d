// The captions the work-order editor shows its fields by, which a refusal
// naming a field another window changed too uses as well.
import { fieldLabel } from "../../rules/editing/editingRoad";

/** The text areas of Work & Documents, by field. */
export const WORK_TEXT_CAPTIONS: ReadonlyArray<readonly [string, string]> = [
  ["findings", "Findings / work completed"],
  ["followup", "Follow-up actions"],
  ["notes", "Additional notes"],
];

const CAPTIONS: ReadonlyMap<string, string> = new Map([
  ...WORK_TEXT_CAPTIONS,
  ["actionInstructions", "Action Instructions"],
  ["materialDraft", "Products / Parts"],
  ["labor", "Labor Hours"],
]);

/** A work-order field as its editor shows it; a field with no caption of its own is worded from its key. */
export function workOrderFieldLabel(field: string): string {
  return CAPTIONS.get(field) ?? fieldLabel(field);
}
