import { describe, expect, it } from "vitest";
import { buildAttendanceEntry } from "../people/attendance";
import type { AttendanceEntry, Employee, ServiceZone } from "../state/storedRecords";
import { catalogOnStored } from "./catalogEdit";
import type { JsonRecord } from "../values/json";
import { peopleCatalog, type PeopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { migrateProducts, type Product } from "../catalogs/products";
import { assignZones, buildServiceZone } from "../catalogs/serviceZones";
import { buildService, migrateServices, type Service } from "../catalogs/services";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

// Three days of attendance of one technician: entries can be added, changed
// and removed, so every kind of edit meets every kind of change meanwhile.
function baseState(): WorkspaceState {
  const state = fixtureWorkspace();
  state.attendance = ["a1", "a2", "a3"].map((id, day) => entry(state, id, `2025-03-1${day}`, "Absent"));
  return state;
}

function entry(state: WorkspaceState, id: string, date: string, status: string): AttendanceEntry {
  const technician = state.employees.find((employee) => employee.id === "emp") as Employee;
  return { ...buildAttendanceEntry({ employeeId: "emp", date, status }, technician), id };
}

type Edit = (state: WorkspaceState, list: AttendanceEntry[]) => AttendanceEntry[];
const add = (id: string, date: string): Edit => (state, list) => [...list, entry(state, id, date, "Absent")];
const change = (id: string, status = "Leave"): Edit => (_state, list) => list.map((record) => (record.id === id ? { ...record, status } : record));
const remove = (id: string): Edit => (_state, list) => list.filter((record) => record.id !== id);

const withAttendance = (state: WorkspaceState, edit: Edit): WorkspaceState => ({ ...state, attendance: edit(state, state.attendance as AttendanceEntry[]) });

const peopleOf = (state: WorkspaceState) => ({ attendance: state.attendance }) as Partial<PeopleCatalog>;
const MARKS: Record<string, string> = { Leave: "*", Present: "+" };
const shown = (list: unknown) => (list as AttendanceEntry[]).map((record) => `${record.id}${MARKS[record.status] ?? ""}`);

describe("a screen's attendance edit carried onto a catalog another writer stored meanwhile", () => {
  it.each<[string, Edit, Edit, string[] | "stale"]>([
    ["both add", add("a4", "2025-03-20"), add("a5", "2025-03-21"), ["a1", "a2", "a3", "a5", "a4"]],
    ["other adds, screen changes", add("a4", "2025-03-20"), change("a1"), ["a1*", "a2", "a3", "a4"]],
    ["other adds, screen removes", add("a4", "2025-03-20"), remove("a2"), ["a1", "a3", "a4"]],
    ["other changes, screen adds", change("a1"), add("a5", "2025-03-21"), ["a1*", "a2", "a3", "a5"]],
    ["other changes, screen changes another", change("a1"), change("a2"), ["a1*", "a2*", "a3"]],
    ["other changes, screen changes the same alike", change("a1"), change("a1"), ["a1*", "a2", "a3"]],
    ["other changes, screen changes the same otherwise", change("a1"), change("a1", "Present"), "stale"],
    ["other changes, screen removes another", change("a1"), remove("a2"), ["a1*", "a3"]],
    ["other changes, screen removes the same", change("a1"), remove("a1"), "stale"],
    ["other removes, screen adds after it", remove("a3"), add("a5", "2025-03-21"), ["a1", "a2", "a5"]],
    ["other removes, screen changes another", remove("a3"), change("a1"), ["a1*", "a2"]],
    ["other removes, screen changes the same", remove("a3"), change("a3"), "stale"],
    ["other removes, screen removes another", remove("a3"), remove("a2"), ["a1"]],
    ["other removes, screen removes the same", remove("a3"), remove("a3"), "stale"],
  ])("%s", (_name, other, screen, expected) => {
    const base = baseState();
    const stored = withAttendance(base, other);
    const catalog = peopleOf(withAttendance(base, screen));
    const carried = catalogOnStored("save_people_catalog", base, catalog, stored) as JsonRecord | undefined;
    if (expected === "stale") expect(carried).toBeUndefined();
    else {
      expect(Object.keys(carried ?? {})).toEqual(["attendance"]);
      expect(shown(carried?.attendance)).toEqual(expected);
    }
  });

  it("keeps a record the screen left alone as the other writer stored it, whatever the screen held", () => {
    const base = baseState();
    const stored = withAttendance(base, change("a2"));
    const carried = catalogOnStored("save_people_catalog", base, peopleOf(withAttendance(base, change("a1"))), stored) as JsonRecord;
    expect((carried.attendance as AttendanceEntry[])[1]).toBe(stored.attendance?.[1]);
  });
});

describe("catalogOnStored", () => {
  const rename = (state: WorkspaceState, id: string, name: string): Product[] =>
    (state.products as Product[]).map((product) => (product.id === id ? { ...product, name } : product));

  it("keeps another writer's stock beside a rename of another product", () => {
    const base = { ...fixtureWorkspace() };
    base.products = migrateProducts(base.products as Product[]);
    const stored = { ...base, products: (base.products as Product[]).map((product) => (product.id === "gas" ? { ...product, availableStockMillis: 1_000_000 } : product)) };
    const carried = catalogOnStored("save_product_catalog", base, rename(base, "inv", "Inverter Kit"), stored) as Product[];
    expect(carried.map((product) => [product.name, product.availableStockMillis])).toEqual([["Refrigerant", 1_000_000], ["Inverter Kit", null]]);
  });

  it("keeps another writer's client beside a client the screen added", () => {
    const base = fixtureWorkspace();
    const theirs = { id: "c-theirs", number: "CLT-0002", name: "Kasun", city: "Galle" };
    const ours = { id: "c-ours", number: "CLT-0003", name: "Ruwan", city: "Matara" };
    const stored = { ...base, clients: [...base.clients, theirs] };
    const carried = catalogOnStored("save_people_catalog", base, { clients: [...base.clients, ours] }, stored) as PeopleCatalog;
    expect(carried.clients.map((client) => client.id)).toEqual(["cl", "c-ours", "c-theirs"]);
  });

  it("refuses a member set whole as stale when the other writer set it too", () => {
    const base = fixtureWorkspace();
    const stored = { ...base, attendanceStandardMinutes: 420 };
    expect(catalogOnStored("save_people_catalog", base, { attendanceStandardMinutes: 540 }, stored)).toBeUndefined();
  });

  it("takes a member set whole when the other writer left it alone", () => {
    const base = fixtureWorkspace();
    const stored = { ...base, clients: [...base.clients, { id: "c2", number: "CLT-0002", name: "Kasun", city: "Galle" }] };
    const carried = catalogOnStored("save_people_catalog", base, { attendanceStandardMinutes: 420 }, stored) as JsonRecord;
    expect(carried).toEqual({ attendanceStandardMinutes: 420 });
  });

  it.each<[string, string[], string[]]>([
    ["one record the other writer numbered", ["CLT-0002"], ["CLT-0001", "CLT-0003", "CLT-0002"]],
    ["two records, the first numbered meanwhile, the second after it", ["CLT-0002", "CLT-0003"], ["CLT-0001", "CLT-0004", "CLT-0003", "CLT-0002"]],
  ])("gives a record the screen added under a number another writer gave meanwhile the next free one: %s", (_name, ours, numbers) => {
    const base = fixtureWorkspace();
    const stored = { ...base, clients: [...base.clients, { id: "c-theirs", number: "CLT-0002", name: "Kasun", city: "Galle" }] };
    const added = ours.map((number, at) => ({ id: `c-ours-${at}`, number, name: `Ruwan ${at}`, city: "Matara" }));
    const carried = catalogOnStored("save_people_catalog", base, { clients: [...base.clients, ...added] }, stored) as PeopleCatalog;
    expect(carried.clients.map((client) => client.number)).toEqual(numbers);
  });

  it("checks the carried catalog again and throws the rule's message", () => {
    const base = fixtureWorkspace();
    const zone = (id: string, number: string, city: string) => ({ ...buildServiceZone({ name: "Hill Country", cities: [city] }, null, []), id, number });
    const stored = { ...base, serviceZones: [zone("z-theirs", "ZON-0001", "Kandy")] };
    const registry = { equipment: base.equipment, serviceZones: [zone("z-ours", "ZON-0002", "Galle")] };
    expect(() => catalogOnStored("save_registry", base, registry, stored)).toThrow("Use Unique Zone Names.");
  });
});

describe("roles both writers edited, as the roles page shows them", () => {
  // The roles page sends the whole catalog: its roles, and their numbers worked out from them.
  const withRoles = (state: WorkspaceState, roles: string[]) => ({ ...state, ...peopleCatalog({ ...state, roles } as PeopleState) }) as WorkspaceState;
  const rolesOf = (state: WorkspaceState) => peopleCatalog(state as PeopleState).roles;
  const added = (name: string) => (roles: string[]) => [...roles, name];
  const removed = (name: string) => (roles: string[]) => roles.filter((role) => role !== name);

  it.each<[string, (roles: string[]) => string[], (roles: string[]) => string[], string[]]>([
    ["both add another", added("Driver"), added("Helper"), ["Technician", "Admin", "Owner", "Driver", "Helper"]],
    ["both add the same, in another case", added("Driver"), added("driver"), ["Technician", "Admin", "Owner", "Driver"]],
    ["one removes, the other adds", removed("Admin"), added("Helper"), ["Technician", "Owner", "Helper"]],
    ["both remove the same", removed("Admin"), removed("Admin"), ["Technician", "Owner"]],
  ])("%s: every writer's entries are kept, each numbered once", (_name, theirs, ours, ends) => {
    const base = withRoles(fixtureWorkspace(), ["Technician", "Admin"]);
    const stored = withRoles(base, theirs(rolesOf(base)));
    const screen = peopleCatalog(withRoles(base, ours(rolesOf(base))) as PeopleState);
    const carried = catalogOnStored("save_people_catalog", base, screen, stored) as PeopleCatalog;
    expect(carried.roles).toEqual(ends);
    const numbers = carried.roleCatalog.map((entry) => entry.number);
    expect(carried.roleCatalog.map((entry) => entry.name)).toEqual(carried.roles);
    expect(new Set(numbers).size).toBe(numbers.length);
    expect(carried.roleCatalog.slice(0, 1)).toEqual(peopleCatalog(stored as PeopleState).roleCatalog.slice(0, 1));
  });
});

describe("a people edit on a workspace another writer stored meanwhile, with zones the screen assigned itself", () => {
  // The screen shows every record with the zone of its city; the store may
  // hold the record without those fields, or with a zone named since.
  const hillCountry = (name: string): ServiceZone => ({ ...buildServiceZone({ name, cities: ["Kandy"] }, null, []), id: "z1", number: "ZON-0001" });
  const zoned = (records: JsonRecord[], name: string) => records.map((record) => ({ ...record, zoneId: "z1", zoneName: name }));
  const base = (storedZones: "none" | "assigned"): WorkspaceState => {
    const state = fixtureWorkspace();
    state.serviceZones = [hillCountry("Hill Country")];
    state.employees = state.employees.map((employee) => ({ ...employee, city: "Kandy" }));
    if (storedZones === "assigned") {
      state.clients = zoned(state.clients, "Hill Country") as typeof state.clients;
      state.employees = zoned(state.employees, "Hill Country") as typeof state.employees;
    }
    return state;
  };
  type Other = (state: WorkspaceState) => WorkspaceState;
  const addsClient: Other = (state) => ({ ...state, clients: [...state.clients, { id: "c2", number: "CLT-0002", name: "Kasun", city: "Galle" }] });
  const setsWorkday: Other = (state) => ({ ...state, attendanceStandardMinutes: 420 });
  const renamesZone: Other = (state) => {
    const renamed = { ...state, serviceZones: [hillCountry("Central Hills")] };
    return { ...renamed, clients: zoned(renamed.clients, "Central Hills"), employees: zoned(renamed.employees, "Central Hills") } as WorkspaceState;
  };
  const movesClient: Other = (state) => ({ ...state, clients: state.clients.map((client) => ({ ...client, city: "Galle" })) });
  const movesEmployee: Other = (state) => ({ ...state, employees: state.employees.map((employee) => (employee.id === "emp" ? { ...employee, city: "Galle" } : employee)) });
  const renamesClient: Other = (state) => ({ ...state, clients: state.clients.map((client) => ({ ...client, name: "Kasun" })) });
  const renamesEmployee: Other = (state) => ({ ...state, employees: state.employees.map((employee) => (employee.id === "emp" ? { ...employee, name: "Kasun" } : employee)) });

  it.each<[string, "clients" | "employees", "none" | "assigned", Other, "carried" | "stale"]>([
    ["client stored without zones, another client added", "clients", "none", addsClient, "carried"],
    ["client stored without zones, the workday set", "clients", "none", setsWorkday, "carried"],
    ["employee stored without zones, a client added", "employees", "none", addsClient, "carried"],
    ["employee stored without zones, the workday set", "employees", "none", setsWorkday, "carried"],
    ["client stored with zones, its zone renamed", "clients", "assigned", renamesZone, "carried"],
    ["employee stored with zones, its zone renamed", "employees", "assigned", renamesZone, "carried"],
    ["client the other writer moved to another city, which it keeps", "clients", "none", movesClient, "carried"],
    ["employee the other writer moved to another city, which it keeps", "employees", "assigned", movesEmployee, "carried"],
    ["client the other writer renamed", "clients", "none", renamesClient, "stale"],
    ["employee the other writer renamed", "employees", "assigned", renamesEmployee, "stale"],
  ])("%s", (_name, list, storedZones, other, expected) => {
    const stored = base(storedZones);
    const shown = assignZones(stored);
    const id = list === "clients" ? "cl" : "emp";
    const renamed = (shown[list] as JsonRecord[]).map((record) => (record.id === id ? { ...record, name: "Renamed" } : record));
    const theirs = other(stored);
    const carried = catalogOnStored("save_people_catalog", shown, { [list]: renamed }, theirs) as JsonRecord | undefined;
    if (expected === "stale") expect(carried).toBeUndefined();
    else {
      const record = (carried?.[list] as JsonRecord[]).find((candidate) => candidate.id === id);
      expect(record?.name).toBe("Renamed");
      expect(record?.city).toBe((theirs[list] as JsonRecord[]).find((candidate) => candidate.id === id)?.city);
    }
  });
});

describe("values one save stamps, carried onto another writer's save of other fields", () => {
  // Two saves of one record, each stamping its own time, as two windows would.
  const stamped = <T extends JsonRecord>(record: T, at: string): T => ({ ...record, createdAt: at, updatedAt: at });

  it("a service renamed in one window and re-priced in the other keeps both, with a rate version of its own", () => {
    const base = { ...fixtureWorkspace() };
    base.services = migrateServices(base.services as Service[]);
    const service = base.services[0] as Service;
    const form = (fields: JsonRecord) => ({ name: service.name, pricingType: "Fixed Rate", standardFee: "4500", estimatedDuration: "90", defaultInstructions: "", ...fields });
    base.services = [buildService(form({}), service, base.services as Service[])];
    const opened = base.services[0] as Service;
    const repriced = buildService(form({ standardFee: "5000" }), opened, base.services as Service[]);
    const renamed = buildService(form({ name: "AC Deep Repair" }), opened, base.services as Service[]);
    const stored = { ...base, services: [repriced] };
    const [carried] = catalogOnStored("save_service_catalog", base, [renamed], stored) as Service[];
    expect([carried.name, carried.price]).toEqual(["AC Deep Repair", repriced.price]);
    expect(carried.revision).not.toBe(renamed.revision);
    const versions = (carried.versions ?? []).map((version) => [version.version, version.name, version.basePriceCents]);
    expect(versions.slice(0, -1)).toEqual((repriced.versions ?? []).map((version) => [version.version, version.name, version.basePriceCents]));
    expect(versions.at(-1)).toEqual([carried.revision, "AC Deep Repair", repriced.versions?.at(-1)?.basePriceCents]);
  });

  it.each<[string, "equipment" | "serviceZones", JsonRecord, JsonRecord, JsonRecord]>([
    ["equipment stored without a creation time", "equipment", { name: "Chiller South" }, { manufacturer: "Daikin" }, { name: "Chiller South", manufacturer: "Daikin" }],
    ["a zone stored without a creation time, a city added beside a new name", "serviceZones", { name: "Deep South" }, { cities: ["Galle", "Matara"] }, { name: "Deep South", cities: ["Galle", "Matara"] }],
  ])("%s: both windows' fields kept at the first press", (_name, list, mine, theirs, expected) => {
    const base = fixtureWorkspace();
    const record = list === "equipment"
      ? { id: "eq-1", number: "EQP-0009", name: "Chiller", manufacturer: "LG", status: "Active", registryVersion: 1 }
      : { id: "z-1", number: "ZON-0009", name: "South", cities: ["Galle"], notes: "", active: true, registryVersion: 1 };
    const opened = { ...base, [list]: [record] } as WorkspaceState;
    const stored = { ...opened, [list]: [stamped({ ...record, ...theirs }, "2026-03-01T10:05:00.000Z")] } as WorkspaceState;
    const registry = { equipment: opened.equipment, serviceZones: opened.serviceZones, [list]: [stamped({ ...record, ...mine }, "2026-03-01T10:00:00.000Z")] };
    const carried = catalogOnStored("save_registry", opened, registry, stored) as Record<string, JsonRecord[]>;
    expect(carried[list][0]).toMatchObject(expected);
  });
});
