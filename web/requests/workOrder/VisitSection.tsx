import { textOf } from "../../rules/values/json";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { Field } from "../../widgets/Field";
import { StatusBadge } from "../../widgets/StatusBadge";
import { FIELD_ID, VISIT_ATTENDANCE_OPTIONS, WORK_ORDER_STATUS_OPTIONS, withVisitDate, type ReadOnlyField, type WorkOrderForm } from "./workOrderForm";
import { visitPlace } from "./workOrderView";

type VisitSectionProps = { state: WorkspaceState; form: WorkOrderForm; change: (form: WorkOrderForm) => void; readOnly: ReadOnlyField };

const durationValue = (text: string) => (text === "" ? "" : Number(text));

/** Visit Details: who and where, then the status, attendance and slot of the visit. */
export function VisitSection({ state, form, change, readOnly }: VisitSectionProps) {
  const place = visitPlace(state, form);
  const requested = [textOf(form.requestedDate), textOf(form.requestedTime)].filter(Boolean).join(" ");
  const set = (key: string, value: unknown) => change({ ...form, [key]: value });
  return (
    <>
      <div className="work-visit-card">
        <StatusBadge value={textOf(form.status)} />
        <strong>{place.client || "—"}</strong>
        {place.address && <span>{place.address}</span>}
        <p className="preserve-lines">{textOf(form.issue) || "Preventive maintenance visit"}</p>
        {place.zone && <span className="people-zone-pill">{place.zone}</span>}
        {textOf(form.requestedDate) && <small>Requested · {requested}</small>}
      </div>
      <div className="form-grid commerce-fields">
        <Field label="Work-order status">
          <select id={FIELD_ID.status} value={textOf(form.status)} disabled={readOnly("status")} onChange={(event) => set("status", event.target.value)}>
            {WORK_ORDER_STATUS_OPTIONS.map((status) => (
              <option key={status}>{status}</option>
            ))}
          </select>
        </Field>
        <Field label="Visit attendance">
          <select id={FIELD_ID.visitStatus} value={textOf(form.visitStatus) || "Active"} disabled={readOnly("visitStatus")} onChange={(event) => set("visitStatus", event.target.value)}>
            {VISIT_ATTENDANCE_OPTIONS.map((option) => (
              <option key={option}>{option}</option>
            ))}
          </select>
        </Field>
        <Field label="Visit date">
          <input type="date" id={FIELD_ID.date} value={textOf(form.date)} disabled={readOnly("date")} onChange={(event) => change(withVisitDate(form, event.target.value, state.settings.defaultStatus))} />
        </Field>
        <Field label="Start time">
          <input type="time" id={FIELD_ID.time} value={textOf(form.time)} disabled={readOnly("time")} onChange={(event) => set("time", event.target.value)} />
        </Field>
        <Field label="Duration (minutes)">
          <input
            type="number"
            id={FIELD_ID.duration}
            step="0.01"
            min="0"
            disabled={readOnly("duration")}
            value={String(form.duration ?? "")}
            onChange={(event) => set("duration", durationValue(event.target.value))}
          />
        </Field>
      </div>
    </>
  );
}
