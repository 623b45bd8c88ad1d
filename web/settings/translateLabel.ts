import { WEEKDAY_NAMES } from "../rules/state/settings";
import { isLanguageCode, platformLocale, type LanguageCode, type TranslatedLanguage } from "./languages";
import { NAV_LABELS, NAV_LABEL_TRANSLATIONS } from "./navLabels";
import { SETTINGS_LABELS, SETTINGS_LABEL_TRANSLATIONS } from "./settingsLabels";

type LabelTable = ReadonlyMap<string, ReadonlyMap<string, string>>;

function labelTable(keys: readonly string[], translations: Record<TranslatedLanguage, readonly string[]>): LabelTable {
  return new Map(
    Object.entries(translations).map(([language, texts]) => [
      language,
      new Map(keys.map((key, index) => [key, texts[index]])),
    ]),
  );
}

const SETTINGS_TABLE = labelTable(SETTINGS_LABELS, SETTINGS_LABEL_TRANSLATIONS);
const NAV_TABLE = labelTable(NAV_LABELS, NAV_LABEL_TRANSLATIONS);

/** Labels that read differently on some screens but share a navigation table entry. */
const NAV_ALIASES: Readonly<Record<string, string>> = {
  "Save settings": "Save changes",
  Services: "Service Catalog",
};

/** 7 January 2024 was a Sunday; the week from it gives every weekday in order. */
const FIRST_SUNDAY = Date.UTC(2024, 0, 7);
const DAY_MS = 86_400_000;

/** The full name of a weekday (0 is Sunday) in a language, as the platform writes it. */
export function weekdayName(language: LanguageCode, day: number): string {
  return new Intl.DateTimeFormat(platformLocale(language), { weekday: "long", timeZone: "UTC" }).format(
    new Date(FIRST_SUNDAY + day * DAY_MS),
  );
}

/** A label in the interface language, or the English label unchanged when it has no translation. */
export function translateLabel(language: string, label: string): string {
  const settings = SETTINGS_TABLE.get(language)?.get(label);
  if (settings !== undefined) return settings;
  const nav = NAV_TABLE.get(language);
  const navigation = nav?.get(label) ?? nav?.get(NAV_ALIASES[label] ?? "");
  if (navigation !== undefined) return navigation;
  const day = (WEEKDAY_NAMES as readonly string[]).indexOf(label);
  if (day >= 0 && isLanguageCode(language)) return weekdayName(language, day);
  return label;
}

/** The English label a text of the interface language translates, or the text unchanged when it translates none. */
export function englishLabel(language: string, text: string): string {
  for (const table of [SETTINGS_TABLE, NAV_TABLE]) {
    const translations = table.get(language);
    if (!translations) continue;
    for (const [label, translated] of translations) if (translated === text) return label;
  }
  return text;
}
