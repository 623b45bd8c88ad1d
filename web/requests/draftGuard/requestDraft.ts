// The request-draft flag of the native side: raised while a request or work
// order editor holds unsaved changes, so that closing the window asks first
// and an update install waits.
import { apiRequest } from "../../rules/transport/apiRequest";
import { inDesktopShell } from "../../platform/desktopBridge";
import { latestValueSender } from "../../rules/transport/latestValueSender";

// A failed report leaves the flag as it was; the editor keeps working and nothing is shown.
const sendRequestDraft = latestValueSender((dirty: boolean) => apiRequest("request-draft", { dirty }));

/** Tells the native side whether an editor holds unsaved changes. */
export function reportRequestDraft(dirty: boolean): Promise<void> {
  return sendRequestDraft(dirty);
}

// A freshly loaded page has no editor open: a flag an earlier page left raised is cleared.
if (inDesktopShell()) void reportRequestDraft(false);
