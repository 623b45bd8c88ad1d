import { describe, expect, it } from "vitest";
import { buildAttendanceEntry } from "./attendance";
import { buildClient } from "./clients";
import { buildEmployee } from "./employees";
import type { Employee } from "../state/storedRecords";
import { DEFAULT_ROLES, checkPeopleCatalog, peopleCatalog, type PeopleCatalog, type PeopleState } from "./peopleCatalog";
import { defaultWorkspaceState } from "../state/workspaceState";

const client = buildClient(
  {
    clientType: "Commercial / Business",
    name: "Nimal Perera",
    nic: "951234567V",
    phone: "771234567",
    addressLine1: "No. 42, Galle Road",
    city: "Colombo 03",
    sameAsMain: true,
    contacts: [],
    profilePhoto: "",
  },
  null,
  [],
  {},
);
const owner: Employee = { id: "owner", number: "EMP-0001", name: "Owner", role: "Owner" };
const technician = buildEmployee(
  {
    name: "Kavi Silva",
    email: "kavi@lankacool.lk",
    nic: "199512345678",
    gender: "Male",
    phone: "771234567",
    addressLine1: "11A, Main Road",
    city: "Dehiwala",
    postalCode: "10350",
    roles: ["Technician"],
    skills: [],
    hourlyLaborCost: "",
    profilePhoto: "",
  },
  null,
  [owner],
  {},
);

const state = (overrides: PeopleState = {}): PeopleState => ({
  clients: [client],
  employees: [owner, technician],
  roles: ["Owner", "Technician", "Dispatcher"],
  ...overrides,
});

describe("peopleCatalog", () => {
  it("offers the default roles when a state has none, numbered from 1", () => {
    const catalog = peopleCatalog({});
    expect(catalog.roles).toEqual(DEFAULT_ROLES);
    expect(catalog.roleCatalog.map((entry) => [entry.id, entry.number])).toEqual([
      ["role-1", "ROL-0001"], ["role-2", "ROL-0002"], ["role-3", "ROL-0003"],
      ["role-4", "ROL-0004"], ["role-5", "ROL-0005"], ["role-6", "ROL-0006"],
    ]);
    expect(catalog).toMatchObject({ roleSequence: 6, attendanceStandardMinutes: 480, attendance: [], clients: [], employees: [] });
  });

  it("keeps the entries of offered roles, drops the others and numbers new ones after the sequence", () => {
    const catalog = peopleCatalog(
      state({
        roles: ["Owner", "Painter"],
        roleSequence: 9,
        roleCatalog: [
          { id: "role-2", number: "ROL-0002", name: "Owner" },
          { id: "role-3", number: "ROL-0003", name: "Retired Role" },
        ],
        employees: [{ id: "e", roles: ["Painter", "Welder", ""] }, { id: "f", role: "Owner" }],
      }),
    );
    expect(catalog.roles).toEqual(["Owner", "Painter", "Welder"]);
    expect(catalog.roleCatalog).toEqual([
      { id: "role-2", number: "ROL-0002", name: "Owner" },
      { id: "role-10", number: "ROL-0010", name: "Painter" },
      { id: "role-11", number: "ROL-0011", name: "Welder" },
    ]);
    expect(catalog.roleSequence).toBe(11);
  });

  it("continues after the highest role number when it is above the sequence", () => {
    const catalog = peopleCatalog({ roles: ["A", "B"], roleCatalog: [{ id: "role-12", number: "ROL-0012", name: "A" }] });
    expect(catalog.roleCatalog[1]).toEqual({ id: "role-13", number: "ROL-0013", name: "B" });
  });

  it.each([
    ["after the highest number", [undefined, "CLT-0004", ""], ["CLT-0005", "CLT-0004", "CLT-0006"]],
    ["from one when none is numbered", [undefined, undefined], ["CLT-0001", "CLT-0002"]],
    ["after a number wider than four digits", ["CLT-12345", undefined, undefined], ["CLT-12345", "CLT-12346", "CLT-12347"]],
    ["counting only numbers of the client form", ["OLD-0009", "CLT-7", "CLT-0008x", undefined], ["OLD-0009", "CLT-7", "CLT-0008x", "CLT-0008"]],
  ])("numbers clients without a number one after the other, %s", (_name, numbers, expected) => {
    const catalog = peopleCatalog({ clients: numbers.map((number, i) => ({ id: `c${i}`, ...(number === undefined ? {} : { number }) })) });
    expect(catalog.clients.map((c) => c.number)).toEqual(expected);
  });

  it("keeps the state's attendance settings", () => {
    const given = state({ attendanceStandardMinutes: 420, attendance: [] });
    expect(peopleCatalog(given).attendanceStandardMinutes).toBe(420);
  });
});

describe("checkPeopleCatalog", () => {
  const valid = (): PeopleCatalog => peopleCatalog(state());
  const stored = valid();
  const modified = (change: (catalog: PeopleCatalog) => void): PeopleCatalog => {
    const catalog = structuredClone(valid());
    change(catalog);
    return catalog;
  };

  it("passes a complete catalog, and the catalog of a new business", () => {
    expect(checkPeopleCatalog(valid(), stored)).toEqual(valid());
    const fresh = defaultWorkspaceState({ businessName: "Lanka Cool Air", businessType: "AC", email: "o@x.lk", phone: "", ownerName: "Owner" });
    expect(() => checkPeopleCatalog(peopleCatalog(fresh))).not.toThrow();
  });

  it.each<[string, (catalog: PeopleCatalog) => void, string]>([
    ["clients that are not a list", (c) => { (c as unknown as Record<string, unknown>).clients = {}; }, "Invalid People Records."],
    ["attendance that is missing", (c) => { (c as unknown as Record<string, unknown>).attendance = undefined; }, "Invalid People Records."],
    ["a record without an id", (c) => { c.employees.push({ name: "X" } as unknown as Employee); }, "Invalid People ID."],
    ["two clients with one id", (c) => { c.clients.push({ ...c.clients[0], number: "CLT-0099" }); }, "Invalid People Records."],
    ["a text with a line break", (c) => { c.employees[0].name = "Own\ner"; }, "Name Contains Invalid Characters."],
    ["a built client with a bad NIC", (c) => { c.clients[0].nic = "12345"; }, "Enter A Valid NIC Number."],
    ["an older client with a bad picture", (c) => { c.clients.push({ id: "old", number: "CLT-0050", profilePhoto: "data:image/png;base64,AAAA" }); }, "The Image Content Does Not Match Its File Type."],
    ["a built employee without a postal code", (c) => { c.employees[1].postalCode = ""; }, "Postal Code Is Required."],
    ["a removed client", (c) => { c.clients = []; }, "Existing Profiles Cannot Be Removed."],
    ["a removed employee", (c) => { c.employees = c.employees.slice(1); }, "Existing Profiles Cannot Be Removed."],
    ["two clients with one number", (c) => { c.clients.push({ id: "other", number: c.clients[0].number }); }, "Duplicate Profile IDs."],
    ["two employees with one number", (c) => { c.employees.push({ id: "other", number: "EMP-0001", name: "Twin", role: "Owner" }); }, "Duplicate Profile IDs."],
    ["roles equal ignoring case", (c) => { c.roles = ["Owner", "owner "]; }, "Enter Valid Roles."],
    ["a blank role", (c) => { c.roles = ["Owner", " "]; }, "Enter Valid Roles."],
    ["a role that is not text", (c) => { c.roles = [5 as unknown as string]; }, "Enter Valid Roles."],
    ["a workday of 20 minutes", (c) => { c.attendanceStandardMinutes = 20; }, "Regular Workday Must Be Between 0.5 And 24 Hours."],
    ["a workday of 1441 minutes", (c) => { c.attendanceStandardMinutes = 1441; }, "Regular Workday Must Be Between 0.5 And 24 Hours."],
    ["two entries of one day", (c) => {
      const entry = buildAttendanceEntry({ employeeId: owner.id, date: "2025-03-10", status: "Absent" }, owner);
      c.attendance = [entry, { ...entry, id: "again" }];
    }, "Duplicate Attendance Entry."],
  ])("refuses %s", (_, change, message) => {
    expect(() => checkPeopleCatalog(modified(change), stored)).toThrow(message);
  });

  it("keeps saving attendance past 10,000 entries: thirty people over a year and more", () => {
    const people = Array.from({ length: 30 }, (_, i): Employee => ({ id: `e${i}`, number: `EMP-${String(i + 10).padStart(4, "0")}`, name: `Worker ${i}`, role: "Technician" }));
    const day = (n: number) => new Date(Date.UTC(2025, 0, 1 + n)).toISOString().slice(0, 10);
    const attendance = Array.from({ length: 10_020 }, (_, n) => buildAttendanceEntry({ employeeId: `e${n % 30}`, date: day(Math.floor(n / 30)), status: "Leave" }, people[n % 30]));
    const catalog = modified((c) => {
      c.employees.push(...people);
      c.attendance = attendance;
    });
    expect(() => checkPeopleCatalog(catalog, stored)).not.toThrow();
    expect(() => checkPeopleCatalog(modified((c) => { c.clients = Array.from({ length: 10_001 }, (_, i) => ({ id: `c${i}` })); }), stored)).toThrow("Invalid People Records.");
  }, 30_000);

  it("checks what crosses records again beside records that passed before", () => {
    const catalog = valid();
    checkPeopleCatalog(catalog, stored);
    const twin = { id: "other", number: catalog.clients[0].number };
    expect(() => checkPeopleCatalog({ ...catalog, clients: [...catalog.clients, twin] }, stored)).toThrow("Duplicate Profile IDs.");
    expect(() => checkPeopleCatalog({ ...catalog, clients: catalog.clients.slice(1) }, stored)).toThrow("Existing Profiles Cannot Be Removed.");
  });

  it("allows a workday of 30 minutes and removals when nothing is stored", () => {
    expect(() => checkPeopleCatalog(modified((c) => { c.attendanceStandardMinutes = 30; }), stored)).not.toThrow();
    expect(() => checkPeopleCatalog(modified((c) => { c.clients = []; }))).not.toThrow();
  });
});
