import { describe, expect, it } from "vitest";
import { conflictMessage } from "../rules/editing/editingRoad";
import { requestFieldLabel } from "./editor/requestFieldLabels";
import { workOrderFieldLabel } from "./workOrder/workOrderLabels";

const escaped = (text: string) => text.replace(/[/()]/g, "\\$&");

describe("a request's and a work order's fields in a refusal another window caused", () => {
  it.each([
    ["work order", "its product lines by their card's caption", workOrderFieldLabel, "materialDraft", "Products / Parts"],
    ["work order", "a text area by its caption", workOrderFieldLabel, "findings", "Findings / work completed"],
    ["work order", "a field with no caption of its own from its key", workOrderFieldLabel, "date", "Date"],
    ["request", "the problem by its caption", requestFieldLabel, "issue", "Problem or requested work"],
    ["request", "its product lines by their card's caption", requestFieldLabel, "productLines", "Products"],
    ["request", "the assigned employee by its caption", requestFieldLabel, "employeeId", "Assign Employee"],
  ])("the %s editor names %s", (_editor, _what, label, field, named) => {
    expect(conflictMessage([{ field, stored: "", typed: "x" }], label)).toMatch(new RegExp(`^Another window changed ${escaped(named)} while`));
  });
});
