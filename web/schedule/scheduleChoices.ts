// The Schedule Visit dialog's starting values and its employee choices, each
// checked for the chosen date and time against absences, opening hours and
// the employee's other visits.
import { employeeHasSkillFor } from "../rules/people/employees";
import type { Employee } from "../rules/state/storedRecords";
import { isTimeOfDay } from "../rules/values/dates";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { DEFAULT_SERVICE_DURATION } from "../rules/catalogs/services";
import { readStored } from "../rules/values/storedNumbers";
import { localMoment, requestedVisitIssue, type VisitState } from "../rules/requests/visits";
import type { CalendarVisit } from "./calendarVisits";

export interface EmployeeChoice {
  value: string;
  label: string;
  available: boolean;
}

interface ScheduleState extends VisitState {
  requests?: readonly JsonRecord[];
  services?: readonly JsonRecord[];
  employees?: readonly JsonRecord[];
}

/** The request behind a visit: the request itself, or a work order's source request. */
function requestOf(state: ScheduleState, visit: CalendarVisit): JsonRecord | undefined {
  if (visit.kind === "requests") return visit.record;
  return (state.requests ?? []).find((request) => request.id === visit.record.requestId);
}

/** The service of the visit's record: its work service, else its service. */
function visitService(state: ScheduleState, visit: CalendarVisit): JsonRecord | undefined {
  const id = textOf(visit.record.workServiceId) || textOf(visit.record.serviceId);
  return id ? (state.services ?? []).find((service) => service.id === id) : undefined;
}

/** The business's opening time on a date, or the empty text when that day is closed or unknown. */
function openingTime(state: ScheduleState, date: string): string {
  const day = localMoment(date, "12:00")?.getDay();
  const hours = Array.isArray(state.settings?.hours) ? state.settings.hours : [];
  const opening = day === undefined ? undefined : hours[day];
  return isRecord(opening) && opening.open === true && isTimeOfDay(opening.start) ? opening.start : "";
}

/** The time the dialog starts with: the requested time, else the visit's own, else the business's opening time that day. */
export function startingTime(state: ScheduleState, visit: CalendarVisit, date: string): string {
  return textOf(requestOf(state, visit)?.requestedTime) || visit.time || openingTime(state, date);
}

/** The active employees who fit the service (all active ones without a service), each checked for the slot. */
export function employeeChoices(state: ScheduleState, visit: CalendarVisit, date: string, time: string): EmployeeChoice[] {
  const service = visitService(state, visit);
  const serviceDuration = readStored("duration", service?.duration) ?? 0;
  const duration = visit.duration || serviceDuration || DEFAULT_SERVICE_DURATION;
  const ignoreOrderId = visit.kind === "orders" ? visit.id : undefined;
  return ((state.employees ?? []) as Employee[])
    .filter((employee) => employee.active !== false && (!service || employeeHasSkillFor(employee, service as { name?: unknown })))
    .map((employee) => {
      const issue = requestedVisitIssue(state, { requestedDate: date, requestedTime: time, duration, employeeId: employee.id }, { ignoreOrderId });
      const label = `${textOf(employee.number)} · ${textOf(employee.name)}`;
      return { value: textOf(employee.id), label: issue ? `${label} · Unavailable` : label, available: issue === null };
    });
}
