// The people catalog: clients, employees, roles and attendance, saved whole by
// the people screens outside the workflow reducer.
import { isOddAmount, recordLabel } from "../values/amounts";
import { DEFAULT_STANDARD_MINUTES, checkAttendanceList } from "./attendance";
import type { AttendanceEntry, Client, Employee, RoleCatalogEntry } from "../state/storedRecords";
import { clientFormIssues, clientToForm } from "./clients";
import { EMPLOYEE_PROFILE_VERSION, LEGACY_EMPLOYEE_PROFILE_VERSION, employeeFormIssues, employeeRoles, employeeToForm } from "./employees";
import { fail } from "../values/failure";
import { failOnFirstIssue } from "../values/fieldIssues";
import { checkImageDataUrl } from "../values/imageDataUrl";
import { isBlank, isRecord, type JsonRecord } from "../values/json";
import { nextRecordNumbers } from "../state/recordNumbers";
import { judgeAgainst, type StoredJudge } from "../values/storedJudge";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";
import { checkRecordTexts, validateText } from "../values/textValidation";

export const DEFAULT_ROLES = ["Technician", "Lead Tech", "Dispatcher", "Admin", "Owner", "AC Technician"];
/** Clients and employees each; attendance grows with every working day and has no count limit of its own. */
export const MAX_PEOPLE_RECORDS = 10_000;
const ROLE_NUMBER_PATTERN = /^ROL-(\d+)$/;

export interface PeopleCatalog {
  clients: Client[];
  employees: Employee[];
  attendance: AttendanceEntry[];
  roles: string[];
  roleCatalog: RoleCatalogEntry[];
  roleSequence: number;
  attendanceStandardMinutes: number;
}

export interface PeopleState extends JsonRecord {
  clients?: Client[];
  employees?: Employee[];
  attendance?: AttendanceEntry[];
  roles?: unknown;
  roleCatalog?: unknown;
  roleSequence?: unknown;
  attendanceStandardMinutes?: unknown;
}

function numberedClients(clients: readonly Client[]): Client[] {
  const numbers = nextRecordNumbers(clients, "CLT", clients.filter((client) => !client.number).length);
  let given = 0;
  return clients.map((client) => (client.number ? client : { ...client, number: numbers[given++] }));
}

function offeredRoles(state: PeopleState): string[] {
  const base: unknown[] = Array.isArray(state.roles) ? state.roles : DEFAULT_ROLES;
  const fromEmployees = (state.employees ?? []).flatMap((employee) => employeeRoles(employee));
  const names = [...base, ...fromEmployees].filter((role): role is string => typeof role === "string" && !isBlank(role));
  return [...new Set(names)];
}

function roleEntries(value: unknown): RoleCatalogEntry[] {
  return Array.isArray(value) ? value.filter(isRecord).map((entry) => entry as unknown as RoleCatalogEntry) : [];
}

function roleCatalogOf(roles: readonly string[], state: PeopleState): { roleCatalog: RoleCatalogEntry[]; roleSequence: number } {
  const existing = roleEntries(state.roleCatalog);
  const highestNumber = existing.reduce((max, entry) => {
    const match = typeof entry.number === "string" ? ROLE_NUMBER_PATTERN.exec(entry.number) : null;
    return match ? Math.max(max, Number(match[1])) : max;
  }, 0);
  let sequence = Math.max(readStored("revision", state.roleSequence) ?? 0, highestNumber);
  const roleCatalog = roles.map((name) => {
    const entry = existing.find((candidate) => candidate.name === name);
    if (entry) return entry;
    sequence += 1;
    return { id: `role-${sequence}`, number: `ROL-${String(sequence).padStart(4, "0")}`, name };
  });
  return { roleCatalog, roleSequence: sequence };
}

/** The people catalog of a state, with client numbers, roles and defaults completed. */
export function peopleCatalog(state: PeopleState): PeopleCatalog {
  const roles = offeredRoles(state);
  return {
    clients: numberedClients(state.clients ?? []),
    employees: [...(state.employees ?? [])],
    attendance: Array.isArray(state.attendance) ? [...state.attendance] : [],
    roles,
    ...roleCatalogOf(roles, state),
    attendanceStandardMinutes: (state.attendanceStandardMinutes as number | undefined) ?? DEFAULT_STANDARD_MINUTES,
  };
}

// Attendance is held to one entry per employee and day, and the whole catalog
// to the saver's size limit; a count limit would end every save after a year
// of a few dozen people clocking in.
function checkRecordList(list: string, value: unknown, judge: StoredJudge, limit = MAX_PEOPLE_RECORDS): JsonRecord[] {
  if (!Array.isArray(value) || value.length > limit) fail("Invalid People Records.");
  if (!value.every(isRecord)) fail("Invalid People ID.");
  for (const record of value) judge.field(list, record, "id", () => typeof record.id !== "string" && fail("Invalid People ID."));
  judge.unique(list, value, "id", { unset: (id) => typeof id !== "string" }, "Invalid People Records.");
  return value;
}

/** A client's photo, and its profile when the client was saved through the profile editor. */
export function checkClientProfile(client: Client): void {
  checkImageDataUrl(client.profilePhoto);
  if (client.profileVersion === 1 || client.profileVersion === 2) failOnFirstIssue(clientFormIssues(clientToForm(client)));
}

// The editor's form shows a stored cost that is not an amount empty, so the
// cost is held to the amount rules here.
function checkEmployeeProfile(employee: Employee): void {
  checkImageDataUrl(employee.profilePhoto);
  const version = employee.profileVersion;
  if (version === LEGACY_EMPLOYEE_PROFILE_VERSION || version === EMPLOYEE_PROFILE_VERSION) {
    const cost = employee.hourlyLaborCostCents;
    if (isOddAmount(cost)) fail(oddNumberRefusal("Hourly Labor Cost", recordLabel(employee), "amount", "The Employee"));
    failOnFirstIssue(employeeFormIssues(employeeToForm(employee), version === LEGACY_EMPLOYEE_PROFILE_VERSION));
  }
}

// Records are replaced, never changed in place, and these checks read the
// record alone: one that passed a check passes it again, so a save of a large
// catalog checks only the records it changed.
const textsPassed = new WeakSet<object>();
const clientProfilesPassed = new WeakSet<object>();
const employeeProfilesPassed = new WeakSet<object>();

function checkOnce<T extends object>(record: T, passed: WeakSet<object>, check: (record: T) => void): void {
  if (passed.has(record)) return;
  check(record);
  passed.add(record);
}

const unnumbered = (number: unknown) => number === undefined || number === null || number === "";

function rolesAreValid(roles: unknown): boolean {
  if (!Array.isArray(roles)) return false;
  const names = roles.map((role) => (typeof role === "string" ? role.trim().toLowerCase() : role));
  if (new Set(names).size !== roles.length) return false;
  return roles.every((role) => typeof role === "string" && validateText(role, { label: "Role", required: true }) === "");
}

/**
 * Checks a people catalog before it is saved and gives it back; nothing stored
 * may be removed. The rules of a record or of the regular workday left as
 * stored do not refuse it (see storedJudge).
 */
export function checkPeopleCatalog(
  catalog: PeopleCatalog,
  stored?: Partial<PeopleCatalog> | null,
  judge: StoredJudge = judgeAgainst(stored),
): PeopleCatalog {
  const clients = checkRecordList("clients", catalog.clients, judge) as Client[];
  const employees = checkRecordList("employees", catalog.employees, judge) as Employee[];
  const attendance = checkRecordList("attendance", catalog.attendance, judge, Infinity) as AttendanceEntry[];
  for (const record of attendance) judge.record("attendance", record, () => checkOnce(record, textsPassed, checkRecordTexts));
  for (const client of clients) {
    judge.record("clients", client, () => {
      checkOnce(client, textsPassed, checkRecordTexts);
      checkOnce(client, clientProfilesPassed, checkClientProfile);
    });
  }
  for (const employee of employees) {
    judge.record("employees", employee, () => {
      checkOnce(employee, textsPassed, checkRecordTexts);
      checkOnce(employee, employeeProfilesPassed, checkEmployeeProfile);
    });
  }
  const kept = (records: readonly JsonRecord[], before: readonly JsonRecord[] | undefined) => {
    const ids = new Set(records.map((record) => record.id));
    return (before ?? []).every((record) => ids.has(record.id));
  };
  if (!kept(clients, stored?.clients) || !kept(employees, stored?.employees)) fail("Existing Profiles Cannot Be Removed.");
  judge.unique("clients", clients, "number", { unset: unnumbered }, "Duplicate Profile IDs.");
  judge.unique("employees", employees, "number", { unset: unnumbered }, "Duplicate Profile IDs.");
  judge.members([], ["roles"], catalog, () => !rolesAreValid(catalog.roles) && fail("Enter Valid Roles."));
  judge.members([], ["attendanceStandardMinutes"], catalog, () => {
    const minutes = catalog.attendanceStandardMinutes;
    if (minutes !== undefined && readStored("workdayMinutes", minutes) === null) {
      fail("Regular Workday Must Be Between 0.5 And 24 Hours.");
    }
  });
  checkAttendanceList(attendance, employees, judge);
  return catalog;
}

/** The whole catalog a save of `changes` stores: the state's catalog with the changes put over it, completed, and checked against the catalog stored. */
export function peopleCatalogToSave(state: PeopleState, changes: Partial<PeopleCatalog>): PeopleCatalog {
  return checkPeopleCatalog(peopleCatalog({ ...state, ...changes }), peopleCatalog(state));
}
