// The people catalog on its way to and from the store: clients, employees,
// roles and attendance are saved whole through `save_people_catalog`, beside
// the workflow reducer, and every workspace taken in is completed with them.
import type { Workspace } from "../rules/workspace/workspace";
import { saveCatalogCommand } from "../rules/transport/catalogCommand";
import { latestWorkspace } from "../rules/transport/latestWorkspace";
import { checkPeopleCatalog, peopleCatalog, type PeopleCatalog, type PeopleState } from "../rules/people/peopleCatalog";
import { assignZones } from "../rules/catalogs/serviceZones";
import type { WorkspaceState } from "../rules/workspace/workspaceState";

/** A copy of the workspace whose state carries the catalog, with zones assigned. */
export function workspaceWithPeopleCatalog(workspace: Workspace, catalog: Partial<PeopleCatalog>): Workspace {
  const state = { ...workspace.state, ...catalog } as WorkspaceState;
  return { ...workspace, state: assignZones(state) };
}

/** The workspace as every screen sees it: numbered clients, a complete role catalog, default attendance settings. */
export function applyPeopleCatalog(workspace: Workspace): Workspace {
  return workspaceWithPeopleCatalog(workspace, peopleCatalog(workspace.state as PeopleState));
}

/** The whole catalog to save: the state's catalog with the given keys put over it, then completed. */
export function catalogToSave(workspace: Workspace, changes: Partial<PeopleCatalog>): PeopleCatalog {
  return peopleCatalog({ ...(workspace.state as PeopleState), ...changes });
}

function checkedCatalog(workspace: Workspace, changes: Partial<PeopleCatalog>): PeopleCatalog {
  return checkPeopleCatalog(catalogToSave(workspace, changes), peopleCatalog(workspace.state as PeopleState));
}

async function sendCatalog(workspace: Workspace, catalog: PeopleCatalog): Promise<void> {
  await saveCatalogCommand("save_people_catalog", workspace.id, catalog, workspace);
}

/** The stored workspace, completed: what the screens show after a save. */
export async function storedWorkspace(): Promise<Workspace> {
  return applyPeopleCatalog(await latestWorkspace<Workspace>());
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
  const catalog = checkedCatalog(workspace, changes);
  try {
    await sendCatalog(workspace, catalog);
  } catch (error) {
    await storedWorkspace().then(apply, () => undefined);
    throw error;
  }
  apply(await storedWorkspace().catch(() => workspaceWithPeopleCatalog(workspace, catalog)));
  return catalog;
}
