// The automatic backups panel's view of the backend's status report and its form.
import { isRecord, type JsonRecord } from "../../rules/values/json";
import { tickedField, type EditorFields } from "../../rules/editing/editorFields";

export interface BackupCopy {
  name: string;
  createdAt: string | null;
  size: number;
  businessName: string;
  /** Whether a restore takes it, as the backend's listing says. */
  restorable: boolean;
}

/** The bytes of a stored workspace a restore replaced while it had no backup copy, kept as they were; no restore takes them. */
export interface KeptStateFile {
  name: string;
  folder: string;
  keptAt: string | null;
  size: number;
}

export interface BackupStatus {
  copies: BackupCopy[];
  keptStateFiles: KeptStateFile[];
  customFolder: string;
  defaultFolder: string;
  enabled: boolean;
  folder: string;
  frequencyHours: number;
  keep: number;
  lastAttemptAt: string | null;
  lastError: string;
  lastSavedAt: string | null;
  nextCheck: string | null;
}

/** The preferences as edited; `keep` holds the number field's text while it is typed. */
export interface BackupForm extends JsonRecord {
  enabled: boolean;
  frequencyHours: number;
  keep: number | string;
  folder: string;
}

export const DEFAULT_BACKUP_FORM: BackupForm = { enabled: true, frequencyHours: 24, keep: 30, folder: "" };

const DEFAULT_KEEP_SHOWN = 30;

export const FREQUENCY_CHOICES: ReadonlyArray<readonly [number, string]> = [
  [1, "Every hour"],
  [6, "Every 6 hours"],
  [12, "Every 12 hours"],
  [24, "Every 24 hours"],
  [168, "Every 7 days"],
];

/** The panel's preferences, as it names and shows them when another window changed them too. */
export const PREFERENCE_FIELDS: EditorFields = {
  enabled: tickedField("Automatic Backups"),
  frequencyHours: { caption: "Backup Frequency", shown: (hours) => FREQUENCY_CHOICES.find(([choice]) => choice === hours)?.[1] ?? `Every ${String(hours)} hours` },
  keep: { caption: "Copies To Keep" },
  folder: { caption: "Backup Folder", shown: (folder) => (typeof folder === "string" && folder !== "" ? folder : "The default folder") },
};

export function formFromStatus(status: BackupStatus): BackupForm {
  return { enabled: status.enabled, frequencyHours: status.frequencyHours, keep: status.keep, folder: status.customFolder };
}

/** The body of "backups/preferences": an empty copies field is sent as 0, which the backend refuses with its message. */
export function preferencesBody(form: BackupForm, folder = form.folder): JsonRecord {
  const keep = form.keep === "" ? 0 : Number(form.keep);
  return { enabled: form.enabled, frequencyHours: form.frequencyHours, keep, folder };
}

/** A time of the report as the browser's local date and time, or "Not yet". */
export function backupTimeText(time: unknown): string {
  if (typeof time !== "string" || time === "") return "Not yet";
  return new Date(time).toLocaleString();
}

/** Where a kept file lies, as the program's folders name it. */
export function keptFilePath(file: KeptStateFile): string {
  return file.folder ? `${file.folder}/${file.name}` : file.name;
}

/** A copy's size in kilobytes with one decimal: 10,342 bytes are "10.1 KB". */
export function copySizeText(size: number): string {
  return `${(size / 1024).toFixed(1)} KB`;
}

/** The explanation's count of kept copies: the field's text, or 30 when it is empty. */
export function keptCopiesText(keep: number | string): string {
  return keep === "" ? String(DEFAULT_KEEP_SHOWN) : String(keep);
}

/** The health line's title: a backup is there once a copy can be restored. */
export function healthTitle(status: BackupStatus): string {
  if (status.lastError) return "The latest backup could not finish";
  return status.copies.some((copy) => copy.restorable) ? "Your saved workspace has a backup" : "Your first saved backup is ready to create";
}

/** When the next copy is due, as the panel words it. */
export function nextCheckText(status: BackupStatus): string {
  if (!status.enabled) return "Automatic backups disabled";
  return status.nextCheck ? backupTimeText(status.nextCheck) : "On the next check";
}

/** The report as the panel reads it, with defaults for anything missing. */
export function readBackupStatus(answer: unknown): BackupStatus {
  const report = isRecord(answer) ? answer : {};
  const text = (value: unknown) => (typeof value === "string" ? value : "");
  const time = (value: unknown) => (typeof value === "string" ? value : null);
  const copies = Array.isArray(report.copies) ? report.copies.filter(isRecord) : [];
  const keptStateFiles = Array.isArray(report.keptStateFiles) ? report.keptStateFiles.filter(isRecord) : [];
  return {
    copies: copies.map((copy) => ({
      name: text(copy.name),
      createdAt: time(copy.createdAt),
      size: typeof copy.size === "number" ? copy.size : 0,
      businessName: text(copy.businessName),
      restorable: copy.restorable === true,
    })),
    keptStateFiles: keptStateFiles.map((file) => ({
      name: text(file.name),
      folder: text(file.folder),
      keptAt: time(file.keptAt),
      size: typeof file.size === "number" ? file.size : 0,
    })),
    customFolder: text(report.customFolder),
    defaultFolder: text(report.defaultFolder),
    enabled: report.enabled !== false,
    folder: text(report.folder),
    frequencyHours: typeof report.frequencyHours === "number" ? report.frequencyHours : DEFAULT_BACKUP_FORM.frequencyHours,
    keep: typeof report.keep === "number" ? report.keep : DEFAULT_KEEP_SHOWN,
    lastAttemptAt: time(report.lastAttemptAt),
    lastError: text(report.lastError),
    lastSavedAt: time(report.lastSavedAt),
    nextCheck: time(report.nextCheck),
  };
}

/** Within this time of the last backup's end, a key press on "Back up now" repeats the press before it. */
export const REPEATED_PRESS_MS = 500;

/**
 * Whether a press of "Back up now" repeats the press that made the last
 * backup, which may already have ended: the second click of a double click
 * (`detail` 2 or more), or a key pressed again at once (a key's press carries
 * `detail` 0). A later press, or a single click, makes another copy.
 */
export function isRepeatedPress(detail: number, now: number, lastEnded: number): boolean {
  if (detail > 1) return true;
  return detail === 0 && now - lastEnded < REPEATED_PRESS_MS;
}
