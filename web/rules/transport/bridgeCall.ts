// The one road to the native side: a named command through the desktop
// bridge, or a backend path through its `api_call` command. Whatever the
// native side rejects with reaches the caller as an error in its own words.
import { desktopBridge } from "../../platform/desktopBridge";
import { DESKTOP_ACTION_FAILED } from "../values/failure";
import type { JsonRecord } from "../values/json";
import { errorOfRejection } from "./answerKind";


/**
 * An error from a rejection: a refusal the native side coded becomes a
 * refusal of its kind and fields; any other error stays as it is; a text, or
 * an object's text message, becomes a check of no field.
 */
export function toError(rejection: unknown, fallback = DESKTOP_ACTION_FAILED): Error {
  return errorOfRejection(rejection, fallback);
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
