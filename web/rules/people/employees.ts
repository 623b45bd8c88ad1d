// Employees with their roles, skills, certification and hourly labour cost,
// and the two questions that scheduling asks of an employee.
import { parseFixed, parseOptionalFixed, storedFixedText } from "../values/amounts";
import { nicIssue, profilePhotoIssue, storedNic, zoneFieldsOf, GENDERS } from "./clients";
import { isIsoDate, timestampOf } from "../values/dates";
import { failureMessage } from "../values/failure";
import { IssueList, failOnFirstIssue, type FieldIssue } from "../values/fieldIssues";
import { isBlank, textOf, type JsonRecord } from "../values/json";
import { nationalDigits, phoneFieldIssue, storedPhone } from "../values/phones";
import { newRecordId, storedOrNextNumber } from "../state/recordNumbers";
import type { ServiceZone, Employee } from "../state/storedRecords";

export const EMPLOYEE_PROFILE_VERSION = 2;
export const LEGACY_EMPLOYEE_PROFILE_VERSION = 1;
export const MAX_EMPLOYEE_SKILLS = 50;
const HOURLY_COST_PATTERN = /^\d+(?:\.\d{1,2})?$/;
const SERVICE_NAME_FILLER_WORDS = new Set(["service", "full", "installation", "labour", "labor", "and"]);
const GENERAL_TECHNICIAN_ROLE_WORDS = new Set(["technician", "tech", "engineer"]);

/** What the employee editor works on: phones as national digits, skills as a list, the cost as text. */
export type EmployeeForm = JsonRecord;

const FORM_TEXT_KEYS = [
  "name", "email", "nic", "gender", "addressLine2", "city", "postalCode", "certification", "certificationExpiry",
  "emergencyName", "emergencyPhone", "emergencyRelationship", "profilePhoto",
] as const;

/** The roles of an employee: its `roles` list, or its single older `role`. */
export function employeeRoles(employee: { roles?: unknown; role?: unknown }): unknown[] {
  if (Array.isArray(employee.roles)) return employee.roles;
  return isBlank(employee.role) ? [] : [employee.role];
}

function skillList(skills: unknown): unknown[] {
  if (Array.isArray(skills)) return skills;
  if (typeof skills === "string") return skills.split(",").map((skill) => skill.trim()).filter(Boolean);
  return [];
}

/** The editable form of an employee. */
export function employeeToForm(employee: Partial<Employee>): EmployeeForm {
  const form: JsonRecord = { ...employee };
  for (const key of FORM_TEXT_KEYS) form[key] = textOf(employee[key]);
  form.addressLine1 = textOf(employee.addressLine1) || textOf(employee.homeAddress);
  form.phone = nationalDigits(employee.phone);
  form.secondaryPhone = nationalDigits(employee.secondaryPhone);
  form.roles = employeeRoles(employee);
  form.active = employee.active ?? true;
  form.skills = skillList(employee.skills);
  // A stored cost that is not an amount shows empty, as no cost does.
  form.hourlyLaborCost = storedFixedText(employee.hourlyLaborCostCents, 2);
  return form;
}

function roleIssues(list: IssueList, form: EmployeeForm): void {
  const roles = employeeRoles(form);
  const names = new Set(roles.map((role, i) => (typeof role === "string" ? role.trim().toLowerCase() : `#${i}`)));
  if (roles.length < 1 || roles.length > 2 || names.size !== roles.length) {
    list.add("roles", "Select One Or Two Different Roles.", 2);
    return;
  }
  for (const role of roles) list.text("roles", role, 2, { label: "Role", required: true });
}

function skillIssues(list: IssueList, skills: unknown): void {
  if (!Array.isArray(skills) || skills.length > MAX_EMPLOYEE_SKILLS) {
    list.add("skills", "Keep Up To 50 Skills.", 2);
    return;
  }
  for (const skill of skills) list.text("skills", skill, 2, { label: "Skill", required: true });
}

function hourlyCostIssue(value: unknown): string {
  if (isBlank(value)) return "";
  const text = String(value).trim();
  if (!HOURLY_COST_PATTERN.test(text)) return "Enter A Non-Negative Hourly Labor Cost With Up To Two Decimals.";
  try {
    parseFixed(text, 2, "Hourly Labor Cost");
    return "";
  } catch (error) {
    return failureMessage(error);
  }
}

/** Every issue of an employee form; the legacy rules leave NIC, gender and address optional. */
export function employeeFormIssues(form: EmployeeForm, legacy = false): FieldIssue[] {
  const list = new IssueList();
  list.text("name", form.name, 0, { label: "Employee Name", required: true });
  list.text("email", form.email, 0, { label: "Employee Email", required: true, kind: "email", maxLength: 254 });
  list.add("phone", phoneFieldIssue(form.phone, "Primary Number", true), 0);
  list.add("secondaryPhone", phoneFieldIssue(form.secondaryPhone, "Secondary Number", false), 0);
  nicIssue(list, form.nic, 0, !legacy);
  if (!(legacy && isBlank(form.gender)) && !(GENDERS as readonly unknown[]).includes(form.gender)) {
    list.add("gender", "Select Gender.", 0);
  }
  list.text("addressLine1", form.addressLine1, 1, { label: "Address Line 01", required: !legacy, maxLength: 500, multiline: true });
  list.text("addressLine2", form.addressLine2, 1, { label: "Address Line 02", maxLength: 500, multiline: true });
  list.text("city", form.city, 1, { label: "City", required: !legacy, kind: "city", maxLength: 80 });
  list.text("postalCode", form.postalCode, 1, { label: "Postal Code", required: !legacy, kind: "postal", maxLength: 5 });
  roleIssues(list, form);
  if (form.active !== undefined && typeof form.active !== "boolean") list.add("active", "Choose A Valid Employee Status.", 0);
  skillIssues(list, form.skills);
  list.text("certification", form.certification, 2, { label: "Certification / Qualification" });
  if (!isBlank(form.certificationExpiry)) {
    if (!isIsoDate(form.certificationExpiry)) list.add("certificationExpiry", "Enter A Valid Certification Expiry.", 2);
    if (isBlank(form.certification)) list.add("certification", "Enter The Certification / Qualification.", 2);
  }
  list.add("hourlyLaborCost", hourlyCostIssue(form.hourlyLaborCost), 2);
  profilePhotoIssue(list, form.profilePhoto);
  return list.issues;
}

function trimmed(value: unknown): string {
  return textOf(value).trim();
}

function uniqueTrimmed(values: readonly unknown[]): string[] {
  return [...new Set(values.map(trimmed))];
}

/** The stored employee of a checked form; fails with the first issue. */
export function buildEmployee(
  form: EmployeeForm,
  stored: Employee | null | undefined,
  employees: readonly Employee[],
  state: { serviceZones?: readonly ServiceZone[] },
): Employee {
  failOnFirstIssue(employeeFormIssues(form));
  const roles = employeeRoles(form).map(trimmed);
  const city = trimmed(form.city);
  const employee: Employee = {
    ...stored,
    ...form,
    id: stored?.id ?? newRecordId(),
    number: storedOrNextNumber(stored, employees, "EMP"),
    profileVersion: EMPLOYEE_PROFILE_VERSION,
    roles,
    role: roles[0],
    active: form.active !== false,
    name: trimmed(form.name),
    email: trimmed(form.email),
    addressLine1: trimmed(form.addressLine1),
    addressLine2: trimmed(form.addressLine2),
    city,
    postalCode: trimmed(form.postalCode),
    phone: storedPhone(form.phone),
    secondaryPhone: storedPhone(form.secondaryPhone),
    nic: storedNic(form.nic),
    skills: uniqueTrimmed(form.skills as unknown[]),
    hourlyLaborCostCents: parseOptionalFixed(form.hourlyLaborCost, 2, "Hourly Labor Cost"),
    updatedAt: timestampOf(),
    ...zoneFieldsOf(state.serviceZones, city),
  };
  delete employee.hourlyLaborCost;
  return employee;
}

/** "Assign An Employee." or "Choose An Active Employee." when the choice does not hold, else the empty text. */
export function assignedEmployeeIssue(state: { employees?: readonly Employee[] }, employeeId: unknown, required: boolean): string {
  if (isBlank(employeeId)) return required ? "Assign An Employee." : "";
  const employee = (state.employees ?? []).find((candidate) => candidate.id === employeeId);
  return employee && employee.active !== false ? "" : "Choose An Active Employee.";
}

// The words of a text: NFKC, lower-cased, split at every run of characters
// that are neither letters nor digits.
function wordsOf(text: string): string[] {
  return text.normalize("NFKC").toLowerCase().replace(/[^\p{L}\p{N}]+/gu, " ").split(" ").filter(Boolean);
}

function skillText(employee: Employee): string {
  const skills = Array.isArray(employee.skills) ? employee.skills.map(textOf).join(" ") : textOf(employee.skills);
  return skills.trim() ? skills : textOf(employee.specializations);
}

/** Whether an employee fits a service: by skills when the employee has any, else by role. */
export function employeeHasSkillFor(employee: Employee | null | undefined, service: { name?: unknown } | null | undefined): boolean {
  if (!employee || !service || isBlank(service.name)) return false;
  const serviceWords = wordsOf(textOf(service.name)).filter((word) => !SERVICE_NAME_FILLER_WORDS.has(word));
  const skillWords = new Set(wordsOf(skillText(employee)));
  if (skillWords.size > 0) return serviceWords.some((word) => skillWords.has(word));
  const roleWords = new Set(wordsOf(employeeRoles(employee).map(textOf).join(" ")));
  return serviceWords.some((word) => roleWords.has(word)) || [...roleWords].some((word) => GENERAL_TECHNICIAN_ROLE_WORDS.has(word));
}
