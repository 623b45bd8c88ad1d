// Actions, preferences and restores take their own roads here; every other
// path goes to `api_call` as it is. Paths that store the workspace wait for
// the writes before them.
import { isRecord, type JsonRecord } from "../values/json";
import { checkRecordTexts, MAX_RECORD_DEPTH } from "../values/textValidation";
import { editedPart } from "../values/editedPart";
import { commitAction } from "./actionCommit";
import { restoreBackup } from "./backupRestore";
import { forwarded, isWritePath } from "./forwardedPath";
import { commitPreferences } from "./preferencesCommit";
import { enqueueWrite } from "./writeQueue";

function routeOf(path: string): string {
  return path.replace(/^\/+/, "");
}

/** Carries out a backend path: the local roads of actions, preferences and restores, else `api_call` as it is. */
export function routeApiCall(path: string, body?: unknown): Promise<unknown> {
  const route = routeOf(path);
  const fields: JsonRecord = isRecord(body) ? body : {};
  const run = (): Promise<unknown> => {
    switch (route) {
      case "preferences":
        return commitPreferences(fields);
      case "restore":
        return restoreBackup(fields);
      case "action":
        return commitAction(fields);
      default:
        return forwarded(route, body);
    }
  };
  return isWritePath(route) ? enqueueWrite(run) : run();
}

// What of a body the owner wrote: with the payload as its screen opened it
// (`origin`), only the members of the payload that differ from it.
function typedPart(body: unknown): unknown {
  if (!isRecord(body)) return body;
  const payload = body.origin === undefined ? body.payload : editedPart(body.payload, body.origin);
  return { ...body, origin: undefined, payload };
}

/**
 * The single entry for backend paths; every text of a body the owner wrote
 * is checked before anything is sent: not its `origin`, the payload as its
 * screen opened it, nor what the payload keeps of it. A restore's body is a
 * stored workspace, whose texts nobody typed here: its own road checks it
 * (restoreBackup).
 */
export async function apiRequest<T = unknown>(path: string, body?: unknown): Promise<T> {
  if (body !== undefined && routeOf(path) !== "restore") {
    checkRecordTexts(typedPart(body), MAX_RECORD_DEPTH);
  }
  return (await routeApiCall(path, body)) as T;
}
