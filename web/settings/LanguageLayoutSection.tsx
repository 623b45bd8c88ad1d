import { LANGUAGE_NAMES } from "./languages";
import { controlProps, draftText, SettingField, type DraftKit } from "./SettingControl";

export function LanguageLayoutSection({ kit }: { kit: DraftKit }) {
  const { t, change } = kit;
  return (
    <div className="settings-fields">
      <div className="settings-card">
        <span className="eyebrow">LANGUAGE</span>
        <h3>{t("Interface language")}</h3>
        <SettingField kit={kit} fieldKey="language" label="Language">
          <select {...controlProps(kit, "language")} value={draftText(kit, "language")} onChange={(event) => change("language", event.target.value)}>
            {LANGUAGE_NAMES.map(([code, name]) => (
              <option key={code} value={code} lang={code}>
                {name}
              </option>
            ))}
          </select>
        </SettingField>
        <p className="settings-hint">English fallback remains for untranslated descriptions and messages.</p>
      </div>
      <div className="settings-card">
        <h3>{t("Layout direction")}</h3>
        <SettingField kit={kit} fieldKey="direction" label={t("Layout direction")}>
          <select {...controlProps(kit, "direction")} value={draftText(kit, "direction")} onChange={(event) => change("direction", event.target.value)}>
            <option value="auto">{t("Automatic")} (Follow language)</option>
            <option value="ltr">{t("Left to right")} (LTR)</option>
            <option value="rtl">{t("Right to left")} (RTL)</option>
          </select>
        </SettingField>
        <p className="settings-hint">Flip the workspace layout independently of its language. This preference stays on this device.</p>
      </div>
      <p className="settings-closing">
        • <b>Local, by design.</b> Business details and work orders stay on this computer. Online bookings and automated
        reminders are not connected.
      </p>
    </div>
  );
}
