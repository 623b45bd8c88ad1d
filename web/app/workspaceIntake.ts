// How the root takes a workspace in.
import type { Workspace } from "../rules/state/workspace";
import { applyPeopleCatalog } from "../rules/people/peopleIntake";
import type { JsonRecord } from "../rules/values/json";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import { readableSettings } from "../rules/state/settings";
import { unreadableStateMessage, workspaceShapeIssue } from "../rules/workspace/workspaceShape";
import { COLLECTIONS, type StoredRecord, type WorkspaceState } from "../rules/state/workspaceState";

/** The backend's text saying why the workspace's stored state cannot be read; the empty text when it can. */
export function unreadableStateOf(workspace: Workspace | null): string {
  const said = workspace?.unreadableState;
  return typeof said === "string" ? said : "";
}

// What a failure of the intake itself is told as: the state passed the program's reading, yet a screen's reader refused it.
const INTAKE_FAILURE_REASON = "its records hold values the workspace cannot show";

/** The workspace held as one whose stored state cannot be read, for the reason given. */
function unreadableWorkspace(workspace: Workspace, reason: string): Workspace {
  return { ...workspace, state: null as unknown as WorkspaceState, unreadableState: unreadableStateMessage(reason) };
}

/** The state as the screens read it: a missing or null collection is an empty list, and odd settings are unset. */
function readableState(state: WorkspaceState): WorkspaceState {
  const readable: JsonRecord = { ...state, settings: readableSettings(state.settings) };
  for (const name of COLLECTIONS) readable[name] ??= [];
  return readable as WorkspaceState;
}

/**
 * The normalizing apply: every screen sees the workspace with its services and
 * products upgraded, its registry migrated, its service zones assigned and the
 * people catalog completed (numbered clients, the role catalog, the default
 * workday), in that order. A state of a shape the page cannot take in whole,
 * or one the apply cannot read, is held as a state that cannot be read: the
 * owner is shown why and restores a backup copy over it.
 */
export function normalizeWorkspace(workspace: Workspace): Workspace {
  // A state that cannot be read is taken as it is: only its recovery screen reads it.
  if (unreadableStateOf(workspace)) return workspace;
  const issue = workspaceShapeIssue(workspace.state);
  if (issue) return unreadableWorkspace(workspace, issue);
  try {
    return applyPeopleCatalog(applyCatalogs({ ...workspace, state: readableState(workspace.state) }));
  } catch {
    return unreadableWorkspace(workspace, INTAKE_FAILURE_REASON);
  }
}

/** The named field of a record in a collection, or the empty text. */
export function recordField(workspace: Workspace, collection: string, id: string, field = "name"): string {
  if (!id) return "";
  const records = (workspace.state as JsonRecord)[collection];
  if (!Array.isArray(records)) return "";
  const record = (records as StoredRecord[]).find((entry) => entry?.id === id);
  const value = record?.[field];
  // A field another tool stored as a list or an object has no text to show.
  return typeof value === "string" || typeof value === "number" ? String(value) : "";
}

/** The template of a new service request for a client. */
export function newRequestTemplate(workspace: Workspace, clientId = ""): JsonRecord {
  const state = workspace.state as JsonRecord;
  const sites = Array.isArray(state.sites) ? (state.sites as StoredRecord[]) : [];
  const clients = Array.isArray(state.clients) ? (state.clients as StoredRecord[]) : [];
  const client = clientId ? clients.find((entry) => entry.id === clientId) : undefined;
  const text = (value: unknown) => (typeof value === "string" ? value : "");
  return {
    clientId,
    siteId: clientId ? (sites.find((site) => site.clientId === clientId)?.id ?? "") : "",
    assetId: "",
    priority: "Normal",
    issue: "",
    contact: text(client?.phone) || text(client?.email),
    preferred: "",
    serviceId: "",
  };
}

const NOTICE_NOTE_LINES = 2;
const NOTICE_NOTE_CHARACTERS = 160;

/** The first lines of release notes, short enough for a notice; "…" marks what was left for the settings page. */
export function releaseNotesPreview(notes: string): string {
  const lines = notes.split(/\r\n|\r|\n/).map((line) => line.trim()).filter(Boolean);
  let preview = lines.slice(0, NOTICE_NOTE_LINES).join(" ");
  let cut = lines.length > NOTICE_NOTE_LINES;
  if (preview.length > NOTICE_NOTE_CHARACTERS) {
    const kept = preview.slice(0, NOTICE_NOTE_CHARACTERS);
    const space = kept.lastIndexOf(" ");
    preview = (space > NOTICE_NOTE_CHARACTERS / 2 ? kept.slice(0, space) : kept).trimEnd();
    cut = true;
  }
  return cut ? `${preview}…` : preview;
}

/** The toast of an available update. */
export function updateNotice(answer: { available?: boolean; version?: string; notes?: string } | null): string {
  if (!answer?.available) return "";
  const notes = typeof answer.notes === "string" ? releaseNotesPreview(answer.notes) : "";
  return `KVT ${answer.version ?? ""} is available. ${notes} Open Settings → App updates to install.`;
}
