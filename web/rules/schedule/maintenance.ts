// Maintenance plans: a service repeated for a client every so many days. Each
// due date can produce one work order, after which the plan moves on.
import { isIsoDate, localDateText, timestampOf } from "../values/dates";
import { employeeHasSkillFor } from "../people/employees";
import type { Employee, Equipment } from "../state/storedRecords";
import { attachEquipment } from "../catalogs/equipment";
import { fail } from "../values/failure";
import { isBlank, isRecord, replacedAt, textOf, type JsonRecord } from "../values/json";
import { newRecordId, nextRecordNumber, type RecordId, type RecordNumber, storedOrNextNumber } from "../state/recordNumbers";
import { serviceVisitFields, workServiceFields, type Service } from "../catalogs/services";
import { oddNumberRefusal, readStored, storedNumberText } from "../values/storedNumbers";
import { validateText } from "../values/textValidation";
import type { MadeOrder } from "../orders/orderConversion";
import type { WorkspaceState } from "../state/workspaceState";
import { DEFAULT_VISIT_MINUTES, unscheduledVisitFields } from "../orders/workOrders";

export const MIN_PLAN_INTERVAL_DAYS = 1;
export const MAX_PLAN_INTERVAL_DAYS = 3650;
export const MAIN_ADDRESS_SITE_NAME = "Main Address";
const PLAN_PREFIX = "MNT";
const PLAN_NUMBER_PATTERN = /^MNT-(\d+)$/;

export interface MaintenancePlan extends JsonRecord {
  id: RecordId;
  number: RecordNumber;
  name: string;
  clientId: RecordId;
  siteId: RecordId;
  assetId: string;
  serviceId: RecordId;
  employeeId: string;
  equipmentIds: string[];
  interval: number;
  nextDue: string;
  active: boolean;
  notes: string;
  updatedAt: string;
}

interface PlanAddress {
  addressLine1: string;
  addressLine2: string;
  city: string;
}

/** The plans with a number on each: unnumbered plans get the next MNT numbers in list order. */
export function numberMaintenancePlans<T extends JsonRecord>(plans: readonly T[]): T[] {
  let highest = plans.reduce((max, plan) => {
    const match = typeof plan.number === "string" ? PLAN_NUMBER_PATTERN.exec(plan.number) : null;
    return match ? Math.max(max, Number(match[1])) : max;
  }, 0);
  return plans.map((plan) => {
    if (!isBlank(plan.number)) return plan;
    highest += 1;
    return { ...plan, number: `${PLAN_PREFIX}-${String(highest).padStart(4, "0")}` };
  });
}

function checkedText(field: string, value: unknown, label: string, maxLength: number, required: boolean, multiline = false): string {
  const message = validateText(value, { label, maxLength, required, multiline });
  if (message) fail(message, [field]);
  return textOf(value).trim();
}

function intervalOf(value: unknown): number {
  const text = typeof value === "number" ? String(value) : textOf(value);
  const days = /^\d+$/.test(text) ? Number(text) : NaN;
  if (!(days >= MIN_PLAN_INTERVAL_DAYS && days <= MAX_PLAN_INTERVAL_DAYS)) fail("Repeat Interval Must Be 1–3650 Days.", ["interval"]);
  return days;
}

// The address a plan's visits go to: the client's service address when it has a first line, else the main one.
function planAddress(client: JsonRecord): PlanAddress {
  const service = isRecord(client.serviceAddress) ? client.serviceAddress : {};
  const source = isBlank(service.addressLine1) ? client : service;
  return { addressLine1: textOf(source.addressLine1).trim(), addressLine2: textOf(source.addressLine2).trim(), city: textOf(source.city).trim() };
}

function joinedAddress(address: PlanAddress): string {
  return [address.addressLine1, address.addressLine2, address.city].filter((part) => part !== "").join(", ");
}

function siteAtAddress(state: WorkspaceState, clientId: string, address: PlanAddress): JsonRecord | undefined {
  if (address.addressLine1 === "") return undefined;
  const joined = joinedAddress(address);
  return state.sites.find((site) =>
    site.clientId === clientId &&
    ((textOf(site.addressLine1).trim() === address.addressLine1 && textOf(site.city).trim() === address.city) || site.address === joined));
}

function planEquipment(state: WorkspaceState, ids: unknown, stored: JsonRecord | null | undefined): string[] {
  const list = ids ?? [];
  const before: unknown[] = Array.isArray(stored?.equipmentIds) ? stored.equipmentIds : [];
  const usable = (id: unknown) => before.includes(id) || (state.equipment as Equipment[]).some((item) => item.id === id && item.status === "Active");
  if (!Array.isArray(list) || new Set(list).size !== list.length || !list.every(usable)) fail("Choose Valid Active Equipment.", ["equipmentIds"]);
  return [...list];
}

/** The plan to store from a form over the stored plan; it may add the client's site to the state. */
export function buildMaintenancePlan(state: WorkspaceState, form: JsonRecord, stored?: JsonRecord | null, now: string = timestampOf()): MaintenancePlan {
  const name = checkedText("name", form.name, "Plan Name", 180, true);
  const notes = checkedText("notes", form.notes, "Notes", 10_000, false, true);
  const client = state.clients.find((candidate) => candidate.id === form.clientId);
  if (isBlank(form.clientId) || !client) fail("Choose A Client.", ["clientId"]);
  const service = (state.services as Service[]).find((candidate) => candidate.id === form.serviceId);
  if (isBlank(form.serviceId) || !service || (service.active === false && service.id !== stored?.serviceId)) fail("Choose An Active Service.", ["serviceId"]);
  const interval = intervalOf(form.interval);
  if (!isIsoDate(form.nextDue)) fail("Choose A Valid Next Due Date.", ["nextDue"]);
  if (form.active !== undefined && typeof form.active !== "boolean") fail("Choose A Valid Plan Status.", ["active"]);
  const chosenSite = isBlank(form.siteId) ? undefined : state.sites.find((site) => site.id === form.siteId && site.clientId === client.id);
  if (!isBlank(form.siteId) && !chosenSite) fail("Choose A Site Belonging To This Client.", ["siteId"]);
  const address = planAddress(client);
  const site = chosenSite ?? siteAtAddress(state, client.id, address);
  if (!site && address.addressLine1 === "") fail("Add A Client Service Address Or Choose An Existing Site.", ["siteId"]);
  const equipmentIds = planEquipment(state, form.equipmentIds, stored);
  const employeeId = textOf(form.employeeId);
  if (employeeId !== "") {
    const employee = (state.employees as Employee[]).find((candidate) => candidate.id === employeeId);
    if (!employee || employee.active === false || !employeeHasSkillFor(employee, service)) fail("Choose An Active Employee In This Service Category.", ["employeeId"]);
  }
  const siteId = site ? textOf(site.id) : addMainAddressSite(state, client.id, address);
  return {
    ...stored,
    id: textOf(stored?.id) || newRecordId(),
    number: storedOrNextNumber(stored, state.maintenance as JsonRecord[], PLAN_PREFIX),
    name,
    clientId: client.id,
    siteId,
    assetId: stored && stored.siteId === siteId ? textOf(stored.assetId) : "",
    serviceId: service.id,
    employeeId,
    equipmentIds,
    interval,
    nextDue: form.nextDue,
    active: form.active !== false,
    notes,
    updatedAt: now,
  };
}

function addMainAddressSite(state: WorkspaceState, clientId: string, address: PlanAddress): string {
  const site = { id: newRecordId(), clientId, name: MAIN_ADDRESS_SITE_NAME, address: joinedAddress(address), ...address };
  state.sites = [...state.sites, site];
  return site.id;
}

/** The editor's form of a saved plan: its interval as a text, empty for one that is no interval, and an equipment list, empty when it has none. */
export function planForm(plan: JsonRecord): JsonRecord {
  return { ...plan, interval: storedNumberText("interval", plan.interval), equipmentIds: Array.isArray(plan.equipmentIds) ? [...plan.equipmentIds] : [] };
}

/** Saves a plan (the save action on maintenance); every plan is numbered first. Gives the saved plan. */
export function saveMaintenancePlan(state: WorkspaceState, data: JsonRecord, now: string): MaintenancePlan {
  state.maintenance = numberMaintenancePlans(state.maintenance);
  const index = isBlank(data.id) ? -1 : state.maintenance.findIndex((plan) => plan.id === data.id);
  if (!isBlank(data.id) && index < 0) fail("Maintenance Plan Not Found.");
  const stored = index < 0 ? null : state.maintenance[index];
  const plan = buildMaintenancePlan(state, { ...stored, ...data }, stored, now);
  state.maintenance = index < 0 ? [...state.maintenance, plan] : replacedAt(state.maintenance, index, plan);
  return plan;
}

/** A date moved on by a number of days on the local calendar. */
export function addLocalDays(date: string, days: number): string {
  const [year, month, day] = date.split("-").map(Number);
  return localDateText(new Date(year, month - 1, day + days));
}

/** The days between a plan's visits as stored; fails naming the plan and where to correct it when they are no interval. */
export function planIntervalDays(plan: JsonRecord): number {
  return readStored("interval", plan.interval) ?? fail(oddNumberRefusal("Repeat Interval", textOf(plan.name), "interval", "The Maintenance Plan"));
}

/** The work order of a plan's due date (the payload's occurrence, else the plan's next due date). */
export function generateMaintenanceVisit(state: WorkspaceState, payload: JsonRecord, now: string, owner: string): MadeOrder {
  const index = state.maintenance.findIndex((plan) => plan.id === payload.id);
  if (isBlank(payload.id) || index < 0) fail("Maintenance plan not found");
  const plan: JsonRecord = state.maintenance[index];
  if (plan.active === false) fail("Activate This Maintenance Plan Before Generating A Visit.");
  const intervalDays = planIntervalDays(plan);
  const due = isBlank(payload.occurrence) ? textOf(plan.nextDue) : textOf(payload.occurrence);
  const occurrence = `${textOf(plan.id)}:${due}`;
  const existing = state.orders.find((order) => order.occurrence === occurrence);
  if (existing) return { order: existing, made: false };
  if (due !== plan.nextDue) fail("This maintenance occurrence is no longer current");
  const equipment = state.equipment as Equipment[];
  const planEquipmentIds: unknown[] = Array.isArray(plan.equipmentIds) ? plan.equipmentIds : [];
  if (planEquipmentIds.some((id) => equipment.find((item) => item.id === id)?.status !== "Active")) {
    fail("Update The Plan To Use Active Equipment.");
  }
  const service = (state.services as Service[]).find((candidate) => candidate.id === plan.serviceId);
  if (service && service.active === false) fail("Choose An Active Service For This Plan.");
  const order: JsonRecord = {
    ...plan,
    id: newRecordId(),
    number: nextRecordNumber(state.orders as JsonRecord[], "WO", "afterHyphen"),
    occurrence,
    ...serviceVisitFields(service, DEFAULT_VISIT_MINUTES),
    serviceName: textOf(service?.name) || "Preventive maintenance",
    ...unscheduledVisitFields(now, owner),
  };
  if (service) Object.assign(order, workServiceFields(service));
  order.equipmentIds = [...planEquipmentIds];
  order.equipmentSnapshot = [];
  attachEquipment(state, order, null);
  state.orders = [...state.orders, order as (typeof state.orders)[number]];
  const advanced = { ...plan, nextDue: addLocalDays(due, intervalDays) };
  state.maintenance = replacedAt(state.maintenance, index, advanced as unknown as (typeof state.maintenance)[number]);
  return { order, made: true };
}
