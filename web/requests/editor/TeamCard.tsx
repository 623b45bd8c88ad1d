import { textOf } from "../../rules/values/json";
import { Field } from "../../widgets/Field";
import type { RequestForm } from "../../rules/requests/requestForm";
import { MAX_REQUEST_TEXT } from "../../rules/requests/requests";
import { MAX_PREFERRED_WINDOW, requestFieldId } from "./sectionChecks";
import type { TeamChoices } from "./teamChoices";

type TeamCardProps = {
  form: RequestForm;
  change: (form: RequestForm) => void;
  team: TeamChoices;
  showAll: boolean;
  setShowAll: (showAll: boolean) => void;
};

export function TeamCard({ form, change, team, showAll, setShowAll }: TeamCardProps) {
  const serviceChosen = form.serviceId !== "" && form.serviceSnapshot !== null;
  const serviceName = serviceChosen ? textOf(form.serviceSnapshot?.name) : "Choose a service first";
  const when = `${textOf(form.requestedDate) || "Date not selected"} ${textOf(form.requestedTime)}`.trim();
  return (
    <div className="resource-card request-assignment">
      <h4>Assign the field team</h4>
      <p className="request-help">
        {serviceName} · {when}
      </p>
      <Field label="Assign Employee">
        <select
          id={requestFieldId("employee")}
          disabled={!serviceChosen}
          value={textOf(form.employeeId)}
          onChange={(event) => change({ ...form, employeeId: event.target.value })}
        >
          <option value="">Select Employee</option>
          {team.choices.map((choice) => (
            <option key={choice.id} value={choice.id} disabled={choice.unavailable !== ""}>
              {choice.unavailable ? `${choice.label} · Unavailable` : choice.label}
            </option>
          ))}
        </select>
      </Field>
      {form.intakeVersion !== 3 && (
        <label className="request-all-employees">
          <input
            type="checkbox"
            disabled={!serviceChosen}
            checked={showAll}
            onChange={(event) => {
              setShowAll(event.target.checked);
              change({ ...form, employeeId: "" });
            }}
          />
          Show All Active Employees
        </label>
      )}
      <div className="request-team-status" role="status">
        {team.status.map((line) => (
          <p key={line}>{line}</p>
        ))}
      </div>
      <Field label="Additional notes">
        <textarea id={requestFieldId("notes")} rows={3} maxLength={MAX_REQUEST_TEXT} value={textOf(form.notes)} onChange={(event) => change({ ...form, notes: event.target.value })} />
      </Field>
      <Field label="Preferred visit window (optional)">
        <input id={requestFieldId("preferred")} maxLength={MAX_PREFERRED_WINDOW} value={textOf(form.preferred)} onChange={(event) => change({ ...form, preferred: event.target.value })} />
      </Field>
    </div>
  );
}
