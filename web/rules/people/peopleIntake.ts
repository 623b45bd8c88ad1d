// The people catalog as every screen sees a workspace taken in: clients
// numbered, the role catalog complete and attendance settings defaulted.
import type { Workspace } from "../state/workspace";
import type { WorkspaceState } from "../state/workspaceState";
import { assignZones } from "../catalogs/serviceZones";
import { peopleCatalog, type PeopleCatalog, type PeopleState } from "./peopleCatalog";

/** A copy of the workspace whose state carries the catalog, with zones assigned. */
export function workspaceWithPeopleCatalog(workspace: Workspace, catalog: Partial<PeopleCatalog>): Workspace {
  const state = { ...workspace.state, ...catalog } as WorkspaceState;
  return { ...workspace, state: assignZones(state) };
}

/** The workspace as every screen sees it: numbered clients, a complete role catalog, default attendance settings. */
export function applyPeopleCatalog(workspace: Workspace): Workspace {
  return workspaceWithPeopleCatalog(workspace, peopleCatalog(workspace.state as PeopleState));
}
