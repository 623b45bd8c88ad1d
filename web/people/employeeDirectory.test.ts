import { describe, expect, it } from "vitest";
import type { Employee } from "../rules/state/storedRecords";
import { addRole, employeeDirectoryRows, employeeMatches, roleHolderCount, toggleFormRole, TWO_ROLES } from "./employeeDirectory";

const kavi: Employee = { id: "k", number: "EMP-0002", name: "Kavi Silva", phone: "+94771234567", secondaryPhone: "+94112345678", roles: ["Technician", "Lead Tech"] };
const owner: Employee = { id: "o", number: "EMP-0001", name: "Nimal Perera", role: "Owner" };

describe("employeeMatches", () => {
  it.each<[string, Employee, string, boolean]>([
    ["part of the name", kavi, "kav", true],
    ["the number", kavi, " emp-0002 ", true],
    ["a phone typed nationally", kavi, "077 123 4567", true],
    ["a phone with the country code", kavi, "+94 77 123 4567", true],
    ["the secondary phone", kavi, "011 234", true],
    ["an unknown number", kavi, "078 000 0000", false],
    ["letters that match nothing", kavi, "zzz", false],
    ["an owner without phone fields, by name", owner, "nimal", true],
    ["an owner without phone fields, by digits", owner, "0771", false],
  ])("%s", (_name, employee, search, matches) => {
    expect(employeeMatches(employee, search)).toBe(matches);
  });

  it("filters by a role held in the list or as the older single role", () => {
    expect(employeeDirectoryRows([owner, kavi], "", "Owner").map((e) => e.id)).toEqual(["o"]);
    expect(employeeDirectoryRows([owner, kavi], "", "Lead Tech").map((e) => e.id)).toEqual(["k"]);
    expect(roleHolderCount([owner, kavi], "Technician")).toBe(1);
  });
});

describe("toggleFormRole", () => {
  it.each<[string, string[], string, string[] | string]>([
    ["adds a first role", [], "Technician", ["Technician"]],
    ["adds a second role", ["Technician"], "Admin", ["Technician", "Admin"]],
    ["removes a held role", ["Technician", "Admin"], "Technician", ["Admin"]],
    ["refuses a third role", ["Technician", "Admin"], "Owner", TWO_ROLES],
  ])("%s", (_name, roles, role, expected) => {
    if (typeof expected === "string") expect(() => toggleFormRole(roles, role)).toThrow(expected);
    else expect(toggleFormRole(roles, role)).toEqual(expected);
  });
});

describe("addRole", () => {
  const roles = ["Technician", "Owner"];
  it.each<[string, string, { name: string; roles: string[]; added: boolean } | string]>([
    ["a new role, trimmed", "  Field Supervisor ", { name: "Field Supervisor", roles: [...roles, "Field Supervisor"], added: true }],
    ["an existing role ignoring case gives its spelling", "technician", { name: "Technician", roles, added: false }],
    ["an empty name", "   ", "Position / Role Is Required."],
    ["a name with a line break", "Lead\nTech", "Position / Role Contains Invalid Characters."],
    ["a name over 180 characters", "x".repeat(181), "Position / Role Must Be 180 Characters Or Fewer."],
  ])("%s", (_name, typed, expected) => {
    if (typeof expected === "string") expect(() => addRole(roles, typed)).toThrow(expected);
    else expect(addRole(roles, typed)).toEqual(expected);
  });
});
