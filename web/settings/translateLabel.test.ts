import { INTERFACE_LANGUAGES } from "../rules/state/settings";
import { LANGUAGE_NAMES } from "./languages";
import { NAV_LABELS, NAV_LABEL_TRANSLATIONS } from "./navLabels";
import { SETTINGS_LABELS, SETTINGS_LABEL_TRANSLATIONS } from "./settingsLabels";
import { translateLabel } from "./translateLabel";

describe("translateLabel", () => {
  it.each([
    ["es", "Business profile", "Perfil del negocio"],
    ["es", "Service Catalog", "Catálogo de servicios"],
    ["es", "Save settings", "Guardar cambios"],
    ["de", "Opening hours", "Öffnungszeiten"],
    ["de", "Save changes", "Änderungen speichern"],
    ["de", "Services", "Servicekatalog"],
    ["fr", "Enable keyboard shortcuts", "Activer les raccourcis clavier"],
    ["fr", "Overview", "Vue d’ensemble"],
    ["en", "Overview", "Overview"],
    ["en", "Monday", "Monday"],
    ["en", "Save settings", "Save settings"],
    ["xx", "Overview", "Overview"],
    ["xx", "Monday", "Monday"],
    ["ja", "Settings saved.", "Settings saved."],
  ])("(%s, %s) gives %s", (language, label, expected) => {
    expect(translateLabel(language, label)).toBe(expected);
  });

  it("gives the platform's full weekday names, Sunday first, with zh as zh-CN", () => {
    const monday = new Date(Date.UTC(2024, 0, 8));
    expect(translateLabel("ja", "Monday")).toBe(
      new Intl.DateTimeFormat("ja", { weekday: "long", timeZone: "UTC" }).format(monday),
    );
    expect(translateLabel("zh", "Sunday")).toBe(
      new Intl.DateTimeFormat("zh-CN", { weekday: "long", timeZone: "UTC" }).format(new Date(Date.UTC(2024, 0, 7))),
    );
    expect(translateLabel("de", "Saturday")).toBe("Samstag");
  });

  it("leaves a label in no table in English for every language", () => {
    for (const [language] of LANGUAGE_NAMES) expect(translateLabel(language, "Settings saved.")).toBe("Settings saved.");
  });
});

describe("language tables", () => {
  it("offer the 24 interface languages in the chooser's order", () => {
    expect(LANGUAGE_NAMES.map(([code]) => code)).toEqual([...INTERFACE_LANGUAGES]);
  });

  it.each([
    ["settings", SETTINGS_LABELS, SETTINGS_LABEL_TRANSLATIONS],
    ["navigation", NAV_LABELS, NAV_LABEL_TRANSLATIONS],
  ] as const)("give every %s label a distinct, non-empty translation in the 23 other languages", (_table, keys, translations) => {
    expect(Object.keys(translations).sort()).toEqual(INTERFACE_LANGUAGES.filter((code) => code !== "en").sort());
    for (const [language, texts] of Object.entries(translations)) {
      expect({ language, count: texts.length }).toEqual({ language, count: keys.length });
      expect(texts.every((text) => text.trim() === text && text !== "")).toBe(true);
      expect(new Set(texts).size).toBe(texts.length);
    }
  });
});
