import { isRecord } from "../rules/values/json";
import { WEEKDAY_NAMES } from "../rules/state/settings";
import { controlProps, IssueLine, type DraftKit } from "./SettingControl";

/** Monday to Saturday, then Sunday, as indexes of the week that starts on Sunday. */
const DAY_ORDER = [1, 2, 3, 4, 5, 6, 0];

const TIME_FIELDS = [
  ["start", "Opens", "Opening time"],
  ["end", "Closes", "Closing time"],
] as const;

function timeZoneName(): string {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

export function OpeningHoursSection({ kit }: { kit: DraftKit }) {
  const { t, change, draft } = kit;
  const hours = Array.isArray(draft.hours) ? draft.hours : [];
  return (
    <div className="settings-fields">
      <label className="settings-switch">
        <input
          type="checkbox"
          role="switch"
          {...controlProps(kit, "enforceHours")}
          checked={draft.enforceHours === true}
          onChange={(event) => change("enforceHours", event.target.checked)}
        />
        <span>
          <b>Enforce opening hours</b>
          <small>Check new and rescheduled service visits against these hours. Existing visits stay unchanged.</small>
        </span>
      </label>
      <IssueLine kit={kit} fieldKey="enforceHours" />
      <p className="settings-timezone">
        Local business time · <bdi dir="ltr">{timeZoneName()}</bdi>
      </p>
      <IssueLine kit={kit} fieldKey="hours.0.start" repeated />
      <div className="settings-week">
        {DAY_ORDER.map((index) => {
          const day = isRecord(hours[index]) ? hours[index] : {};
          const dayName = t(WEEKDAY_NAMES[index]);
          const closed = day.open !== true;
          const key = (part: string) => `hours.${index}.${part}`;
          return (
            <div key={index} className={closed ? "settings-day closed" : "settings-day"}>
              <b className="settings-day-name">{dayName}</b>
              <label className="settings-day-closed">
                <input type="checkbox" {...controlProps(kit, key("open"))} checked={closed} onChange={(event) => change(key("open"), !event.target.checked)} />
                Closed
              </label>
              {TIME_FIELDS.map(([part, caption, name]) => (
                <label key={part} className="field">
                  <span>{caption}</span>
                  <input
                    type="time"
                    {...controlProps(kit, key(part))}
                    disabled={kit.disabled || closed}
                    aria-label={`${dayName} · ${name}`}
                    value={typeof day[part] === "string" ? day[part] : ""}
                    onChange={(event) => change(key(part), event.target.value)}
                  />
                </label>
              ))}
              {["open", "start", "end"].map((part) => (
                <IssueLine key={part} kit={kit} fieldKey={key(part)} />
              ))}
            </div>
          );
        })}
      </div>
      <p className="settings-note">Hours use this computer’s time zone. Overnight visits must fit within one open day.</p>
    </div>
  );
}
