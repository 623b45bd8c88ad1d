import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { activeEquipment, chosenEquipmentName, equipmentOptionDetail, toggleEquipment } from "./equipmentChoices";
import { formCurrency } from "./formCurrency";
import { materialRowsOf, materialSubtotalText, newMaterialRow, productOptionLabel, warrantyExpiryText, withSupplyDate } from "./materialRows";

const state = fixtureWorkspace();

describe("equipment choices", () => {
  it("lists only active equipment, each with its number and model", () => {
    expect(activeEquipment(state).map((item) => [item.name, equipmentOptionDetail(item)])).toEqual([["Split AC", "EQP-0001 · M1"]]);
  });

  it.each([
    { name: "a registered id shows the registry's name", id: "eq", shown: "Split AC" },
    { name: "an id that left the registry shows the form's snapshot", id: "gone", shown: "Old Chiller" },
    { name: "an id known nowhere shows itself", id: "lost", shown: "lost" },
  ])("$name", ({ id, shown }) => {
    const draft = { equipmentIds: [id], equipmentSnapshot: [{ id: "gone", number: "EQP-0009", name: "Old Chiller", model: "", serial: "" }] };
    expect(chosenEquipmentName(id, state, draft)).toBe(shown);
  });

  it("choosing an entry twice takes it off again and keeps the rest of the form", () => {
    const once = toggleEquipment({ issue: "AC", equipmentIds: ["a"] }, "eq");
    expect(once).toEqual({ issue: "AC", equipmentIds: ["a", "eq"] });
    expect(toggleEquipment(once, "eq")).toEqual({ issue: "AC", equipmentIds: ["a"] });
  });
});

describe("material rows", () => {
  it.each([
    { name: "the form's currency", draft: { currency: "USD" }, settings: { currency: "EUR" }, currency: "USD" },
    { name: "else the settings'", draft: {}, settings: { currency: "EUR" }, currency: "EUR" },
    { name: "else LKR", draft: {}, settings: {}, currency: "LKR" },
  ])("amounts are in $name", ({ draft, settings, currency }) => {
    expect(formCurrency(draft, { settings })).toBe(currency);
  });

  it.each([
    { name: "priced rows", rows: [{ quantity: "2", unitPrice: "2500" }, { quantity: "0.5", unitPrice: "100.01" }], text: "LKR 5,050.01" },
    { name: "a row with a blank quantity", rows: [{ quantity: "", unitPrice: "10" }], text: "" },
    { name: "no rows", rows: [], text: "LKR 0.00" },
  ])("the subtotal of $name", ({ rows, text }) => {
    expect(materialSubtotalText(rows, "LKR")).toBe(text);
  });

  it("an order without a draft edits its saved lines as texts", () => {
    const order = { materialLines: [{ id: "m1", name: "Gas", quantityMillis: 1500, unitPriceCents: 250000 }] };
    expect(materialRowsOf(order)).toMatchObject([{ id: "m1", quantity: "1.5", unitPrice: "2500.00" }]);
    expect(materialRowsOf({ ...order, materialDraft: [] })).toEqual([]);
  });

  it.each([
    { name: "without a supply date", supplied: "", text: "Warranty Starts On Supply" },
    { name: "supplied on the last of January", supplied: "2026-01-31", text: "Expires 2027-01-31" },
    { name: "with a date that is not a calendar day", supplied: "2026-02-30", text: "Enter A Valid Supplied Date" },
  ])("a 12-month warranty $name", ({ supplied, text }) => {
    const row = withSupplyDate({ id: "r", quantity: "1", unitPrice: "1", warranty: { months: 12, provider: "", terms: "" } }, supplied);
    expect(warrantyExpiryText(row)).toBe(text);
    expect(row.warrantyExpiry).toBe(text.startsWith("Expires ") ? text.slice(8) : "");
  });

  it("a new row takes the product's name, unit, price and warranty policy", () => {
    const inverter = state.products.find((product) => product.id === "inv")!;
    expect(productOptionLabel(inverter, "LKR")).toBe("Inverter · LKR 90,000.00 Per Set");
    expect(newMaterialRow(inverter, "new")).toEqual({
      id: "new",
      productId: "inv",
      name: "Inverter",
      unitOfMeasure: "Set",
      custom: false,
      quantity: "1",
      unitPrice: "90000.00",
      warranty: { months: 12, provider: "Maker", terms: "Parts" },
      warrantyStartDate: "",
      warrantyExpiry: "",
    });
  });
});
