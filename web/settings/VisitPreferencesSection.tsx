import { DEFAULT_STATUS_OPTIONS } from "../rules/state/settings";
import { controlProps, IssueLine, type DraftKit } from "./SettingControl";

const STATUS_DETAILS: Readonly<Record<(typeof DEFAULT_STATUS_OPTIONS)[number], string>> = {
  Scheduled: "Ready for the field team once a date is chosen.",
  "On Hold": "Keep the visit pending until you are ready.",
  Unscheduled: "Leave dispatch status open for later.",
};

export function VisitPreferencesSection({ kit }: { kit: DraftKit }) {
  const control = controlProps(kit, "defaultStatus");
  return (
    <div className="settings-fields">
      <h3>Default status for a newly scheduled visit</h3>
      <p className="settings-note">
        Service requests become work orders before a visit is scheduled. Choose the starting status for that visit.
      </p>
      <div className="settings-radio-cards" role="radiogroup" aria-label="Default status for a newly scheduled visit">
        {DEFAULT_STATUS_OPTIONS.map((status, index) => (
          <label key={status} className={kit.draft.defaultStatus === status ? "settings-radio-card chosen" : "settings-radio-card"}>
            <input
              type="radio"
              name="defaultStatus"
              {...control}
              id={index === 0 ? control.id : undefined}
              checked={kit.draft.defaultStatus === status}
              onChange={() => kit.change("defaultStatus", status)}
            />
            <span>
              <b>{status}</b>
              <small>{STATUS_DETAILS[status]}</small>
            </span>
          </label>
        ))}
      </div>
      <IssueLine kit={kit} fieldKey="defaultStatus" />
      <p className="settings-note">
        This default applies to new scheduling only. It does not change any saved request, work order or calendar visit.
      </p>
    </div>
  );
}
