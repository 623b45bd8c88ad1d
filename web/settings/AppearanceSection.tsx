import type { Theme } from "../widgets/theme";

type AppearanceProps = { theme: Theme; setTheme: (theme: Theme) => void };

const THEME_CARDS = [
  { theme: "light", title: "Light", detail: "Soft light, blue accents." },
  { theme: "dark", title: "Dark", detail: "A quieter glow for late days." },
] as const;

/** The theme now drawn on the page, as the root element carries it. */
function shownTheme(): "light" | "dark" {
  return document.documentElement.getAttribute("data-theme") === "dark" ? "dark" : "light";
}

export function AppearanceSection({ theme, setTheme }: AppearanceProps) {
  return (
    <div className="settings-fields">
      <div className="settings-theme-cards">
        {THEME_CARDS.map((card) => (
          <button
            key={card.theme}
            type="button"
            className="settings-theme-card"
            aria-pressed={theme === card.theme}
            onClick={() => setTheme(card.theme)}
          >
            <span className={`settings-theme-preview ${card.theme}`} aria-hidden="true">
              <i />
              <i />
              <i />
            </span>
            <b>{card.title}</b>
            <small>{card.detail}</small>
          </button>
        ))}
      </div>
      <label className="settings-switch">
        <input
          type="checkbox"
          role="switch"
          checked={theme === "system"}
          onChange={(event) => setTheme(event.target.checked ? "system" : shownTheme())}
        />
        <span>
          <b>Follow system appearance</b>
          <small>Use this computer’s light or dark preference.</small>
        </span>
      </label>
      <p className="settings-note">Appearance applies immediately and is remembered on this device. No save is needed for the theme.</p>
    </div>
  );
}
