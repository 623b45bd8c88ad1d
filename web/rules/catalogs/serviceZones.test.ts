import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SRI_LANKA_CITIES } from "../values/cities";
import { assignZones, buildServiceZone, nameUnnamedZones, nextZoneName, normalizeCity, zoneCityOptions, zoneForCity, zoneLetterName } from "./serviceZones";
import type { ServiceZone } from "../state/storedRecords";
import { oddMembersOf } from "../state/oddMembers.fixture";
import { SERVICE_ZONE_SCHEMA } from "../state/recordSchemas";

const west: ServiceZone = { id: "z1", number: "ZON-0001", name: "Zone A", cities: ["colombo 3", "Dehiwala"], active: true, createdAt: "2025-01-01T00:00:00.000Z" };
const hills: ServiceZone = { id: "z2", number: "ZON-0002", name: "Hill Country", cities: ["Kandy"], active: true };
const closed: ServiceZone = { id: "z3", number: "ZON-0003", name: "Zone C", cities: ["Galle", "Kandy"], active: false };
const zones = [west, hills, closed];

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-02-01T06:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

describe("normalizeCity", () => {
  it.each([
    ["Colombo 03", "colombo 3"],
    ["colombo 3", "colombo 3"],
    ["  COLOMBO   003 ", "colombo 3"],
    ["Colombo 010", "colombo 10"],
    ["Colombo 15", "colombo 15"],
    ["Colombo 16", "colombo 16"],
    ["Colombo 00", "colombo 00"],
    ["Colombo 7 North", "colombo 7 north"],
    ["Nuwara\tEliya", "nuwara eliya"],
    ["Ｋａｎｄｙ", "kandy"],
    ["", ""],
  ])("%j compares as %j", (city, normalized) => {
    expect(normalizeCity(city)).toBe(normalized);
  });
});

describe("automatic zone names", () => {
  it.each([
    [0, "Zone A"],
    [25, "Zone Z"],
    [26, "Zone AA"],
    [27, "Zone AB"],
    [701, "Zone ZZ"],
    [702, "Zone AAA"],
  ])("letter name %i is %s", (n, name) => {
    expect(zoneLetterName(n)).toBe(name);
  });

  it.each<[string[], string]>([
    [[], "Zone A"],
    [["Zone A", "Zone C"], "Zone B"],
    [["zone b North", "ZONE a"], "Zone C"],
    [["Zonea", "West"], "Zone A"],
  ])("after %j comes %s", (names, next) => {
    expect(nextZoneName(names.map((name, i) => ({ id: `z${i}`, name })))).toBe(next);
  });

  it("names blank zones in list order", () => {
    const named = nameUnnamedZones([{ id: "a", name: "Zone A" }, { id: "c", name: "Zone C" }, { id: "x", name: " " }, { id: "y" }]);
    expect(named.map((zone) => zone.name)).toEqual(["Zone A", "Zone C", "Zone B", "Zone D"]);
  });

  it("gives up after ten thousand names", () => {
    const taken = Array.from({ length: 10_001 }, (_, n) => ({ id: `z${n}`, name: zoneLetterName(n) }));
    expect(() => nextZoneName(taken)).toThrow("Too Many Service Zones.");
  });
});

describe("zoneForCity and zoneCityOptions", () => {
  it.each<[string, string | undefined]>([
    ["Colombo 03", "z1"],
    ["dehiwala ", "z1"],
    ["Kandy", "z2"],
    ["Galle", undefined],
    ["", undefined],
  ])("%j lies in zone %j", (city, zoneId) => {
    expect(zoneForCity(zones, city)?.id).toBe(zoneId);
  });

  it("takes the first active zone in list order when two list the city", () => {
    const twice = { id: "z4", name: "Zone D", cities: ["Colombo 3", "Kandy"], active: true };
    expect(zoneForCity([closed, twice, west], "Colombo 03")?.id).toBe("z4");
    expect(zoneForCity([closed, west, twice], "Kandy")?.id).toBe("z4");
  });

  it("lists the cities of active zones, sorted by name", () => {
    expect(zoneCityOptions(zones)).toEqual([
      { id: "z1:colombo 3", name: "colombo 3", zoneId: "z1", zoneName: "Zone A" },
      { id: "z1:dehiwala", name: "Dehiwala", zoneId: "z1", zoneName: "Zone A" },
      { id: "z2:kandy", name: "Kandy", zoneId: "z2", zoneName: "Hill Country" },
    ]);
  });

  it("reads the city list", () => {
    expect(SRI_LANKA_CITIES.length).toBeGreaterThan(1000);
    expect(SRI_LANKA_CITIES).toContain("Kandy");
  });
});

describe("buildServiceZone", () => {
  const form = (overrides: Record<string, unknown> = {}) => ({ name: "Zone D", cities: ["Matara"], notes: "", active: true, ...overrides });

  it("builds a new zone", () => {
    const zone = buildServiceZone(form({ name: " Southern ", cities: [" Matara ", "Weligama"], notes: "Coast\nroad" }), null, zones);
    expect(zone).toEqual({
      id: zone.id,
      number: "ZON-0004",
      name: "Southern",
      cities: ["Matara", "Weligama"],
      notes: "Coast\nroad",
      active: true,
      registryVersion: 1,
      createdAt: "2025-02-01T06:00:00.000Z",
      updatedAt: "2025-02-01T06:00:00.000Z",
    });
  });

  it("keeps the identity and other fields of the stored zone", () => {
    const zone = buildServiceZone({ ...west, cities: ["Colombo 03", "Dehiwala", "Mount Lavinia"] }, { ...west, colour: "blue" }, zones);
    expect(zone).toMatchObject({ id: "z1", number: "ZON-0001", createdAt: "2025-01-01T00:00:00.000Z", colour: "blue", updatedAt: "2025-02-01T06:00:00.000Z" });
  });

  it.each<[Record<string, unknown>, string]>([
    [{ name: " " }, "Zone Name Is Required."],
    [{ name: "zone a" }, "This Zone Name Is Already Used."],
    [{ name: "x".repeat(181) }, "Zone Name Must Be 180 Characters Or Fewer."],
    [{ notes: "x".repeat(10_001) }, "Coverage Notes Must Be 10000 Characters Or Fewer."],
    [{ active: "yes" }, "Choose A Valid Zone Status."],
    [{ cities: [] }, "Add At Least One City / Town, Up To 100."],
    [{ cities: "Matara" }, "Add At Least One City / Town, Up To 100."],
    [{ cities: Array.from({ length: 101 }, (_, i) => `Town ${i}`) }, "Add At Least One City / Town, Up To 100."],
    [{ cities: ["Matara", ""] }, "City / Town Is Required."],
    [{ cities: ["404"] }, "Enter A Valid City / Town Name."],
    [{ cities: ["Colombo 03", "colombo 3"] }, "This City / Town Is Already Added."],
    [{ cities: ["Colombo 03"] }, "Colombo 03 Is Already Mapped To Zone A."],
  ])("%j refuses with %j", (overrides, message) => {
    expect(() => buildServiceZone(form(overrides), null, zones)).toThrow(message);
  });

  it("accepts a city of an active zone when saved inactive, and one of an inactive zone", () => {
    expect(buildServiceZone(form({ cities: ["Colombo 03"], active: false }), null, zones).active).toBe(false);
    expect(buildServiceZone(form({ cities: ["Galle"] }), null, zones).cities).toEqual(["Galle"]);
  });
});

describe("assignZones", () => {
  const state = {
    serviceZones: zones,
    clients: [{ id: "c1", city: "Kandy" }, { id: "c2", city: "Nowhere" }],
    sites: [{ id: "s1", clientId: "c1", city: "" }, { id: "s2", clientId: "c2", city: "Dehiwala" }],
    employees: [{ id: "e1", city: "Colombo 3" }],
    requests: [
      { id: "r1", clientId: "c1", siteId: "s2", customerSnapshot: { city: "Galle" } },
      { id: "r2", clientId: "c1", siteId: "s2", customerSnapshot: { city: "" } },
      { id: "r3", clientId: "c1", siteId: "s1" },
    ],
    orders: [{ id: "o1", clientId: "c2", siteId: "missing" }],
    requestsSeen: 3,
  };

  it("sets the zone of every record's city", () => {
    const zoned = assignZones(state);
    const zoneOf = (record: Record<string, unknown>) => [record.zoneId, record.zoneName];
    expect(zoned.clients.map(zoneOf)).toEqual([["z2", "Hill Country"], ["", ""]]);
    expect(zoned.sites.map(zoneOf)).toEqual([["z2", "Hill Country"], ["z1", "Zone A"]]);
    expect(zoned.employees.map(zoneOf)).toEqual([["z1", "Zone A"]]);
    expect(zoned.requests.map(zoneOf)).toEqual([["", ""], ["z1", "Zone A"], ["z2", "Hill Country"]]);
    expect(zoned.orders.map(zoneOf)).toEqual([["", ""]]);
    expect(zoned.requestsSeen).toBe(3);
    expect(state.clients[0]).not.toHaveProperty("zoneId");
  });

  // A zone whose id another tool left out of its kind (nested 40 deep, an object, a number) is named by no record.
  it.each(oddMembersOf(SERVICE_ZONE_SCHEMA).filter((odd) => odd.member === "id").map((odd) => [odd.kind, odd] as const))(
    "places no record in a zone whose id is %s, but in the next zone listing its city",
    (_kind, odd) => {
      const held = odd.write(hills, zones) as ServiceZone;
      const second: ServiceZone = { id: "z4", number: "ZON-0004", name: "Central", cities: ["Kandy"], active: true };
      const zoned = assignZones({ ...state, serviceZones: [west, held, closed, second] });
      const expected = typeof held.id === "string" && held.id !== "" ? [held.id, "Hill Country"] : ["z4", "Central"];
      const client: Record<string, unknown> = zoned.clients[0];
      expect([client.zoneId, client.zoneName]).toEqual(expected);
      expect(zoneCityOptions([held]).every((option) => typeof option.zoneId === "string" && option.zoneId !== "")).toBe(true);
    },
  );

  it("keeps a record whose zone is current and copies one whose zone changed", () => {
    const zoned = assignZones(state);
    const moved = { ...zoned, serviceZones: [west, { ...hills, cities: ["Galle"] }] };
    const again = assignZones(moved);
    expect(again.employees[0]).toBe(zoned.employees[0]);
    expect(again.clients[0]).not.toBe(zoned.clients[0]);
    expect(again.clients[0]).toEqual({ ...zoned.clients[0], zoneId: "", zoneName: "" });
    expect(zoned.clients[0]).toMatchObject({ zoneId: "z2", zoneName: "Hill Country" });
  });

  // Each step's zones must be the ones a first call on that state gives, in a
  // module loaded afresh, though the call before it saw most of the same
  // records and looked their cities up.
  it("zones again what a change of city, site or zone moves", async () => {
    const fresh = async <T extends Record<string, unknown>>(next: T) => {
      vi.resetModules();
      const loaded = await import("./serviceZones");
      return loaded.assignZones(next);
    };
    const steps: Array<(zoned: typeof state) => typeof state> = [
      (zoned) => zoned,
      (zoned) => ({ ...zoned, clients: [{ ...zoned.clients[0], city: "Galle" }, zoned.clients[1]] }),
      (zoned) => ({ ...zoned, sites: [zoned.sites[0], { ...zoned.sites[1], city: "Kandy" }] }),
      (zoned) => ({ ...zoned, orders: [{ ...zoned.orders[0], customerSnapshot: { city: "Kandy" } }] }),
      (zoned) => ({ ...zoned, serviceZones: [west, { ...hills, cities: ["Galle"] }] }),
      (zoned) => ({ ...zoned, requests: [...zoned.requests, { id: "r4", clientId: "c2", siteId: "s2" }] }),
      (zoned) => ({ ...zoned, clients: zoned.clients.map((client, i) => ({ ...client, number: `CLT-000${i + 1}` })) }),
      (zoned) => ({ ...zoned, sites: [{ ...zoned.sites[0], clientId: "c2" }, zoned.sites[1]] }),
      (zoned) => ({ ...zoned, clients: [zoned.clients[0], { ...zoned.clients[1], city: "Kandy" }] }),
      (zoned) => ({
        ...zoned,
        clients: [...zoned.clients, { id: "c3", city: "Galle" }],
        sites: [...zoned.sites, { id: "s3", clientId: "c3", city: "" }],
        requests: [...zoned.requests, { id: "r5", clientId: "c3", siteId: "s3" }],
      }),
      (zoned) => ({ ...zoned, orders: [...zoned.orders, { id: "o2", clientId: "c2", siteId: "s9" }] }),
      (zoned) => ({ ...zoned, sites: [...zoned.sites, { id: "s9", clientId: "c2", city: "Dehiwala" }] }),
      (zoned) => ({ ...zoned, clients: [...zoned.clients, { id: "c1", city: "Dehiwala" }] }),
      (zoned) => ({ ...zoned, serviceZones: zoned.serviceZones.map((zone) => ({ ...zone, notes: "Gate code 4411" })) }),
      (zoned) => ({ ...zoned, serviceZones: [{ ...zoned.serviceZones[0], name: "Coast" }, zoned.serviceZones[1]] }),
      (zoned) => ({ ...zoned, serviceZones: [{ ...zoned.serviceZones[0], active: false }, zoned.serviceZones[1]] }),
      (zoned) => ({ ...zoned, serviceZones: [{ ...zoned.serviceZones[0], active: true }, zoned.serviceZones[1]] }),
      (zoned) => ({ ...zoned, serviceZones: [{ ...zoned.serviceZones[0], cities: ["colombo 3", "Galle"] }, zoned.serviceZones[1]] }),
      (zoned) => ({ ...zoned, serviceZones: [zoned.serviceZones[1], zoned.serviceZones[0]] }),
      (zoned) => ({ ...zoned, serviceZones: [...zoned.serviceZones, closed] }),
      (zoned) => ({ ...zoned, serviceZones: [{ ...zoned.serviceZones[0], id: "z4" }, zoned.serviceZones[1], closed] }),
    ];
    let zoned = assignZones(state);
    for (const [index, step] of steps.entries()) {
      const next = step(zoned);
      zoned = assignZones(next);
      expect(zoned, `step ${index}`).toEqual(await fresh(next));
      assignZones(zoned);
    }
  });
});
