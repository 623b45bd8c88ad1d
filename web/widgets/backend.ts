// The road from the screens and widgets to the native side. The application
// builds it and installs it once before anything is drawn; nothing below the
// application sends anything any other way, so every save, read and command
// goes through the one queue, the held workspace and the text checks it keeps.
import { DESKTOP_ACTION_FAILED } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import type { CatalogBase } from "../rules/editing/catalogEdit";

/**
 * The native side's flags of unsaved drafts: while one is raised an update install waits; while a request or work
 * order editor's is raised, closing the window asks first.
 */
export const DRAFT_FLAGS = ["request-draft", "settings-draft"] as const;
export type DraftFlag = (typeof DRAFT_FLAGS)[number];

export interface Backend {
  /** Carries out a backend path; every text of a body the owner wrote is checked before anything is sent. */
  request<T = unknown>(path: string, body?: unknown): Promise<T>;
  /** Calls a named command of the native side with its arguments. */
  command<T = unknown>(name: string, args?: JsonRecord): Promise<T>;
  /** The workspace as stored: the one held since the last answer, else the one the native side reads now. */
  stored<T>(): Promise<T>;
  /** Saves a catalog through its command, after earlier writes, as the changes it makes to the stored workspace. */
  saveCatalog(command: string, businessId: string, catalog: unknown, base?: CatalogBase): Promise<unknown>;
  /** Whether the stored workspace holds more than one save made on the view `before` was read in. */
  othersStoredSince(before: unknown): boolean;
  /** Stores the zone of every record as the stored zones give it; gives the workspace as stored. */
  assignZones(): Promise<JsonRecord>;
  /** Fetches a JSON document from a backend path and offers it for saving; the saved path, or null when cancelled. */
  downloadJson(path: string, fileName: string): Promise<string | null>;
  /** Raises or lowers a draft flag; only the latest value asked for is sent, and a failed report leaves the flag as it was. */
  reportDraft(flag: DraftFlag, dirty: boolean): Promise<void>;
}

let installed: Backend | undefined;

/** Installs the application's road; called once at start. */
export function installBackend(backend: Backend): void {
  installed = backend;
}

/** The application's road to the native side. */
export function backend(): Backend {
  if (!installed) throw new Error(DESKTOP_ACTION_FAILED);
  return installed;
}
