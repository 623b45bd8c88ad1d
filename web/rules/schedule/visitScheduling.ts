// Dropping an unscheduled task on the calendar: a request is converted first,
// then its work order is scheduled for the chosen day, time and employee, with
// the status the business chose for newly scheduled visits.
import { colomboToday, isIsoDate, isTimeOfDay } from "../values/dates";
import { assignedEmployeeIssue, employeeHasSkillFor } from "../people/employees";
import type { Employee } from "../state/storedRecords";
import { fail } from "../values/failure";
import { isBlank, isRecord, type JsonRecord } from "../values/json";
import { convertRequest } from "../orders/orderConversion";
import { saveWorkOrder } from "../orders/orderSave";
import type { Service } from "../catalogs/services";
import { DEFAULT_STATUS_OPTIONS } from "../state/settings";
import { isEmployeeAway } from "../requests/visits";
import type { WorkspaceState } from "../state/workspaceState";

const TASK_KINDS = ["orders", "requests"];
const CLOSED_STATUSES = ["Completed", "Cancelled"];
const SCHEDULED = "Scheduled";

/** The status a newly scheduled visit takes: the business's default, "Scheduled" when it has none. */
function scheduledStatus(state: WorkspaceState): string {
  const status = state.settings?.defaultStatus;
  return (DEFAULT_STATUS_OPTIONS as readonly unknown[]).includes(status) ? (status as string) : SCHEDULED;
}

function openTask(state: WorkspaceState, kind: string, id: unknown): JsonRecord {
  const task = (kind === "orders" ? state.orders : state.requests).find((record) => record.id === id);
  if (isBlank(id) || !task) fail("Unscheduled Task Not Found.");
  const taken = kind === "orders" ? !isBlank(task.date) : !isBlank(task.orderId);
  if (taken || CLOSED_STATUSES.includes(task.status as string) || isRecord(task.invoice)) {
    fail("Only Open Unscheduled Tasks Can Be Dropped On The Calendar.");
  }
  return task;
}

/** Schedules an open unscheduled task; gives the scheduled work order. The caller checks the state. */
export function scheduleVisit(state: WorkspaceState, payload: JsonRecord, now: string, owner: string): JsonRecord {
  const { kind, id, date, time, employeeId } = payload;
  const dateSound = isIsoDate(date) && date >= colomboToday();
  if (!TASK_KINDS.includes(kind as string) || !dateSound || !isTimeOfDay(time)) {
    fail("Choose Today Or A Future Date And A Valid Start Time.", [dateSound ? "time" : "date"]);
  }
  const task = openTask(state, kind as string, id);
  const employeeMessage = assignedEmployeeIssue(state, employeeId, true);
  if (employeeMessage) fail(employeeMessage, ["employeeId"]);
  const employee = (state.employees as Employee[]).find((candidate) => candidate.id === employeeId);
  const service = (state.services as Service[]).find((candidate) => candidate.id === (task.workServiceId || task.serviceId));
  if (service && !employeeHasSkillFor(employee, service)) fail("Choose An Employee In This Service Category.", ["employeeId"]);
  if (isEmployeeAway(state, employeeId, date)) fail("This Employee Is Absent Or On Leave.", ["employeeId"]);
  const order = kind === "requests" ? convertRequest(state, task.id, now, owner).order : task;
  return saveWorkOrder(state, { id: order.id, date, time, employeeId, status: scheduledStatus(state) }, now, owner);
}
