// Reading a backup file chosen for a restore: its size, its JSON and its envelope.
import { BACKUP_IMPORT_LIMIT_BYTES } from "../rules/backendClient";
import { isRecord, type JsonRecord } from "../rules/json";

export const RESTORE_TOO_LARGE = "Choose a backup smaller than the 120 MB import limit.";
export const NOT_A_WORKSPACE_BACKUP = "Choose a valid QUORIN workspace backup (.json).";

/** A backup chosen for a restore, with its file name; one kept in the backup folder is restored by the program from its file. */
export interface RestoreCandidate {
  data: JsonRecord;
  name: string;
  savedCopy?: boolean;
}

/** Refuses a file over the import limit before it is read. */
export function checkRestoreSize(size: number): void {
  if (size > BACKUP_IMPORT_LIMIT_BYTES) throw new Error(RESTORE_TOO_LARGE);
}

/**
 * The backup in a file's bytes. Bytes that are not UTF-8 text throughout or not one JSON value give the backup
 * message, as a wrong envelope does: the backup folder's listing refuses such a copy alike.
 */
export function parseRestoreFile(bytes: ArrayBuffer | Uint8Array, name: string): RestoreCandidate {
  let data: unknown;
  try {
    data = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
  } catch {
    throw new Error(NOT_A_WORKSPACE_BACKUP);
  }
  return restoreCandidate(data, name);
}

/** A backup offered for a restore, chosen as a file or kept in the backup folder; a wrong envelope gives the backup message. */
export function restoreCandidate(data: unknown, name: string): RestoreCandidate {
  const state = isRecord(data) ? data.state : undefined;
  const settings = isRecord(state) ? state.settings : undefined;
  const valid =
    isRecord(data) &&
    data.format === "quorin-kvt" &&
    data.version === 1 &&
    isRecord(state) &&
    state.schema === 1 &&
    isRecord(settings) &&
    typeof settings.name === "string";
  if (!valid) throw new Error(NOT_A_WORKSPACE_BACKUP);
  return { data: data as JsonRecord, name };
}

/** The business name a backup holds. */
export function backupBusinessName(candidate: RestoreCandidate): string {
  const state = candidate.data.state as JsonRecord;
  return String((state.settings as JsonRecord).name);
}
