import { nestsWithin, type JsonRecord } from "../values/json";
import { RECORD_TOO_DEEP } from "../values/textValidation";
import { checkStateOutline } from "../workspace/workspaceCheck";
import { forwarded } from "./forwardedPath";

export const NOT_A_BACKUP = "This is not a QUORIN KVT backup";
/**
 * The deepest backup a restore takes: a state as deep as the store takes one
 * (509 levels), one level down in the file; the native side takes the same.
 */
export const MAX_BACKUP_NESTING = 510;
const BACKUP_FORMAT = "quorin-kvt";
const BACKUP_VERSION = 1;

// A backup is a stored workspace, and a restore puts it back whole, as the
// store it came from held it: whatever its records hold (a stored amount that
// is not one, a text no editor takes, a link to a record that is gone; another
// tool may have written it) comes back as it was and is mended in its editor,
// as in that store. It is held to what the store and every screen need of a
// state (checkStateOutline): a list it lacks comes back empty, as the screens
// show it; it may nest as deep as the store keeps a state. It is checked here
// and sent whole.
export async function restoreBackup(backup: JsonRecord): Promise<unknown> {
  if (backup.format !== BACKUP_FORMAT || backup.version !== BACKUP_VERSION) throw new Error(NOT_A_BACKUP);
  if (!nestsWithin(backup, MAX_BACKUP_NESTING)) throw new Error(RECORD_TOO_DEEP);
  checkStateOutline(backup.state);
  return forwarded("restore", backup);
}
