// The people catalog on its way to and from the store: clients, employees,
// roles and attendance are saved whole through `save_people_catalog`, beside
// the workflow reducer, and the stored workspace read back is completed with
// them as every workspace taken in is.
import { clientOfForm, type ClientForm } from "../rules/people/clients";
import type { Client } from "../rules/state/storedRecords";
import { peopleCatalogToSave, type PeopleCatalog, type PeopleState } from "../rules/people/peopleCatalog";
import { applyPeopleCatalog, workspaceWithPeopleCatalog } from "../rules/people/peopleIntake";
import { withRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";
import { backend } from "./backend";

/** The stored workspace, completed: what the screens show after a save. */
export async function storedPeopleWorkspace(): Promise<Workspace> {
  return applyPeopleCatalog(await backend().stored<Workspace>());
}

/**
 * Saves the catalog and hands `apply` the workspace as stored after the save:
 * a workflow action that committed meanwhile stays in view beside
 * the catalog. A refused check sends nothing and applies nothing; after a
 * failed command the stored workspace is shown again when it can be read.
 */
export async function commitPeopleCatalog(
  workspace: Workspace,
  changes: Partial<PeopleCatalog>,
  apply: (workspace: Workspace) => void,
): Promise<PeopleCatalog> {
  const catalog = peopleCatalogToSave(workspace.state as PeopleState, changes);
  try {
    await backend().saveCatalog("save_people_catalog", workspace.id, catalog, workspace);
  } catch (error) {
    await storedPeopleWorkspace().then(apply, () => undefined);
    throw error;
  }
  apply(await storedPeopleWorkspace().catch(() => workspaceWithPeopleCatalog(workspace, catalog)));
  return catalog;
}

/** Saves the client of a checked form with the whole catalog, hands `apply` the stored workspace, and gives the client as stored. */
export async function saveClient(workspace: Workspace, form: ClientForm, apply: (workspace: Workspace) => void): Promise<Client> {
  const clients = workspace.state.clients ?? [];
  const client = clientOfForm(form, workspace.state);
  let shown: Workspace | undefined;
  await commitPeopleCatalog(workspace, { clients: withRecord(clients, client) }, (next) => {
    shown = next;
    apply(next);
  });
  // The client as stored: under the next free number when another writer took the one it was built with.
  return ((shown?.state.clients ?? []) as Client[]).find((entry) => entry.id === client.id) ?? client;
}
