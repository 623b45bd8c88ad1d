// The people catalog on its way to and from the store: clients, employees,
// roles and attendance are saved whole through `save_people_catalog`, beside
// the workflow reducer, and the stored workspace read back is completed with
// them as every workspace taken in is.
import type { Workspace } from "../workspace/workspace";
import { latestWorkspace } from "./latestWorkspace";
import { saveCatalogCommand } from "./catalogCommand";
import { checkPeopleCatalog, peopleCatalog, type PeopleCatalog, type PeopleState } from "../people/peopleCatalog";
import { applyPeopleCatalog, workspaceWithPeopleCatalog } from "../people/peopleIntake";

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
