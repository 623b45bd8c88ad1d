import { useRef, useState, type FormEvent } from "react";
import type { Workspace } from "../rules/state/workspace";
import { refusalOf } from "../rules/values/failure";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useMessageLine } from "../widgets/useMessageLine";
import { MessageLine } from "../widgets/MessageLine";
import type { CalendarVisit } from "./calendarVisits";
import { employeeChoices, startingTime } from "./scheduleChoices";
import { useFocusBack } from "../widgets/useFocusBack";

export interface ScheduleRequest {
  kind: string;
  id: string;
  date: string;
  time: string;
  employeeId: string;
}

const MESSAGE_ID = "schedule-visit-message";
const FIELD_IDS = { date: "schedule-visit-date", time: "schedule-visit-time", employeeId: "schedule-visit-employee" };

type ScheduleVisitDialogProps = {
  visit: CalendarVisit;
  date: string;
  workspace: Workspace;
  close: () => void;
  save: (request: ScheduleRequest) => Promise<unknown>;
};

/** Asks for the visit's date, start time and employee, then schedules it once. */
export function ScheduleVisitDialog({ visit, date: initialDate, workspace, close, save }: ScheduleVisitDialogProps) {
  const state = workspace.state;
  const [date, setDate] = useState(initialDate);
  const [time, setTime] = useState(() => startingTime(state, visit, initialDate));
  const [employeeId, setEmployeeId] = useState(visit.employeeId);
  const line = useMessageLine();
  const [error, setError, errorTurn] = line;
  const refuse = useFieldRefusal(MESSAGE_ID, line, FIELD_IDS);
  const [scheduling, setScheduling] = useState(false);
  const schedulingRef = useRef(false);
  // "Schedule Visit" is disabled while the visit is stored: a refused one gives the focus back.
  const holdFocus = useFocusBack(scheduling);
  const choices = employeeChoices(state, visit, date, time);
  const noneOffered = choices.length === 0;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (schedulingRef.current) return;
    schedulingRef.current = true;
    holdFocus();
    setScheduling(true);
    setError("");
    try {
      await save({ kind: visit.kind, id: visit.id, date, time, employeeId });
      close();
    } catch (failure) {
      refuse(refusalOf(failure));
    } finally {
      schedulingRef.current = false;
      setScheduling(false);
    }
  };

  return (
    <Dialog title="Schedule Visit" className="schedule-visit-dialog" close={() => (schedulingRef.current ? undefined : close())}>
      <form noValidate onSubmit={submit}>
        <div className="dialog-body">
          <div className="schedule-task-summary">
            <strong>
              {visit.number} · {visit.customerName}
            </strong>
            <span>{visit.serviceName}</span>
            <span>{visit.location}</span>
          </div>
          <div className="schedule-visit-fields">
            <Field label="Visit Date">
              <input type="date" id={FIELD_IDS.date} dir="ltr" required aria-label="Schedule Date" value={date} onChange={(event) => setDate(event.target.value)} />
            </Field>
            <Field label="Start Time">
              <input type="time" id={FIELD_IDS.time} dir="ltr" required aria-label="Schedule Time" value={time} onChange={(event) => setTime(event.target.value)} />
            </Field>
            <Field label="Employee">
              <select id={FIELD_IDS.employeeId} required aria-label="Schedule Employee" value={employeeId} onChange={(event) => setEmployeeId(event.target.value)}>
                <option value="">Select Employee</option>
                {choices.map((choice) => (
                  <option key={choice.value} value={choice.value} disabled={!choice.available}>
                    {choice.label}
                  </option>
                ))}
              </select>
            </Field>
          </div>
          {noneOffered && (
            <p className="schedule-visit-note">No active employees match this service category. Add or update an employee’s skills before scheduling.</p>
          )}
          {!noneOffered && choices.every((choice) => !choice.available) && (
            <p className="schedule-visit-note">No matching employees are available for this date or time. Choose another date or time.</p>
          )}
          <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
        </div>
        <div className="dialog-actions">
          <button type="button" disabled={scheduling} onClick={close}>
            Cancel
          </button>
          <button type="submit" className="primary" disabled={scheduling || noneOffered}>
            {scheduling ? "Scheduling…" : "Schedule Visit"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
