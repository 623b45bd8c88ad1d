import { Moon, Sun } from "lucide-react";
import type { Theme } from "../widgets/theme";

/** The light/dark switch of the top bar and the sign-in page. */
export function ThemeSwitch({ theme, setTheme }: { theme: Theme; setTheme: (theme: Theme) => void }) {
  return (
    <div className="segmented theme-switch" role="group" aria-label="Appearance">
      <button type="button" aria-pressed={theme === "light"} onClick={() => setTheme("light")}>
        <Sun size={15} aria-hidden="true" /> <span>Light</span>
      </button>
      <button type="button" aria-pressed={theme === "dark"} onClick={() => setTheme("dark")}>
        <Moon size={15} aria-hidden="true" /> <span>Dark</span>
      </button>
    </div>
  );
}
