// Saving one client: the whole people catalog goes to the store with it.
import type { Workspace } from "../workspace/workspace";
import { buildClient, clientToForm, type Client, type ClientForm } from "../people/clients";
import { withRecord } from "../values/json";
import { commitPeopleCatalog } from "./peopleCatalogStore";

/** Builds the client of a checked form, saves the catalog, and hands `apply` the stored workspace. */
export async function saveClient(workspace: Workspace, form: ClientForm, apply: (workspace: Workspace) => void): Promise<Client> {
  const clients = workspace.state.clients ?? [];
  const stored = clients.find((client) => client.id === form.id);
  const client = buildClient(form, stored, clients, workspace.state);
  await commitPeopleCatalog(workspace, { clients: withRecord(clients, client) }, apply);
  return client;
}

/** The editor's form of a stored client of the workspace, if it is there. */
export function clientFormIn(workspace: Workspace, id: string): ClientForm | undefined {
  const client = (workspace.state.clients ?? []).find((entry) => entry.id === id);
  return client && clientToForm(client, workspace.state);
}
