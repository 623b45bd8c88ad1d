import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { attachEquipment, buildEquipment, equipmentFormIssues, equipmentWarrantyStatus, type EquipmentHolder } from "./equipment";
import type { Equipment } from "../state/storedRecords";
import type { JsonRecord } from "../values/json";

const PNG = `data:image/png;base64,${Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]).toString("base64")}`;

const form = (overrides: JsonRecord = {}): JsonRecord => ({
  name: "Split AC 18000 BTU",
  type: "Air Conditioner",
  manufacturer: "Daikin",
  model: "FTKF50",
  serial: "SN-123",
  notes: "",
  status: "Active",
  photo: "",
  installationDate: "2025-05-14",
  warrantyExpiry: "2027-05-14",
  ...overrides,
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-06-01T06:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

describe("equipmentFormIssues", () => {
  it("finds nothing wrong with a complete form", () => {
    expect(equipmentFormIssues(form())).toEqual([]);
  });

  it.each<[JsonRecord, string, string, number]>([
    [{ name: " " }, "name", "Enter Equipment Name.", 0],
    [{ name: 12 }, "name", "Equipment Name Must Be Text.", 0],
    [{ type: "x".repeat(181) }, "type", "Equipment Type Is Too Long.", 0],
    [{ manufacturer: "Dai\nkin" }, "manufacturer", "Manufacturer Contains Invalid Characters.", 0],
    [{ model: "FT\tKF" }, "model", "Model Contains Invalid Characters.", 1],
    [{ serial: ["SN"] }, "serial", "Serial Number Must Be Text.", 1],
    [{ notes: "Filter\u0000" }, "notes", "Technical Notes Contains Invalid Characters.", 1],
    [{ notes: "x".repeat(10_001) }, "notes", "Technical Notes Is Too Long.", 1],
    [{ status: "Broken" }, "status", "Choose A Valid Status.", 0],
    [{ photo: 5 }, "photo", "Choose A Valid Equipment Photo.", 0],
    [{ photo: "data:image/jpeg;base64,iVBORw0KGgo=" }, "photo", "The Image Content Does Not Match Its File Type.", 0],
    [{ installationDate: "14/05/2025" }, "installationDate", "Enter A Valid Date For Installation Date.", 1],
    [{ warrantyExpiry: "2027-02-29" }, "warrantyExpiry", "Enter A Valid Date For Warranty Expiry.", 1],
    [{ warrantyExpiry: "2025-05-13" }, "warrantyExpiry", "Warranty Expiry Cannot Precede Installation Date.", 1],
  ])("%j gives one issue", (overrides, key, message, section) => {
    expect(equipmentFormIssues(form(overrides))).toEqual([{ key, message, section }]);
  });

  it("accepts equal dates, missing optional texts, technical notes with line breaks and a picture", () => {
    for (const overrides of [
      { warrantyExpiry: "2025-05-14" },
      { installationDate: "", warrantyExpiry: "" },
      { type: undefined, manufacturer: null, status: "" },
      { notes: "Line one\n\tLine two" },
      { photo: PNG },
    ]) {
      expect(equipmentFormIssues(form(overrides))).toEqual([]);
    }
  });

  it("refuses a changed identity when editing", () => {
    const stored = buildEquipment(form(), null, []);
    expect(equipmentFormIssues({ ...stored, number: "EQP-0099" }, stored)).toEqual([
      { key: "id", message: "Equipment ID Cannot Be Changed After Creation.", section: 0 },
    ]);
    expect(equipmentFormIssues({ ...stored, name: "Renamed" }, stored)).toEqual([]);
  });
});

describe("buildEquipment", () => {
  const list: Equipment[] = [buildEquipment(form(), null, [])];

  it("writes exactly the equipment's fields", () => {
    const item = buildEquipment(form({ name: " Inverter ", status: "", extra: "dropped", serial: " SN-9 " }), null, list);
    expect(item).toEqual({
      id: item.id,
      number: "EQP-0002",
      name: "Inverter",
      type: "Air Conditioner",
      manufacturer: "Daikin",
      model: "FTKF50",
      serial: "SN-9",
      notes: "",
      status: "Active",
      photo: "",
      installationDate: "2025-05-14",
      warrantyExpiry: "2027-05-14",
      registryVersion: 1,
      createdAt: "2025-06-01T06:00:00.000Z",
      updatedAt: "2025-06-01T06:00:00.000Z",
    });
  });

  it("keeps the identity and creation time of stored equipment", () => {
    const stored = { ...list[0], createdAt: "2024-01-01T00:00:00.000Z" };
    const item = buildEquipment({ ...stored, status: "Retired" }, stored, list);
    expect(item).toMatchObject({ id: stored.id, number: "EQP-0001", status: "Retired", createdAt: "2024-01-01T00:00:00.000Z" });
  });

  it("fails with the first issue", () => {
    expect(() => buildEquipment(form({ name: "", status: "x" }), null, list)).toThrow("Enter Equipment Name.");
  });
});

describe("equipmentWarrantyStatus", () => {
  it.each<[string | undefined, string]>([
    ["2025-03-02", "Expiring Soon"],
    ["2025-03-03", "Under Warranty"],
    ["2024-12-31", "Expired"],
    ["2025-01-01", "Expiring Soon"],
    ["", "—"],
    [undefined, "—"],
    ["2025-02-30", "Invalid Warranty Date."],
  ])("an expiry of %j on 2025-01-01 is %s", (warrantyExpiry, status) => {
    expect(equipmentWarrantyStatus({ warrantyExpiry }, "2025-01-01")).toBe(status);
  });

  it("takes today in Colombo unless told", () => {
    vi.setSystemTime(new Date("2025-03-02T19:00:00.000Z"));
    expect(equipmentWarrantyStatus({ warrantyExpiry: "2025-03-02" })).toBe("Expired");
    expect(equipmentWarrantyStatus({ warrantyExpiry: "2025-03-03" })).toBe("Expiring Soon");
    expect(equipmentWarrantyStatus({ warrantyExpiry: "2025-03-03" }, "today")).toBe("Invalid Warranty Date.");
  });
});

describe("attachEquipment", () => {
  const active = { ...buildEquipment(form({ name: "Split AC" }), null, []), id: "ac", number: "EQP-0001" };
  const retired = { ...buildEquipment(form({ name: "Old CCTV", model: "C1", serial: "S1", status: "Retired" }), null, []), id: "cctv", number: "EQP-0002" };
  const state = { equipment: [active, retired] };

  it("attaches active equipment with a snapshot", () => {
    const target = attachEquipment(state, { equipmentIds: ["ac"] } as EquipmentHolder);
    expect(target.equipmentSnapshot).toEqual([{ id: "ac", number: "EQP-0001", name: "Split AC", model: "FTKF50", serial: "SN-123" }]);
  });

  it("keeps equipment attached earlier, with its old snapshot, after it was retired", () => {
    const oldSnapshot = { id: "cctv", number: "EQP-0002", name: "CCTV Kit", model: "C0", serial: "S0" };
    const stored = { equipmentIds: ["cctv"], equipmentSnapshot: [oldSnapshot] };
    const target = attachEquipment(state, { equipmentIds: ["ac", "cctv"] } as EquipmentHolder, stored);
    expect(target.equipmentIds).toEqual(["ac", "cctv"]);
    expect((target.equipmentSnapshot as unknown[])[1]).toEqual(oldSnapshot);
    expect(attachEquipment(state, {} as EquipmentHolder, stored).equipmentIds).toEqual(["cctv"]);
  });

  it.each<[unknown, string]>([
    [["cctv"], "Choose Active Equipment."],
    [["missing"], "Choose Active Equipment."],
    [["ac", "ac"], "Choose Valid Equipment."],
    ["ac", "Choose Valid Equipment."],
    [Array.from({ length: 101 }, (_, i) => `id-${i}`), "Choose Valid Equipment."],
  ])("refuses the ids %j", (equipmentIds, message) => {
    expect(() => attachEquipment(state, { equipmentIds } as EquipmentHolder)).toThrow(message);
  });
});
