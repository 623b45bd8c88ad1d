// What a catalog command stores: its catalog merged into the stored state,
// member by member, exactly as the native side merges it. The client applies
// the same merge to the workspace it holds once the command has succeeded.
import { isRecord, type JsonRecord } from "./json";
import type { WorkspaceState } from "./workspaceState";

const REGISTRY_MEMBERS = ["equipment", "serviceZones"];
const PEOPLE_MEMBERS = ["clients", "employees", "sites", "assets", "roles", "roleCatalog", "roleSequence", "attendanceStandardMinutes", "attendance"];

/** The catalog commands, each with the one member it replaces whole or the members its object may carry. */
const CATALOG_COMMANDS: Record<string, string | string[]> = {
  save_service_catalog: "services",
  save_product_catalog: "products",
  save_registry: REGISTRY_MEMBERS,
  save_people_catalog: PEOPLE_MEMBERS,
};

export function isCatalogCommand(command: string): boolean {
  return Object.hasOwn(CATALOG_COMMANDS, command);
}

/**
 * The state once the command has stored the catalog (its JSON text) into it;
 * none for a catalog the command refuses.
 */
export function stateWithCatalog(state: WorkspaceState, command: string, catalogText: unknown): WorkspaceState | undefined {
  const members = CATALOG_COMMANDS[command];
  if (members === undefined || typeof catalogText !== "string") return undefined;
  let catalog: unknown;
  try {
    catalog = JSON.parse(catalogText);
  } catch {
    return undefined;
  }
  if (typeof members === "string") return { ...state, [members]: catalog };
  if (!isRecord(catalog)) return undefined;
  const merged: JsonRecord = { ...state };
  for (const member of members) {
    if (Object.hasOwn(catalog, member)) merged[member] = catalog[member];
  }
  return merged as WorkspaceState;
}
