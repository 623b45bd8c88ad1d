// The colour theme: a mark in local storage, written to the root element as data-theme.
import { useEffect, useState } from "react";

export type Theme = "light" | "dark" | "system";

const THEME_KEY = "quorin-appearance";
const DARK_QUERY = "(prefers-color-scheme: dark)";

function storedTheme(): Theme {
  try {
    const value = localStorage.getItem(THEME_KEY);
    return value === "dark" || value === "system" ? value : "light";
  } catch {
    return "light";
  }
}

function systemIsDark(): boolean {
  return typeof matchMedia === "function" && matchMedia(DARK_QUERY).matches;
}

/** The theme in force for a choice: "system" follows the system's colour scheme. */
export function resolvedTheme(theme: Theme, darkSystem: boolean): "light" | "dark" {
  if (theme === "system") return darkSystem ? "dark" : "light";
  return theme;
}

/** The chosen theme and its setter; applies it to the page and follows the system while "system" is chosen. */
export function useTheme(): [Theme, (theme: Theme) => void] {
  const [theme, setTheme] = useState<Theme>(storedTheme);

  useEffect(() => {
    const apply = () => document.documentElement.setAttribute("data-theme", resolvedTheme(theme, systemIsDark()));
    apply();
    try {
      localStorage.setItem(THEME_KEY, theme);
    } catch {
      // The theme still applies for this run when the storage refuses it.
    }
    if (theme !== "system" || typeof matchMedia !== "function") return;
    const query = matchMedia(DARK_QUERY);
    query.addEventListener("change", apply);
    return () => query.removeEventListener("change", apply);
  }, [theme]);

  return [theme, setTheme];
}
