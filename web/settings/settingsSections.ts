// The sections of the settings page, in menu order, with the line under each title.

export const SETTINGS_SECTIONS = [
  "Business profile",
  "Opening hours",
  "Visit preferences",
  "Appearance",
  "Language & layout",
  "Text size & keyboard shortcuts",
  "App updates",
  "Account & security",
  "Data & backups",
  "Getting started",
] as const;

export type SettingsSection = (typeof SETTINGS_SECTIONS)[number];

export const SETTINGS_SECTION_INTROS: Readonly<Record<SettingsSection, string>> = {
  "Business profile": "The details behind every service visit.",
  "Opening hours": "Set a working week that fits your field team.",
  "Visit preferences": "Start each service visit with the right defaults.",
  Appearance: "A familiar workspace, in a different light.",
  "Language & layout": "Make yourself at home. Your records stay as you wrote them.",
  "Text size & keyboard shortcuts": "A little more comfortable. A little quicker to get around.",
  "App updates": "Know which version is running on this computer.",
  "Account & security": "Your owner account, protected on this computer.",
  "Data & backups": "Keep your work close, and keep a copy.",
  "Getting started": "A clear path from the first call to the finished visit.",
};

/** The sections whose fields edit the settings draft; they share one form and its save bar. */
const DRAFT_SECTION_COUNT = 6;

export function isDraftSection(section: SettingsSection): boolean {
  return SETTINGS_SECTIONS.indexOf(section) < DRAFT_SECTION_COUNT;
}

/** The section a name shows: the first section when the name is not one of them. */
export function shownSection(name: string): SettingsSection {
  return (SETTINGS_SECTIONS as readonly string[]).includes(name) ? (name as SettingsSection) : SETTINGS_SECTIONS[0];
}

/** The name a section is shown under in the menu and as its title. */
export function sectionDisplayName(section: SettingsSection): string {
  return section === "Data & backups" ? "Backups & recovery" : section;
}

/** The section's position as two digits with the page's name: "03 / SETTINGS". */
export function sectionEyebrow(section: SettingsSection): string {
  return `${String(SETTINGS_SECTIONS.indexOf(section) + 1).padStart(2, "0")} / SETTINGS`;
}
