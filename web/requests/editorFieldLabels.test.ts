import { describe, expect, it } from "vitest";
import { conflictMessage } from "../rules/editing/editingRoad";
import type { EditorFields } from "../rules/editing/editorFields";
import { richWorkspace } from "../rules/workspace/workspace.fixture";
import { requestFields } from "./editor/requestFields";
import { workOrderFields } from "./workOrder/workOrderFields";

const escaped = (text: string) => text.replace(/[/()]/g, "\\$&");
const state = richWorkspace();
const workOrder = workOrderFields(state, {});
const request = requestFields(state, {});

describe("a request's and a work order's fields in a refusal another window caused", () => {
  it.each<[string, string, EditorFields, string, string]>([
    ["work order", "its product lines by their card's caption", workOrder, "materialDraft", "Products / Parts"],
    ["work order", "a text area by its caption", workOrder, "findings", "Findings / work completed"],
    ["work order", "the visit date by its caption", workOrder, "date", "Visit date"],
    ["request", "the problem by its caption", request, "issue", "Problem or requested work"],
    ["request", "its product lines by their card's caption", request, "productLines", "Products"],
    ["request", "the assigned employee by its caption", request, "employeeId", "Assign Employee"],
  ])("the %s editor names %s", (_editor, _what, fields, field, named) => {
    expect(conflictMessage([{ field, stored: "", typed: "x" }], fields)).toMatch(new RegExp(`^Another window changed ${escaped(named)} while`));
  });
});
