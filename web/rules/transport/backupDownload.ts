import { BACKUP_IMPORT_LIMIT_BYTES } from "../state/workspace";
import { routeApiCall } from "./apiRequest";
import { invokeCommand } from "./invokeCommand";

export const BACKUP_TOO_LARGE = "This workspace is larger than the 120 MB backup limit, so a backup of it could not be restored.";

/**
 * The text a backup file is saved as: indented by two spaces when that fits the
 * restore's size limit, else compact, so that every saved backup can be read
 * back; a document that does not fit even compact is refused.
 */
export function backupFileText(document: unknown, limitBytes = BACKUP_IMPORT_LIMIT_BYTES): string {
  const indented = JSON.stringify(document, null, 2);
  if (new Blob([indented]).size <= limitBytes) return indented;
  const compact = JSON.stringify(document);
  if (new Blob([compact]).size <= limitBytes) return compact;
  throw new Error(BACKUP_TOO_LARGE);
}

/** Fetches a JSON document from a backend path and offers it for saving; gives the saved path, or null when cancelled. */
export async function downloadJson(path: string, fileName: string): Promise<string | null> {
  const content = backupFileText(await routeApiCall(path));
  return invokeCommand<string | null>("save_json_file", { filename: fileName.replaceAll(":", "-"), content });
}
