// The employee directory's rows and the role questions of the employee page.
import { employeeRoles } from "../rules/people/employees";
import type { Employee } from "../rules/state/storedRecords";
import { fail } from "../rules/values/failure";
import { textOf } from "../rules/values/json";
import { nationalDigits } from "../rules/values/phones";
import { validateText } from "../rules/values/textValidation";

const PHONE_SEARCH = /^[\d\s+()-]+$/;
export const TWO_ROLES = "Select Up To Two Roles.";
export const MAX_FORM_ROLES = 2;

/**
 * Whether an employee matches the search: its number, name or phones contain
 * the trimmed text ignoring case, or a number typed in any form matches the
 * national digits of a phone. Missing fields count as empty.
 */
export function employeeMatches(employee: Employee, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === "") return true;
  const texts = [employee.number, employee.name, employee.phone, employee.secondaryPhone].map(textOf);
  if (texts.some((text) => text.toLowerCase().includes(needle))) return true;
  const digits = PHONE_SEARCH.test(search) ? nationalDigits(search) : "";
  return digits !== "" && [employee.phone, employee.secondaryPhone].some((phone) => nationalDigits(phone).includes(digits));
}

export function holdsRole(employee: Employee, role: string): boolean {
  return employeeRoles(employee).includes(role);
}

/** The employees the directory lists for a search and a role ("" for all). */
export function employeeDirectoryRows(employees: readonly Employee[], search: string, role: string): Employee[] {
  return employees.filter((employee) => employeeMatches(employee, search) && (role === "" || holdsRole(employee, role)));
}

/** How many employees hold a role. */
export function roleHolderCount(employees: readonly Employee[], role: string): number {
  return employees.filter((employee) => holdsRole(employee, role)).length;
}

/** The form's roles with a role pressed: removed when held, added while fewer than two are; fails beyond two. */
export function toggleFormRole(roles: readonly unknown[], role: string): string[] {
  const held = roles.map(textOf);
  if (held.includes(role)) return held.filter((name) => name !== role);
  if (held.length >= MAX_FORM_ROLES) fail(TWO_ROLES);
  return [...held, role];
}

export interface RoleAddition {
  /** The role as the workspace spells it: the existing spelling when the name is already there. */
  name: string;
  /** The workspace's roles after the addition; unchanged when the role existed. */
  roles: string[];
  added: boolean;
}

/** What a typed role name is refused for; empty when it may name a role. */
export function roleNameRefusal(typed: string): string {
  return validateText(typed, { label: "Position / Role", required: true, maxLength: 180 });
}

/** Adds a typed role name: checked, trimmed, and matched to an existing role ignoring case. */
export function addRole(roles: readonly string[], typed: string): RoleAddition {
  const message = roleNameRefusal(typed);
  if (message) fail(message);
  const name = typed.trim();
  const existing = roles.find((role) => role.toLowerCase() === name.toLowerCase());
  if (existing !== undefined) return { name: existing, roles: [...roles], added: false };
  return { name, roles: [...roles, name], added: true };
}

/** The workspace's roles followed by the employee's roles not yet among them. */
export function rolesWithEmployee(roles: readonly string[], employee: Employee): string[] {
  const extra = employeeRoles(employee).map(textOf).filter((role) => !roles.includes(role));
  return [...roles, ...extra];
}
