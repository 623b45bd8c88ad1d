import { describe, expect, it } from "vitest";
import { conflictMessage } from "../../rules/editingRoad";
import { workOrderFieldLabel } from "./workOrderLabels";

describe("a work order's fields in a refusal another window caused", () => {
  it.each([
    ["the product lines by their card's caption", "materialDraft", "Products / Parts"],
    ["a text area by its caption", "findings", "Findings / work completed"],
    ["a field with no caption of its own from its key", "date", "Date"],
  ])("names %s", (_, field, named) => {
    expect(conflictMessage([{ field, stored: "", typed: "x" }], workOrderFieldLabel)).toMatch(new RegExp(`^Another window changed ${named.replace("/", "\\/")} while`));
  });
});
