// Reading a backup file chosen for a restore: its size, its JSON and its envelope.
import { BACKUP_IMPORT_LIMIT_BYTES } from "../../rules/state/workspace";
import { isRecord, type JsonRecord } from "../../rules/values/json";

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
 * The backup in a file's bytes. Bytes that are not UTF-8 text, a text that is
 * not JSON and a wrong envelope all give the backup message; so does a
 * `version` written as anything but the whole number 1 ("1.0" included), as
 * the program refuses that copy when it lists the backup folder.
 */
export function parseRestoreFile(bytes: BufferSource, name: string): RestoreCandidate {
  let text: string;
  let data: unknown;
  try {
    text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    data = JSON.parse(text);
  } catch {
    throw new Error(NOT_A_WORKSPACE_BACKUP);
  }
  if (!isRecord(data) || topLevelMemberText(text, "version") !== "1") throw new Error(NOT_A_WORKSPACE_BACKUP);
  return restoreCandidate(data, name);
}

// The end of the string whose opening quote is at `opening`: after its first quote not escaped.
function stringEnd(text: string, opening: number): number {
  let at = opening;
  for (;;) {
    at = text.indexOf('"', at + 1);
    let slashes = 0;
    while (text[at - 1 - slashes] === "\\") slashes += 1;
    if (slashes % 2 === 0) return at + 1;
  }
}

const STRUCTURE = /["[\]{}]/g;
const WORD_END = /[\s,\]}]|$/g;

// The end of the value that starts at `from`, in a text that is JSON.
function valueEnd(text: string, from: number): number {
  if (text[from] === '"') return stringEnd(text, from);
  if (text[from] !== "{" && text[from] !== "[") {
    WORD_END.lastIndex = from;
    return WORD_END.exec(text)!.index;
  }
  let depth = 0;
  STRUCTURE.lastIndex = from;
  for (;;) {
    const at = STRUCTURE.exec(text)!.index;
    const c = text[at];
    if (c === '"') STRUCTURE.lastIndex = stringEnd(text, at);
    else if (c === "{" || c === "[") depth += 1;
    else if (--depth === 0) return at + 1;
  }
}

/**
 * The text, as written, of the last top-level member named `key` (the one
 * JSON.parse keeps) of a text that is a JSON object.
 */
function topLevelMemberText(text: string, key: string): string | undefined {
  let found: string | undefined;
  let at = text.indexOf("{") + 1;
  for (;;) {
    const opening = text.indexOf('"', at);
    if (opening < 0) return found;
    const closing = stringEnd(text, opening);
    let start = text.indexOf(":", closing) + 1;
    while (/\s/.test(text[start])) start += 1;
    const end = valueEnd(text, start);
    if (JSON.parse(text.slice(opening, closing)) === key) found = text.slice(start, end);
    at = end;
  }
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
