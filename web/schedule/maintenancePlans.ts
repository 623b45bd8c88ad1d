// The maintenance directory's rows, filters, due states and details, and the
// plan editor's form, choices and sections: plain functions over the state.
import { recordShown, STATUS_FIELD, type EditorFields } from "../rules/editing/editorFields";
import type { Refusal } from "../rules/values/failure";
import { employeeHasSkillFor } from "../rules/people/employees";
import type { Employee } from "../rules/state/storedRecords";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { numberMaintenancePlans } from "../rules/schedule/maintenance";
import { storedNumberText } from "../rules/values/storedNumbers";
import type { WorkspaceState } from "../rules/state/workspaceState";

export const DUE_STATES = ["Upcoming", "Due Today", "Overdue", "Inactive"] as const;
export type DueState = (typeof DUE_STATES)[number];

export const PLAN_SECTIONS = ["Client & Service", "Resources", "Schedule"] as const;
export type PlanSection = (typeof PLAN_SECTIONS)[number];

const NEW_PLAN_INTERVAL = "30";

export interface PlanFilters {
  query: string;
  status: string;
}

export interface PlanOption {
  value: string;
  label: string;
}

type StateRecords = Pick<WorkspaceState, "clients" | "services" | "sites" | "employees" | "equipment">;

const nameIn = (records: readonly JsonRecord[], id: unknown): string => textOf(records.find((record) => record.id === id)?.name);
const numbered = (record: JsonRecord): string => `${textOf(record.number)} · ${textOf(record.name)}`;

/** The due-state filter a page opened from the overview starts with: "overdue" shows the overdue plans. */
export function initialPlanStatus(initialFilter: string): string {
  return initialFilter === "overdue" ? "Overdue" : "";
}

/** Inactive, else Overdue before today, Due Today on it, else Upcoming; today is a YYYY-MM-DD text. */
export function dueState(plan: JsonRecord, today: string): DueState {
  if (plan.active === false) return "Inactive";
  const due = textOf(plan.nextDue);
  if (due < today) return "Overdue";
  return due === today ? "Due Today" : "Upcoming";
}

/** The plans as the directory lists them: numbered, in stored order, filtered by due state and search text. */
export function planRows(state: StateRecords & { maintenance: readonly JsonRecord[] }, filters: PlanFilters, today: string): JsonRecord[] {
  const query = filters.query.trim().toLowerCase();
  return numberMaintenancePlans(state.maintenance).filter((plan) => {
    if (filters.status !== "" && dueState(plan, today) !== filters.status) return false;
    if (query === "") return true;
    const text = [plan.number, plan.name, nameIn(state.clients, plan.clientId), nameIn(state.services, plan.serviceId)].map(textOf).join(" ");
    return text.toLowerCase().includes(query);
  });
}

/** The form of a new plan, due today. */
export function newPlanForm(today: string): JsonRecord {
  return { name: "", clientId: "", siteId: "", serviceId: "", employeeId: "", equipmentIds: [], interval: NEW_PLAN_INTERVAL, nextDue: today, active: true, notes: "" };
}


/** The form after one field changed: another client clears the site, another service the employee. */
export function changePlanField(form: JsonRecord, key: string, value: unknown): JsonRecord {
  const next = { ...form, [key]: value };
  if (key === "clientId" && value !== form.clientId) next.siteId = "";
  if (key === "serviceId" && value !== form.serviceId) next.employeeId = "";
  return next;
}

/** The editor's section and control of each field of a plan the plan rules refuse. */
export const PLAN_FIELDS: Readonly<Record<string, { section: PlanSection; id: string }>> = {
  name: { section: "Client & Service", id: "plan-name" },
  clientId: { section: "Client & Service", id: "plan-client" },
  serviceId: { section: "Client & Service", id: "plan-service" },
  siteId: { section: "Client & Service", id: "plan-site" },
  employeeId: { section: "Resources", id: "plan-employee" },
  equipmentIds: { section: "Resources", id: "plan-equipment" },
  nextDue: { section: "Schedule", id: "plan-next-due" },
  interval: { section: "Schedule", id: "plan-interval" },
  active: { section: "Schedule", id: "plan-status" },
  notes: { section: "Schedule", id: "plan-notes" },
};

/** The keys of a plan the editor sends as it read them. */
export const PLAN_KEPT_FIELDS: readonly string[] = ["id", "number", "assetId", "createdAt", "updatedAt"];

const PLAN_CAPTIONS: Readonly<Record<string, string>> = {
  name: "Plan Name",
  clientId: "Client",
  serviceId: "Service",
  siteId: "Service Location",
  employeeId: "Assigned Employee (Optional)",
  equipmentIds: "Equipment (Optional)",
  nextDue: "Next Due Date",
  interval: "Repeat Every (Days)",
  active: "Status",
  notes: "Notes (Optional)",
};

/** The plan editor's fields: the captions it shows them with, a chosen record by its name, the status by its word. */
export function planFields(state: StateRecords): EditorFields {
  const records: Readonly<Record<string, readonly JsonRecord[]>> = {
    clientId: state.clients,
    serviceId: state.services,
    siteId: state.sites,
    employeeId: state.employees,
    equipmentIds: state.equipment,
  };
  const shownOf = (field: string) => {
    if (field === "active") return STATUS_FIELD.shown;
    return Object.hasOwn(records, field) ? recordShown(records[field]) : undefined;
  };
  return Object.fromEntries(Object.entries(PLAN_CAPTIONS).map(([field, caption]) => [field, { caption, shown: shownOf(field), focus: PLAN_FIELDS[field]?.id }]));
}

/** The editor section a refusal concerns: its field's, else the first. */
export function sectionOfRefusal(refusal: Refusal): PlanSection {
  const field = refusal.fields[0];
  return (field !== undefined && PLAN_FIELDS[field]?.section) || "Client & Service";
}

export function clientOptions(state: StateRecords): PlanOption[] {
  return state.clients.map((client) => ({ value: textOf(client.id), label: numbered(client) }));
}

/** The active services, and the plan's own service even when it is no longer active. */
export function serviceOptions(state: StateRecords, currentId: unknown): PlanOption[] {
  return state.services
    .filter((service) => service.active !== false || service.id === currentId)
    .map((service) => ({ value: textOf(service.id), label: textOf(service.name) }));
}

/** The chosen client's sites, each as its name and address. */
export function siteOptions(state: StateRecords, clientId: unknown): PlanOption[] {
  return state.sites
    .filter((site) => clientId !== "" && site.clientId === clientId)
    .map((site) => ({ value: textOf(site.id), label: textOf(site.address) ? `${textOf(site.name)} · ${textOf(site.address)}` : textOf(site.name) }));
}

/** The active employees who fit the chosen service, or every active one when no service is chosen. */
export function employeeOptions(state: StateRecords, serviceId: unknown): PlanOption[] {
  const service = state.services.find((candidate) => candidate.id === serviceId);
  return (state.employees as Employee[])
    .filter((employee) => employee.active !== false && (!service || employeeHasSkillFor(employee, service as { name?: unknown })))
    .map((employee) => ({ value: textOf(employee.id), label: numbered(employee) }));
}

/** The active equipment, and any the stored plan already has. */
export function equipmentOptions(state: StateRecords, stored: readonly unknown[]): PlanOption[] {
  return state.equipment
    .filter((item) => item.status === "Active" || stored.includes(item.id))
    .map((item) => ({ value: textOf(item.id), label: numbered(item) }));
}

/** The details card's label and value pairs; the card leaves out the empty ones. */
export function planDetails(state: StateRecords, plan: JsonRecord, today: string): [string, string][] {
  const site = state.sites.find((candidate) => candidate.id === plan.siteId);
  const equipmentIds: unknown[] = Array.isArray(plan.equipmentIds) ? plan.equipmentIds : [];
  const equipment = equipmentIds.map((id) => nameIn(state.equipment, id)).filter(Boolean);
  return [
    ["Plan ID", textOf(plan.number)],
    ["Plan Name", textOf(plan.name)],
    ["Client", nameIn(state.clients, plan.clientId)],
    ["Service", nameIn(state.services, plan.serviceId)],
    ["Site", isRecord(site) ? textOf(site.address) : ""],
    ["Equipment", equipment.join(", ")],
    ["Assigned Employee", nameIn(state.employees, plan.employeeId)],
    ["Repeat Every", storedNumberText("interval", plan.interval, " Days")],
    ["Next Due", textOf(plan.nextDue)],
    ["Status", dueState(plan, today)],
    ["Notes", textOf(plan.notes)],
  ];
}
