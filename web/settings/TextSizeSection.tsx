import { controlProps, IssueLine, type DraftKit } from "./SettingControl";
import { ZOOM_DEFAULT, ZOOM_MAX, ZOOM_MIN, zoomOf, zoomStep } from "./settingsDraft";

const SHORTCUTS = [
  ["N", "New service request"],
  ["Q", "Scan client pass"],
  ["F", "Search work orders"],
  ["S", "Settings"],
  ["1", "Overview"],
  ["2", "Service requests"],
  ["3", "Work orders"],
  ["4", "Calendar"],
  ["5", "Clients"],
  ["6", "Employees"],
  ["7", "Equipment"],
] as const;

export function TextSizeSection({ kit }: { kit: DraftKit }) {
  const { t, change } = kit;
  const zoom = zoomOf(kit.draft);
  return (
    <div className="settings-fields">
      <div className="settings-card">
        <span className="eyebrow">READING &amp; KEYBOARD</span>
        <h3>Text size &amp; shortcuts</h3>
        <p className="settings-hint">Make text and controls smaller or larger. These preferences stay on this device.</p>
        <div className="settings-zoom">
          <button type="button" aria-label="Make text smaller" disabled={kit.disabled || zoom <= ZOOM_MIN} onClick={() => change("zoom", zoomStep(zoom, -1))}>
            A−
          </button>
          <output className="settings-zoom-value" dir="ltr">
            {zoom}%
          </output>
          <button type="button" aria-label="Make text larger" disabled={kit.disabled || zoom >= ZOOM_MAX} onClick={() => change("zoom", zoomStep(zoom, 1))}>
            A+
          </button>
          <button type="button" disabled={kit.disabled} onClick={() => change("zoom", ZOOM_DEFAULT)}>
            Reset
          </button>
          <input
            type="range"
            className="sr-only"
            aria-label={t("Interface size")}
            min={ZOOM_MIN}
            max={ZOOM_MAX}
            step={10}
            {...controlProps(kit, "zoom")}
            value={zoom}
            onChange={(event) => change("zoom", Number(event.target.value))}
          />
        </div>
        <IssueLine kit={kit} fieldKey="zoom" />
      </div>
      <div className="settings-card">
        <label className="settings-check">
          <input
            type="checkbox"
            {...controlProps(kit, "shortcuts")}
            checked={kit.draft.shortcuts === true}
            onChange={(event) => change("shortcuts", event.target.checked)}
          />
          {t("Enable keyboard shortcuts")}
        </label>
        <IssueLine kit={kit} fieldKey="shortcuts" />
        <p className="settings-hint">Use Ctrl + Alt on Windows, or ⌘ + Option on macOS.</p>
        <ul className="settings-shortcuts">
          {SHORTCUTS.map(([key, label]) => (
            <li key={key}>
              <kbd>{key}</kbd>
              <span>{label}</span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
