// Intake: a request or maintenance plan taken for a client and a site that
// may be typed on the spot; each record is saved and the state checked in turn.
import { fail } from "../values/failure";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { saveRecord } from "./recordSave";
import { checkChangedWorkspaceState } from "./workspaceChangeCheck";
import type { WorkspaceState } from "../state/workspaceState";

const INTAKE_COLLECTIONS = ["requests", "maintenance"];

/** Saves an intake record, first adding its typed client and site, each checked against `stored`; gives the saved record. */
export function intakeRecord(state: WorkspaceState, payload: JsonRecord, now: string, owner: string, stored?: WorkspaceState): JsonRecord {
  if (!INTAKE_COLLECTIONS.includes(payload.collection as string)) fail("Invalid intake collection");
  const data: JsonRecord = isRecord(payload.data) ? { ...payload.data } : {};
  const saveChecked = (collection: string, record: JsonRecord) => {
    const saved = saveRecord(state, collection, record, now, owner);
    checkChangedWorkspaceState(state, stored);
    return saved;
  };
  if (isBlank(data.clientId)) {
    if (isBlank(data.newClient)) fail("Client name is required");
    const contact = textOf(data.contact);
    const byEmail = contact.includes("@");
    const client = saveChecked("clients", { name: data.newClient, email: byEmail ? contact : "", phone: byEmail ? "" : contact });
    data.clientId = client.id;
  }
  if (isBlank(data.siteId)) {
    if (isBlank(data.newSite)) fail("Site name or address is required");
    const site = saveChecked("sites", { clientId: data.clientId, name: data.newSite, address: data.newSite });
    data.siteId = site.id;
  }
  delete data.newClient;
  delete data.newSite;
  return saveChecked(payload.collection as string, data);
}
