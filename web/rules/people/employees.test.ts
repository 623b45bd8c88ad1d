import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { assignedEmployeeIssue, buildEmployee, employeeFormIssues, employeeHasSkillFor, employeeToForm, type EmployeeForm } from "./employees";
import type { Employee, ServiceZone } from "../state/storedRecords";

const validForm = (overrides: EmployeeForm = {}): EmployeeForm => ({
  profilePhoto: "",
  name: "Kavi Silva",
  email: "kavi@lankacool.lk",
  nic: "199512345678",
  gender: "Male",
  phone: "771234567",
  secondaryPhone: "",
  active: true,
  addressLine1: "11A, Main Road",
  addressLine2: "",
  city: "Dehiwala",
  postalCode: "10350",
  roles: ["Technician"],
  skills: ["AC Repair"],
  certification: "",
  certificationExpiry: "",
  hourlyLaborCost: "1500.00",
  ...overrides,
});

const zones: ServiceZone[] = [{ id: "z-south", number: "ZON-0002", name: "Zone B", cities: ["Dehiwala"], active: true }];

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-02-01T06:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

describe("employeeFormIssues", () => {
  it("finds nothing wrong with a complete form", () => {
    expect(employeeFormIssues(validForm())).toEqual([]);
  });

  it.each<[EmployeeForm, string, string, number]>([
    [{ name: "" }, "name", "Employee Name Is Required.", 0],
    [{ email: "" }, "email", "Employee Email Is Required.", 0],
    [{ email: "kavi@lankacool" }, "email", "Enter A Valid Email Address.", 0],
    [{ phone: "77123456" }, "phone", "Enter A Valid Primary Number.", 0],
    [{ secondaryPhone: "abc" }, "secondaryPhone", "Enter A Valid Secondary Number.", 0],
    [{ nic: "" }, "nic", "NIC Number Is Required.", 0],
    [{ nic: "95123456V7" }, "nic", "Enter A Valid NIC Number.", 0],
    [{ gender: "" }, "gender", "Select Gender.", 0],
    [{ addressLine1: " " }, "addressLine1", "Address Line 01 Is Required.", 1],
    [{ city: "" }, "city", "City Is Required.", 1],
    [{ postalCode: "" }, "postalCode", "Postal Code Is Required.", 1],
    [{ postalCode: "1035" }, "postalCode", "Enter A Five-Digit Postal Code.", 1],
    [{ postalCode: "103500" }, "postalCode", "Postal Code Must Be 5 Characters Or Fewer.", 1],
    [{ roles: [] }, "roles", "Select One Or Two Different Roles.", 2],
    [{ roles: ["Technician", "technician "] }, "roles", "Select One Or Two Different Roles.", 2],
    [{ roles: ["Technician", "Dispatcher", "Owner"] }, "roles", "Select One Or Two Different Roles.", 2],
    [{ roles: ["Technician", " "] }, "roles", "Role Is Required.", 2],
    [{ roles: undefined, role: "" }, "roles", "Select One Or Two Different Roles.", 2],
    [{ active: "yes" }, "active", "Choose A Valid Employee Status.", 0],
    [{ skills: "AC Repair" }, "skills", "Keep Up To 50 Skills.", 2],
    [{ skills: Array.from({ length: 51 }, (_, i) => `Skill ${i}`) }, "skills", "Keep Up To 50 Skills.", 2],
    [{ skills: ["AC Repair", ""] }, "skills", "Skill Is Required.", 2],
    [{ certification: "x".repeat(181) }, "certification", "Certification / Qualification Must Be 180 Characters Or Fewer.", 2],
    [{ certification: "HVAC", certificationExpiry: "2025-02-30" }, "certificationExpiry", "Enter A Valid Certification Expiry.", 2],
    [{ certificationExpiry: "2026-01-01" }, "certification", "Enter The Certification / Qualification.", 2],
    [{ hourlyLaborCost: "1500.005" }, "hourlyLaborCost", "Enter A Non-Negative Hourly Labor Cost With Up To Two Decimals.", 2],
    [{ hourlyLaborCost: "-5" }, "hourlyLaborCost", "Enter A Non-Negative Hourly Labor Cost With Up To Two Decimals.", 2],
    [{ hourlyLaborCost: "90000000001" }, "hourlyLaborCost", "Hourly Labor Cost is too large.", 2],
    [{ profilePhoto: {} }, "profilePhoto", "Choose A Valid Profile Picture.", 0],
  ])("%j gives one issue", (overrides, key, message, section) => {
    expect(employeeFormIssues(validForm(overrides))).toEqual([{ key, message, section }]);
  });

  it("accepts what the rules allow", () => {
    for (const overrides of [
      { roles: ["Technician", "Dispatcher"] },
      { roles: undefined, role: "Owner" },
      { skills: [] },
      { hourlyLaborCost: "" },
      { hourlyLaborCost: " 1500.5 " },
      { certification: "HVAC", certificationExpiry: "2026-01-31" },
      { active: false },
      { addressLine1: "11A,\nMain Road", addressLine2: "Near the\nclock tower" },
    ]) {
      expect(employeeFormIssues(validForm(overrides))).toEqual([]);
    }
  });

  it("leaves NIC, gender and address optional under the legacy rules", () => {
    const legacy = validForm({ nic: "", gender: "", addressLine1: "", city: "", postalCode: "" });
    expect(employeeFormIssues(legacy, true)).toEqual([]);
    expect(employeeFormIssues(legacy).map((issue) => issue.key)).toEqual(["nic", "gender", "addressLine1", "city", "postalCode"]);
    expect(employeeFormIssues(validForm({ gender: "Robot", nic: "123" }), true).map((issue) => issue.message)).toEqual([
      "Enter A Valid NIC Number.",
      "Select Gender.",
    ]);
  });
});

describe("employeeToForm", () => {
  it("gives the editor's form of a stored employee", () => {
    const form = employeeToForm({
      id: "e1",
      name: "Kavi",
      phone: "+94771234567",
      homeAddress: "5 Old Road",
      role: "Technician",
      skills: "AC Repair, Wiring ,, CCTV",
      hourlyLaborCostCents: 150050,
    });
    expect(form).toMatchObject({
      phone: "771234567",
      secondaryPhone: "",
      addressLine1: "5 Old Road",
      roles: ["Technician"],
      active: true,
      skills: ["AC Repair", "Wiring", "CCTV"],
      hourlyLaborCost: "1500.50",
      email: "",
    });
    expect(employeeToForm({ id: "e2", hourlyLaborCostCents: null }).hourlyLaborCost).toBe("");
  });
});

describe("buildEmployee", () => {
  const employees: Employee[] = [{ id: "owner", number: "EMP-0001", name: "Owner", role: "Owner" }];

  it("builds a new employee", () => {
    const employee = buildEmployee(
      validForm({ roles: [" Technician ", "Dispatcher"], skills: [" AC Repair", "AC Repair", "Wiring"], nic: "951234567x", phone: "0771234567", active: undefined }),
      null,
      employees,
      { serviceZones: zones },
    );
    expect(employee).toMatchObject({
      number: "EMP-0002",
      profileVersion: 2,
      roles: ["Technician", "Dispatcher"],
      role: "Technician",
      active: true,
      skills: ["AC Repair", "Wiring"],
      nic: "951234567X",
      phone: "+94771234567",
      secondaryPhone: "",
      hourlyLaborCostCents: 150000,
      zoneId: "z-south",
      zoneName: "Zone B",
      updatedAt: "2025-02-01T06:00:00.000Z",
    });
    expect(employee).not.toHaveProperty("hourlyLaborCost");
  });

  it("keeps the stored identity and stores a blank cost as null", () => {
    const stored: Employee = { id: "owner", number: "EMP-0001", name: "Owner", role: "Owner", hourlyLaborCostCents: 100 };
    const employee = buildEmployee(validForm({ hourlyLaborCost: " ", active: false }), stored, employees, {});
    expect(employee).toMatchObject({ id: "owner", number: "EMP-0001", hourlyLaborCostCents: null, active: false, zoneId: "", zoneName: "" });
  });

  it("fails with the first issue and builds what passes its own check", () => {
    expect(() => buildEmployee(validForm({ roles: [], email: "" }), null, [], {})).toThrow("Employee Email Is Required.");
    expect(employeeFormIssues(employeeToForm(buildEmployee(validForm(), null, [], {})))).toEqual([]);
  });
});

describe("assignedEmployeeIssue", () => {
  const state = { employees: [{ id: "a" }, { id: "b", active: false }] as Employee[] };
  it.each<[unknown, boolean, string]>([
    ["", true, "Assign An Employee."],
    [undefined, true, "Assign An Employee."],
    ["", false, ""],
    ["a", true, ""],
    ["b", false, "Choose An Active Employee."],
    ["zzz", false, "Choose An Active Employee."],
  ])("%j (required: %s) gives %j", (id, required, message) => {
    expect(assignedEmployeeIssue(state, id, required)).toBe(message);
  });
});

describe("employeeHasSkillFor", () => {
  const skilled: Employee = { id: "e1", skills: ["AC Repair"], roles: ["Technician"] };
  const technician: Employee = { id: "e2", skills: [], roles: ["Technician"] };
  const dispatcher: Employee = { id: "e3", roles: ["Dispatcher"] };
  const plumber: Employee = { id: "e4", roles: ["Plumbing Lead"] };
  const older: Employee = { id: "e5", skills: "", specializations: "CCTV, Alarms", role: "Dispatcher" };

  it.each<[Employee | null, string | undefined, boolean]>([
    [skilled, "AC Repair", true],
    [skilled, "Split AC Installation", true],
    [skilled, "CCTV Installation", false],
    [skilled, "Repair-Service", true],
    [skilled, "Full Service and Installation", false],
    [technician, "CCTV Installation", true],
    [technician, "Anything at all", true],
    [dispatcher, "CCTV Installation", false],
    [dispatcher, "Dispatcher Training", true],
    [plumber, "Plumbing Repair", true],
    [older, "CCTV Installation", true],
    [older, "AC Repair", false],
    [technician, "", false],
    [technician, undefined, false],
    [null, "AC Repair", false],
  ])("%j fits %j: %s", (employee, name, fits) => {
    expect(employeeHasSkillFor(employee, name === undefined ? {} : { name })).toBe(fits);
  });

  it("compares words after Unicode normalisation", () => {
    expect(employeeHasSkillFor({ id: "e", skills: ["ＡＣ repair"] }, { name: "ac tune-up" })).toBe(true);
  });
});
