// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { resolvedTheme, useTheme, type Theme } from "../widgets/theme";
import { ThemeSwitch } from "./ThemeSwitch";

function Switch() {
  const [theme, setTheme] = useTheme();
  return <ThemeSwitch theme={theme} setTheme={setTheme} />;
}

afterEach(() => localStorage.clear());

describe("the colour theme", () => {
  it.each<[Theme, boolean, string]>([
    ["light", true, "light"],
    ["dark", false, "dark"],
    ["system", true, "dark"],
    ["system", false, "light"],
  ])("%s with a dark system %s is %s", (theme, dark, expected) => {
    expect(resolvedTheme(theme, dark)).toBe(expected);
  });

  it("starts light, and a choice marks its button, the page and the storage", () => {
    render(<Switch />);
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    fireEvent.click(screen.getByRole("button", { name: "Dark" }));
    expect(screen.getByRole("button", { name: "Dark" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "Light" }).getAttribute("aria-pressed")).toBe("false");
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    expect(localStorage.getItem("quorin-appearance")).toBe("dark");
  });

  it("reads a stored choice", () => {
    localStorage.setItem("quorin-appearance", "dark");
    render(<Switch />);
    expect(screen.getByRole("button", { name: "Dark" }).getAttribute("aria-pressed")).toBe("true");
  });
});
