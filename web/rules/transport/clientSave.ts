// Saving one client: the whole people catalog goes to the store with it.
import type { Workspace } from "../workspace/workspace";
import { buildClient, clientToForm, type Client, type ClientForm } from "../people/clients";
import { withRecord } from "../values/json";
import { commitPeopleCatalog } from "./peopleCatalogStore";

/** Builds the client of a checked form, saves the catalog, hands `apply` the stored workspace, and gives the client as stored. */
export async function saveClient(workspace: Workspace, form: ClientForm, apply: (workspace: Workspace) => void): Promise<Client> {
  const clients = workspace.state.clients ?? [];
  const stored = clients.find((client) => client.id === form.id);
  const client = buildClient(form, stored, clients, workspace.state);
  let shown: Workspace | undefined;
  await commitPeopleCatalog(workspace, { clients: withRecord(clients, client) }, (next) => {
    shown = next;
    apply(next);
  });
  // The client as stored: under the next free number when another writer took the one it was built with.
  return ((shown?.state.clients ?? []) as Client[]).find((entry) => entry.id === client.id) ?? client;
}

/** The editor's form of a stored client of the workspace, if it is there. */
export function clientFormIn(workspace: Workspace, id: string): ClientForm | undefined {
  const client = (workspace.state.clients ?? []).find((entry) => entry.id === id);
  return client && clientToForm(client, workspace.state);
}
