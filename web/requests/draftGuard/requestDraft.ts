// The request-draft flag of the native side: raised while a request or work
// order editor holds unsaved changes, so that closing the window asks first
// and an update install waits.
import { backend } from "../../widgets/backend";

/** Tells the native side whether an editor holds unsaved changes; a failed report leaves the editor working and shows nothing. */
export function reportRequestDraft(dirty: boolean): Promise<void> {
  return backend().reportDraft("request-draft", dirty);
}
