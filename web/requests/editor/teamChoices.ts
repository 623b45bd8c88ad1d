// Who may be assigned to a request: the active employees who fit its service,
// each checked for the requested slot. Checking a slot reads every work order,
// so the choices are worked out once per slot and kept until the slot or the
// workspace changes, not on every keystroke.
import { employeeHasSkillFor } from "../../rules/people/employees";
import type { Employee } from "../../rules/state/storedRecords";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { requestedVisitIssue, type VisitState } from "../../rules/requests/visits";
import type { RequestForm } from "../../rules/requests/requestForm";
import { quotedMinutes } from "./sectionChecks";

export type TeamState = VisitState & { employees?: readonly JsonRecord[] };

export interface EmployeeChoice {
  id: string;
  label: string;
  /** Why the employee cannot take the slot, or the empty text. */
  unavailable: string;
}

export interface TeamChoices {
  choices: EmployeeChoice[];
  /** The lines under the employee select. */
  status: string[];
}

/** What of the form decides the team choices. */
export interface TeamSlot {
  serviceName: string;
  requestedDate: string;
  requestedTime: string;
  duration: number | null;
  employeeId: string;
  strict: boolean;
  showAll: boolean;
}

export function teamSlotOf(form: RequestForm, showAll: boolean): TeamSlot {
  return {
    serviceName: form.serviceId && form.serviceSnapshot ? textOf(form.serviceSnapshot.name) : "",
    requestedDate: textOf(form.requestedDate),
    requestedTime: textOf(form.requestedTime),
    duration: quotedMinutes(form),
    employeeId: textOf(form.employeeId),
    strict: form.intakeVersion === 3,
    showAll: showAll && form.intakeVersion !== 3,
  };
}

function candidatesFor(state: TeamState, slot: TeamSlot): Employee[] {
  const active = ((state.employees ?? []) as Employee[]).filter((employee) => employee.active !== false);
  const current = (employee: Employee) => !slot.strict && employee.id === slot.employeeId;
  // Without a service nobody fits, but a looser request's own employee stays listed,
  // so the select shows who the request holds.
  if (!slot.serviceName) return active.filter(current);
  const service = { name: slot.serviceName };
  return active.filter((employee) => employeeHasSkillFor(employee, service) || slot.showAll || current(employee));
}

const visitSlot = (slot: TeamSlot, employeeId: string) => ({
  requestedDate: slot.requestedDate,
  requestedTime: slot.requestedTime,
  duration: slot.duration,
  employeeId,
});

/** The employees offered for a slot with their availability, and the status lines. */
export function teamChoices(state: TeamState, slot: TeamSlot): TeamChoices {
  const choices = candidatesFor(state, slot).map((employee) => ({
    id: employee.id,
    label: `${textOf(employee.number)} · ${textOf(employee.name)}`,
    unavailable: requestedVisitIssue(state, visitSlot(slot, employee.id)) ?? "",
  }));
  const status: string[] = [];
  if (choices.length === 0) status.push("No active employees match this service. Add the relevant specialization in Employees.");
  else if (choices.every((choice) => choice.unavailable)) {
    status.push("All matching employees are unavailable for this window. Choose another date or time.");
  }
  if (slot.employeeId) {
    const issue = requestedVisitIssue(state, visitSlot(slot, slot.employeeId), { required: slot.strict });
    if (issue) status.push(issue);
    else if (slot.requestedTime) status.push("Available for the requested window. The visit is confirmed when scheduled.");
    else status.push("No time requested. Availability will be checked when the visit is scheduled.");
  }
  return { choices, status };
}

const sameSlot = (a: TeamSlot, b: TeamSlot) =>
  (Object.keys(a) as (keyof TeamSlot)[]).every((key) => Object.is(a[key], b[key]));

/** `teamChoices` remembered for the last state and slot: asking again for the same slot costs nothing. */
export function rememberedTeamChoices(): (state: TeamState, slot: TeamSlot) => TeamChoices {
  let last: { state: TeamState; slot: TeamSlot; choices: TeamChoices } | null = null;
  return (state, slot) => {
    if (last && last.state === state && sameSlot(last.slot, slot)) return last.choices;
    last = { state, slot, choices: teamChoices(state, slot) };
    return last.choices;
  };
}
