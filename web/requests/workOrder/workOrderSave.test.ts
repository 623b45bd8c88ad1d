import { describe, expect, it, vi } from "vitest";
import { conflictRefusal } from "../../rules/editing/editingRoad";
import { workOrderForm } from "../../rules/orders/orderSave";
import { PNG_DATA } from "../../rules/requests/requests.fixture";
import { EQUIPMENT_REQUIRED, START_TIME_REQUIRED, formForSave } from "../../rules/orders/orderSave";
import { placeOfFailure, saveWorkOrderForm } from "./workOrderSave";
import { RefusalError } from "../../rules/values/failure";

const form = { id: "o", status: "Scheduled", date: "2026-01-05", time: "09:00", labor: "2.5", attachments: [], findings: "", followup: "", notes: "", actionInstructions: "", equipmentNeeded: false, equipmentIds: [] };
const place = (run: () => unknown, final = false) => {
  try {
    run();
  } catch (failure) {
    return { message: (failure as Error).message, fields: (failure as RefusalError).fields, place: placeOfFailure(failure, final) };
  }
  return null;
};

describe("the work-order save pipeline", () => {
  it.each([
    ["a visit date without a start time opens Visit Details at the start time", { time: "" }, START_TIME_REQUIRED, "time", { section: 0 }],
    ["equipment needed but none chosen opens the Equipment card", { equipmentNeeded: true }, EQUIPMENT_REQUIRED, "equipmentIds", { section: 1, card: 0 }],
    ["labour hours that are not a number open the Team card at the hours", { labor: "two" }, "Labor Hours must be a valid non-negative number.", "labor", { section: 1, card: 2 }],
    ["a findings text over 10000 characters opens Work & Documents", { findings: "x".repeat(10_001) }, "findings Must Be 10000 Characters Or Fewer.", "findings", { section: 2 }],
    ["an attachment of the wrong type opens Work & Documents", { attachments: [{ id: "a", name: "a.txt", mime: "text/plain", attachmentData: "data:text/plain;base64,eA==" }] }, "Attachments Must Be PNG, JPEG, WebP, PDF Or Word Documents.", "attachments", { section: 2 }],
  ])("%s", (_name, overrides, message, field, where) => {
    expect(place(() => formForSave({ ...form, ...overrides }))).toEqual({ message, fields: [field], place: where });
  });

  it.each([
    ["of the product lines opens the Products card", new RefusalError("Choose An Active Product.", ["materialDraft"]), false, { section: 1, card: 1 }],
    ["of the order's stored product lines opens the Products card", new RefusalError("Product 1 Quantity Of WO-0001 Is Not A Valid Quantity.", ["materialLines"]), false, { section: 1, card: 1 }],
    ["of a final order's product lines opens nothing", new RefusalError("Completed Work Order Products Are Final.", ["materialDraft"]), true, null],
    ["of no field opens nothing", new RefusalError("This technician already has an overlapping visit"), false, null],
    ["of a stale view opens nothing", new RefusalError("The workspace changed while this action ran. Please try again.", [], "stale"), false, null],
  ])("a refused save %s", (_name, failure, final, where) => {
    expect(placeOfFailure(failure, final)).toEqual(where);
  });

  it.each<[string, string, unknown]>([
    ["a product line opens the Products card", "materialDraft", { section: 1, card: 1 }],
    ["the labour hours open the Team card at the hours", "labor", { section: 1, card: 2 }],
    ["the findings open Work & Documents", "findings", { section: 2 }],
    ["a document stays in the documents dialog", "attachments", null],
  ])("a field another window changed too: %s", (_name, field, where) => {
    const refusal = conflictRefusal([{ field, entry: "line-gas", stored: { name: "Refrigerant", quantity: "2" }, typed: { name: "Refrigerant", quantity: "3" } }]);
    expect(placeOfFailure(refusal, false)).toEqual(where);
  });

  it("sends the labour hours as a number, the checked attachments and no editor-only field", () => {
    const sent = formForSave({ ...form, labor: "", attachments: [{ id: "a", name: "p.png", mime: "image/png", attachmentData: PNG_DATA }] });
    expect(sent.labor).toBe(0);
    expect(sent.attachments).toEqual([expect.objectContaining({ id: "a", size: 16 })]);
    expect(sent).not.toHaveProperty("equipmentNeeded");
  });

  it("sends nothing for an unchanged final order, and saves every other as an edit of the saved order's form", async () => {
    const saved = { id: "o", status: "Completed", checklist: [], parts: [], photos: [] };
    const save = vi.fn(async (_collection: string, data: unknown) => ({ ...(data as object), saved: true }));
    expect(await saveWorkOrderForm(form, saved, true, {}, save)).toBe(saved);
    expect(save).not.toHaveBeenCalled();
    expect(await saveWorkOrderForm(form, saved, false, {}, save)).toMatchObject({ saved: true, labor: 2.5 });
    expect(save).toHaveBeenCalledWith("orders", expect.objectContaining({ id: "o" }), workOrderForm(saved));
  });
});
