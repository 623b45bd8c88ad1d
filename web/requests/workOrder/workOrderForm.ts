// The work-order editor's working record: the saved order with the fields the
// editor needs beside it, its dirty check, and the changes that carry a rule
// of their own (a first visit date, another service).
import { isRecord, isText, textOf, type JsonRecord } from "../../rules/values/json";
import { workServiceIdOf } from "../../rules/orders/orderFinality";
import { workServiceFields, type ChecklistItem, type Service } from "../../rules/catalogs/services";
import { ORDER_STATUSES } from "../../rules/orders/workOrders";

export const WORK_ORDER_STATUS_OPTIONS = ORDER_STATUSES;
export const VISIT_ATTENDANCE_OPTIONS = ["Active", "Missed"] as const;
export const WORK_ORDER_SECTIONS = ["Visit Details", "Resources & Team", "Work & Documents", "Billing & Report"] as const;
export const SECTION = { visit: 0, resources: 1, work: 2, billing: 3 } as const;
export const RESOURCE_CARD = { equipment: 0, products: 1, team: 2 } as const;
/** The ids of the controls of the fields a refusal names. */
export const FIELD_ID = {
  status: "work-order-status",
  visitStatus: "work-order-visit-status",
  date: "work-order-date",
  time: "work-order-time",
  duration: "work-order-duration",
  workServiceId: "work-order-service",
  employeeId: "work-order-employee",
  labor: "work-order-labor",
  equipmentNeeded: "work-order-equipment-needed",
  equipmentIds: "work-order-equipment",
  equipmentCharge: "work-order-equipment-charge",
  materialDraft: "work-order-products",
  findings: "work-order-findings",
  followup: "work-order-followup",
  notes: "work-order-notes",
  actionInstructions: "work-order-instructions",
  checklist: "work-order-checklist",
} as const;
/** The id of the editor's message line, which describes a field refused by name. */
export const MESSAGE_ID = "work-order-message";

export type WorkOrderForm = JsonRecord;

/** Whether the editor shows a field of the order, by its stored key, read-only. */
export type ReadOnlyField = (field: string) => boolean;

/** The form with a new visit date; the first date of an unscheduled order moves it to the business's default status. */
export function withVisitDate(form: WorkOrderForm, date: string, defaultStatus: unknown): WorkOrderForm {
  const first = textOf(form.date) === "" && date !== "" && form.status === "Unscheduled";
  return { ...form, date, ...(first && isText(defaultStatus) && defaultStatus !== "" ? { status: defaultStatus } : {}) };
}

/** The form worked under another service: what that service brings, and no employee until one that fits is chosen. */
export function withWorkService(form: WorkOrderForm, service: Service): WorkOrderForm {
  if (workServiceIdOf(form) === service.id) return form;
  return { ...form, ...workServiceFields(service), employeeId: "" };
}

export function checklistOf(form: WorkOrderForm): ChecklistItem[] {
  return Array.isArray(form.checklist) ? form.checklist.filter(isRecord).map((item) => ({ id: textOf(item.id), text: textOf(item.text), done: item.done === true })) : [];
}
