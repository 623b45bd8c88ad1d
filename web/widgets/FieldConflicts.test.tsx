// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import { FieldConflicts } from "./FieldConflicts";

describe("FieldConflicts", () => {
  it("shows a whole field by its label and an entry by its name and content, in a list that stays a list inside its named group", () => {
    render(
      <FieldConflicts
        conflicts={[
          { field: "notes", stored: "Gate code 4", typed: "Bring the ladder" },
          { field: "materialDraft", entry: "line-gas", stored: { name: "Refrigerant", sku: "R32", quantity: "2", unitOfMeasure: "Kg" }, typed: undefined },
        ]}
        fields={{ notes: { caption: "Additional notes" } }}
      />,
    );
    const group = screen.getByRole("group", { name: "Changed in another window" });
    const rows = [...group.querySelectorAll(".field-conflict")].map((row) => row.textContent);
    expect(rows).toEqual(["Additional notesStored now: Gate code 4Yours: Bring the ladder", "Refrigerant R32Stored now: 2 KgYours: (removed)"]);
    for (const term of within(group).getAllByRole("term")) expect(term.closest("dl")?.hasAttribute("role")).toBe(false);
  });
});
