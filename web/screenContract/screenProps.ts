// What the interface root hands every screen and dialog.
import type { Workspace } from "../rules/state/workspace";
import type { AppUpdates } from "./appUpdates";
import type { Notify } from "../widgets/notify";
import type { JsonRecord } from "../rules/values/json";
import type { PageId } from "./pages";
import type { Theme } from "../widgets/theme";
import type { StoredNow } from "../widgets/openOnStored";

/** A screen's request for a dialog; `data` is the dialog's own copy of what was passed. */
export interface ModalRequest {
  kind: string;
  data: JsonRecord;
}

/** What the settings page receives beside every screen's properties: the application keeps its section and draft. */
export interface SettingsPageProps {
  section: string;
  setSection: (section: string) => void;
  /** The preferences copy of the workspace settings, edited as the page's draft. */
  settings: JsonRecord;
  setSettings: (settings: JsonRecord) => void;
  /** The stored settings the draft began from. */
  openedSettings: JsonRecord;
  /** Begins the draft again from stored settings, showing `draft` (the stored settings when not given). */
  restartDraft: (stored: JsonRecord, draft?: JsonRecord) => void;
  theme: Theme;
  setTheme: (theme: Theme) => void;
  logout: () => Promise<void>;
  /** The app-update state, kept across pages: an install runs on while the owner works elsewhere. */
  updates: AppUpdates;
  replayGuide: () => void;
}

export interface ScreenProps {
  workspace: Workspace;
  /** Takes a new workspace in, normalized as every workspace the page takes in. */
  apply: (workspace: Workspace | null) => void;
  /** The workspace as stored: the one shown while no other window stored since, else the stored one, taken in first. */
  storedNow: StoredNow;
  notify: Notify;
  open: (kind: string, data?: unknown) => void;
  close: () => void;
  /** Runs a workflow action; a payload that is a whole record or section names the form its screen opened, in the payload's shape, as `openedPayload`. */
  action: (name: string, payload: unknown, openedPayload?: unknown) => Promise<unknown>;
  /** Saves a record of a collection; `openedForm` is the record's form as the editor opened it. */
  save: (collection: string, data: unknown, openedForm?: unknown) => Promise<unknown>;
  run: (task: () => Promise<unknown>) => Promise<void>;
  busy: boolean;
  error: string;
  /** The error line's turn: a new one draws the line anew, the same message included. */
  errorTurn: number;
  name: (collection: string, id: string, field?: string) => string;
  newRequest: (clientId?: string) => void;
  translate: (label: string) => string;
  language: string;
  openOrder: (order: JsonRecord) => void;
  initialFilter: string;
  /** Goes to a page with a filter: for the overview, whose figures lead to the work they count. */
  navigate?: (page: PageId, filter?: string) => void;
  kind?: string;
  modal?: ModalRequest;
  settingsPage?: SettingsPageProps;
}
