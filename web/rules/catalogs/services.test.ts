import { describe, expect, it } from "vitest";
import { buildService, checkServiceCatalog, checklistOf, migrateServices, workServiceFields, type Service } from "./services";

function newService(form: Record<string, unknown>, services: Service[] = []): Service {
  return buildService({ name: "AC Repair", pricingType: "Fixed Rate", standardFee: "4500", estimatedDuration: "90", ...form }, null, services);
}

describe("buildService", () => {
  it("builds a new service with its first rate version", () => {
    const service = newService({ defaultInstructions: " Clean filters ", active: true });
    expect(service).toMatchObject({
      number: "SRV-0001",
      name: "AC Repair",
      active: true,
      pricingType: "Fixed Rate",
      standardFeeCents: 450000,
      estimatedDuration: 90,
      defaultInstructions: "Clean filters",
      description: "Clean filters",
      duration: 90,
      price: 4500,
      catalogVersion: 1,
    });
    expect(service.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(service.versions).toEqual([
      {
        id: service.id,
        name: "AC Repair",
        version: service.revision,
        description: "Clean filters",
        baseDurationHundredths: 9000,
        basePriceCents: 450000,
        rate: { numerator: 450000, denominator: 9000, unit: "currency/minute" },
      },
    ]);
  });

  it("makes a service without fee or duration a free hour", () => {
    const service = buildService({ name: "Inspection" }, null, []);
    expect(service).toMatchObject({ duration: 60, price: 0, standardFeeCents: null, estimatedDuration: null, pricingType: "", active: true });
    expect(service.versions).toHaveLength(1);
    expect(service.versions?.[0].basePriceCents).toBe(0);
  });

  it("keeps the revision when only the instructions change and opens a version on a rename", () => {
    const first = newService({});
    const same = buildService({ ...first, standardFee: "4500", defaultInstructions: "New steps" }, first, [first]);
    expect(same.revision).toBe(first.revision);
    expect(same.versions).toEqual(first.versions);
    expect(same.number).toBe("SRV-0001");
    const renamed = buildService({ ...same, name: "AC Service" }, same, [same]);
    expect(renamed.revision).not.toBe(first.revision);
    expect(renamed.versions?.map((version) => version.version)).toEqual([first.revision, renamed.revision]);
    const repriced = buildService({ ...renamed, standardFee: "5000" }, renamed, [renamed]);
    expect(repriced.versions?.map((version) => version.basePriceCents)).toEqual([450000, 450000, 500000]);
  });

  it("records the old rate of a stored service that had no versions", () => {
    const old = { id: "s1", number: "SRV-0003", name: "Wiring", duration: 30, price: 1500 } as Service;
    const built = buildService({ name: "Wiring", standardFee: "1500", estimatedDuration: "30" }, old, [old]);
    expect(built.revision).toBe("legacy");
    expect(built.versions).toHaveLength(1);
    expect(built.versions?.[0]).toMatchObject({ id: "s1", version: "legacy", baseDurationHundredths: 3000, basePriceCents: 150000 });
    const changed = buildService({ name: "Wiring", standardFee: "2000", estimatedDuration: "30" }, old, [old]);
    expect(changed.versions?.map((version) => version.version)).toEqual(["legacy", changed.revision]);
  });

  it("numbers new services after the largest SRV number", () => {
    expect(newService({}, [{ number: "SRV-0009" } as Service, { number: "SRV-0002" } as Service]).number).toBe("SRV-0010");
  });

  it.each([
    [{ name: "  " }, "Enter A Service Name Of Up To 180 Characters."],
    [{ name: "x".repeat(181) }, "Enter A Service Name Of Up To 180 Characters."],
    [{ pricingType: "Daily" }, "Choose A Valid Pricing Type."],
    [{ active: "yes" }, "Choose A Valid Status."],
    [{ standardFee: "-1" }, "Standard Fee must be a valid non-negative number."],
    [{ estimatedDuration: "0.004" }, "Estimated Duration Must Be Between 0.01 And 1440 Minutes."],
    [{ estimatedDuration: "1440.01" }, "Estimated Duration Must Be Between 0.01 And 1440 Minutes."],
    [{ estimatedDuration: "abc" }, "Estimated Duration must be a valid non-negative number."],
    [{ defaultInstructions: "x".repeat(10_001) }, "Default Instructions Are Too Long."],
  ])("refuses %j", (form, message) => {
    expect(() => newService(form)).toThrow(message);
  });

  it("accepts an estimated duration of exactly 1440 minutes", () => {
    expect(newService({ estimatedDuration: "1440" }).duration).toBe(1440);
  });
});

describe("migrateServices", () => {
  it("upgrades older services and numbers them one after the other", () => {
    const current = newService({});
    const migrated = migrateServices([
      { id: "a", name: "Old", duration: 45, price: 1200.5, description: "Check" } as Service,
      current,
      { id: "b", name: "Older", duration: 30, price: 0 } as Service,
    ]);
    expect(migrated[0]).toMatchObject({
      number: "SRV-0002",
      catalogVersion: 1,
      standardFeeCents: 120050,
      estimatedDuration: 45,
      pricingType: "Fixed Rate",
      defaultInstructions: "Check",
    });
    expect(migrated[1]).toEqual(current);
    expect(migrated[2].number).toBe("SRV-0003");
  });
});

describe("checkServiceCatalog", () => {
  const first = newService({});
  const renamed = buildService({ ...first, standardFee: "4500", name: "AC Service" }, first, [first]);
  const stored = [renamed];

  it("accepts a catalog that keeps every service and rate version", () => {
    const added = newService({ name: "CCTV Setup" }, stored);
    expect(checkServiceCatalog([renamed, added], stored)).toEqual([renamed, added]);
  });

  it("accepts an upgraded older service", () => {
    const [old] = migrateServices([{ id: "o", name: "Old", duration: 45, price: 1200 } as Service]);
    expect(() => checkServiceCatalog([old], [])).not.toThrow();
  });

  it.each([
    ["not a list", () => ({}), "Invalid Service Catalog."],
    ["a duplicate id", () => [renamed, { ...renamed, number: "SRV-0002" }], "Duplicate Service IDs."],
    ["a duplicate number", () => [renamed, { ...renamed, id: "other" }], "Duplicate Service IDs."],
    ["a removed service", () => [], "Existing Services Cannot Be Removed."],
    ["a number without the SRV form", () => [{ ...renamed, number: "SRV-12" }], "Invalid Service ID."],
    ["a price that is not the fee", () => [{ ...renamed, price: 10 }], "Invalid Service Rate."],
    ["a duration that is not the estimate", () => [{ ...renamed, duration: 30 }], "Invalid Service Rate."],
    ["a dropped version", () => [{ ...renamed, versions: renamed.versions?.slice(1) }], "Historical Service Rates Must Be Preserved."],
    [
      "a changed stored price",
      () => [{ ...renamed, versions: renamed.versions?.map((version, i) => (i === 0 ? { ...version, basePriceCents: 1 } : version)) }],
      "Historical Service Rates Must Be Preserved.",
    ],
  ])("refuses %s", (_, catalog, message) => {
    expect(() => checkServiceCatalog(catalog(), stored)).toThrow(message);
  });
});

describe("workServiceFields", () => {
  it("brings the service's instructions as an unchecked checklist", () => {
    const service = newService({ defaultInstructions: "Isolate power; Clean coils\nTest run" });
    expect(workServiceFields(service)).toEqual({
      workServiceId: service.id,
      serviceName: "AC Repair",
      actionInstructions: "Isolate power; Clean coils\nTest run",
      catalogServiceSnapshot: {
        id: service.id,
        name: "AC Repair",
        number: "SRV-0001",
        pricingType: "Fixed Rate",
        standardFeeCents: 450000,
        defaultInstructions: "Isolate power; Clean coils\nTest run",
        estimatedDuration: 90,
      },
      checklist: [
        { id: `${service.id}-item-1`, text: "Isolate power", done: false },
        { id: `${service.id}-item-2`, text: "Clean coils", done: false },
        { id: `${service.id}-item-3`, text: "Test run", done: false },
      ],
    });
  });

  it("leaves out empty pieces", () => {
    expect(checklistOf("A;; ;\r\nB", "svc")).toEqual([{ id: "svc-item-1", text: "A", done: false }, { id: "svc-item-2", text: "B", done: false }]);
  });
});
