// The settings draft: field ids, edits by key path, issues and text size steps.
import { sameJson } from "../rules/values/canonicalJson";
import { draftOnStored, type FieldConflict } from "../rules/editing/editingRoad";
import { captionedFields, tickedField, type EditorFields } from "../rules/editing/editorFields";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { WEEKDAY_NAMES, settingsFields, settingsOfFields, type SettingsIssue } from "../rules/state/settings";
import { readStored } from "../rules/values/storedNumbers";

export const ZOOM_MIN = 80;
export const ZOOM_MAX = 140;
export const ZOOM_DEFAULT = 100;
const ZOOM_STEP = 10;

/** The element id of a settings field: "hours.1.start" is "setting-hours-1-start". */
export function settingFieldId(key: string): string {
  return `setting-${key.replaceAll(".", "-")}`;
}

/** A copy of the draft with the value at a dotted key path ("hours.1.start") set; the path's lists and objects are copied. */
export function withSetting(draft: JsonRecord, key: string, value: unknown): JsonRecord {
  const [head, ...rest] = key.split(".");
  if (rest.length === 0) return { ...draft, [head]: value };
  const inner = draft[head];
  if (Array.isArray(inner)) {
    const index = Number(rest[0]);
    const copy = [...inner];
    const element = copy[index];
    copy[index] = rest.length === 1 ? value : withSetting(isRecord(element) ? element : {}, rest.slice(1).join("."), value);
    return { ...draft, [head]: copy };
  }
  return { ...draft, [head]: withSetting(isRecord(inner) ? inner : {}, rest.join("."), value) };
}

/** The issues left after a field changed: those of its key and of the keys below it go. */
export function issuesAfterEdit(issues: readonly SettingsIssue[], key: string): SettingsIssue[] {
  return issues.filter((issue) => issue.key !== key && !issue.key.startsWith(`${key}.`));
}

/** The first issue that names a key, if any. */
export function issueOf(issues: readonly SettingsIssue[], key: string): SettingsIssue | undefined {
  return issues.find((issue) => issue.key === key);
}

/**
 * The draft moved onto stored settings: those settings, with each field the
 * draft changed from the settings it opened on as the draft holds it, and the fields another
 * window changed too (each day of the opening hours is a field of its own).
 */
export function settingsOnStored(openedSettings: JsonRecord, draft: JsonRecord, stored: JsonRecord): { draft: JsonRecord; conflicts: FieldConflict[] } {
  const moved = draftOnStored(settingsFields(openedSettings), settingsFields(draft), settingsFields(stored));
  return { draft: settingsOfFields(moved.draft), conflicts: moved.conflicts };
}

// The sections of the settings fields outside the business profile.
const SECTION_OF_FIELD: ReadonlyArray<readonly [RegExp, string]> = [
  [/^(hours\.\d+|enforceHours)$/, "Opening hours"],
  [/^defaultStatus$/, "Visit preferences"],
  [/^(language|direction)$/, "Language & layout"],
  [/^(zoom|shortcuts)$/, "Text size & keyboard shortcuts"],
];

/** The issue that marks, describes and leads to a field another window changed too: a day of the opening hours by its opening time. */
export function conflictIssue(field: string, message: string): SettingsIssue {
  const section = SECTION_OF_FIELD.find(([pattern]) => pattern.test(field))?.[1] ?? "Business profile";
  return { section, key: /^hours\.\d+$/.test(field) ? `${field}.start` : field, message };
}

// A day of the opening hours: its times, and whether it is closed.
function dayHoursShown(day: unknown): string {
  if (!isRecord(day)) return "(empty)";
  const times = `${textOf(day.start)}–${textOf(day.end)}`;
  return day.open === false ? `Closed (${times} when open)` : times;
}

/** The settings fields by the captions the settings screen shows them with: a day of the opening hours ("hours.1") by the day's name. */
export const SETTINGS_FIELDS: EditorFields = {
  ...captionedFields({
  name: "Business name",
  type: "Business type",
  email: "Contact email",
  phone: "Phone number",
  address: "Business address",
  website: "Website",
  currency: "Currency",
  defaultStatus: "Default status for a newly scheduled visit",
  language: "Language",
  direction: "Layout direction",
  zoom: "Interface size",
  }),
  ...Object.fromEntries(WEEKDAY_NAMES.map((day, index) => [`hours.${index}`, { caption: day, shown: dayHoursShown }])),
  enforceHours: tickedField("Enforce opening hours"),
  shortcuts: tickedField("Enable keyboard shortcuts"),
};

/** Whether the draft differs from the saved settings, whatever the order of their keys. */
export function isDraftDirty(draft: JsonRecord, saved: unknown): boolean {
  return !sameJson(draft, saved ?? {});
}

/** The text size one step smaller (-1) or larger (+1), from the size rounded to a step and kept within bounds. */
export function zoomStep(zoom: unknown, direction: -1 | 1): number {
  const current = readStored("textSize", zoom) ?? ZOOM_DEFAULT;
  const stepped = Math.round(current / ZOOM_STEP) * ZOOM_STEP + direction * ZOOM_STEP;
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, stepped));
}

/** The draft's text size, or the default when it holds none. */
export function zoomOf(draft: JsonRecord): number {
  return readStored("textSize", draft.zoom) ?? ZOOM_DEFAULT;
}
