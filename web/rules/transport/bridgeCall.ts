// The one road to the native side: a named command through the desktop
// bridge, or a backend path through its `api_call` command. Whatever the
// native side rejects with reaches the caller as an error in its own words.
import { desktopBridge } from "../../platform/desktopBridge";
import { isRecord, type JsonRecord } from "../values/json";
import { RefusalError, type RefusalKind } from "../values/failure";

export const DESKTOP_ACTION_FAILED = "The desktop action could not finish. Please try again.";
/** The native side's refusal of changes made on a state it no longer holds. */
export const WORKSPACE_CHANGED = "The workspace changed while this action ran. Please try again.";

/** The opening of the native side's refusal of preferences another window changed too, which names their labels. */
const CHANGED_ELSEWHERE = "Another window changed ";

/** The kind of a refusal the native side words: the store's refusal of a stale view, the preferences' conflict, else a check. */
function nativeRefusalKind(message: string): RefusalKind {
  if (message === WORKSPACE_CHANGED) return "stale";
  return message.startsWith(CHANGED_ELSEWHERE) ? "conflict" : "check";
}

/**
 * An error from a rejection: an error stays as it is; a text, or an object's
 * text message, becomes a refusal of the kind its native words say.
 */
export function toError(rejection: unknown, fallback = DESKTOP_ACTION_FAILED): Error {
  if (rejection instanceof RefusalError) return rejection;
  if (rejection instanceof Error) {
    const kind = nativeRefusalKind(rejection.message);
    return kind === "check" ? rejection : new RefusalError(rejection.message, [], kind);
  }
  const text = typeof rejection === "string" ? rejection : isRecord(rejection) && typeof rejection.message === "string" ? rejection.message : "";
  const message = text.trim() || fallback;
  return new RefusalError(message, [], nativeRefusalKind(message));
}

/** Calls a named command of the desktop bridge; outside the desktop shell it fails with the default message. */
export async function callBridge(command: string, args: JsonRecord): Promise<unknown> {
  const bridge = desktopBridge();
  if (!bridge) throw new Error(DESKTOP_ACTION_FAILED);
  try {
    return await bridge.invoke(command, args);
  } catch (rejection) {
    throw toError(rejection);
  }
}

/** Sends a backend path as it is, a missing body as null. */
export function apiCall(path: string, body: unknown): Promise<unknown> {
  return callBridge("api_call", { path, body: body === undefined ? null : body });
}
