import { describe, expect, it } from "vitest";
import { buildEquipment } from "../rules/catalogs/equipment";
import type { Equipment } from "../rules/state/storedRecords";
import { equipmentRows, equipmentWarrantyId, type EquipmentFilters } from "./equipmentRows";

const TODAY = "2025-01-01";
const item = (number: string, warrantyExpiry: string, extra: Partial<Equipment> = {}): Equipment => ({
  ...buildEquipment({ name: `Unit ${number}`, warrantyExpiry }, null, []),
  number,
  ...extra,
});

const equipment = [
  item("EQP-0001", "2025-01-31"), // 30 days left
  item("EQP-0002", "2024-12-31"), // expired yesterday
  item("EQP-0003", ""), // no warranty
  item("EQP-0004", "2026-06-30"), // well covered
  item("EQP-0005", "2025-01-01", { status: "Retired", model: "LG S4", serial: "AC-993" }), // expires today
];

const warrantyTab = (warranty: string, extra: Partial<EquipmentFilters> = {}): EquipmentFilters => ({ tab: "Warranty", search: "", status: "All", warranty, ...extra });
const numbers = (filters: EquipmentFilters) => equipmentRows(equipment, filters, TODAY).map((row) => row.number);

describe("equipment rows", () => {
  it.each([
    ["every item with an expiry", warrantyTab("All Warranty"), ["EQP-0001", "EQP-0002", "EQP-0004", "EQP-0005"]],
    ["under warranty keeps the items expiring soon and today's", warrantyTab("Under Warranty"), ["EQP-0001", "EQP-0004", "EQP-0005"]],
    ["expiring soon: 30 days left and the expiry day itself", warrantyTab("Expiring Soon"), ["EQP-0001", "EQP-0005"]],
    ["expired yesterday", warrantyTab("Expired"), ["EQP-0002"]],
    ["the equipment tab lists items without a warranty too", { tab: "Equipment", search: "", status: "All", warranty: "Expired" }, ["EQP-0001", "EQP-0002", "EQP-0003", "EQP-0004", "EQP-0005"]],
    ["status filter", warrantyTab("All Warranty", { status: "Retired" }), ["EQP-0005"]],
    ["search over number, name, model and serial, trimmed and in any case", warrantyTab("All Warranty", { search: "  lg s4 " }), ["EQP-0005"]],
    ["search by serial", warrantyTab("All Warranty", { search: "ac-993" }), ["EQP-0005"]],
    ["search by number", warrantyTab("All Warranty", { search: "eqp-0002" }), ["EQP-0002"]],
  ])("%s", (_name, filters, expected) => {
    expect(numbers(filters as EquipmentFilters)).toEqual(expected);
  });

  it("shows EQP-0012 as EWR-0012", () => {
    expect(equipmentWarrantyId("EQP-0012")).toBe("EWR-0012");
  });
});
