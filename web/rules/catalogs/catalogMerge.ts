// What a catalog command stores: its catalog merged into the stored state,
// member by member, exactly as the native side merges it. The client applies
// the same merge to the workspace it holds once the command has succeeded.
import { sameJson } from "../values/canonicalJson";
import { isRecord, type JsonRecord } from "../values/json";
import type { WorkspaceState } from "../state/workspaceState";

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

/** The state's members the command's catalog stores; none for another command. */
export function catalogMembers(command: string): string[] {
  const members = isCatalogCommand(command) ? CATALOG_COMMANDS[command] : [];
  return typeof members === "string" ? [members] : members;
}

// How a value of the stored catalog is taken: as parsed from the catalog's
// text, or copied through JSON from the value that text was written from,
// which gives what parsing the text gives.
type Taken = (value: unknown) => unknown;
const asParsed: Taken = (value) => value;
const throughJson: Taken = (value) => {
  const text = JSON.stringify(value);
  return text === undefined ? null : (JSON.parse(text) as unknown);
};

// The stored member, with each element that holds the same data as the
// held member's element at its place, or of its id, taken from the held
// member, and the held member itself when it holds the same data: records are
// replaced, never changed in place, so what was checked and zoned of the
// held ones stays true of them.
function keptFrom(held: unknown, stored: unknown, take: Taken): unknown {
  if (held === undefined) return take(stored);
  if (!Array.isArray(held) || !Array.isArray(stored)) return sameJson(held, stored, true) ? held : take(stored);
  const same = (kept: unknown, element: unknown) => kept === element || sameJson(kept, element, true);
  let byId: Map<unknown, JsonRecord> | undefined;
  const kept = stored.map((element, index) => {
    if (index < held.length && same(held[index], element)) return held[index];
    if (!isRecord(element)) return take(element);
    byId ??= new Map(held.filter(isRecord).map((record) => [record.id, record]));
    const holder = byId.get(element.id);
    return holder !== undefined && same(holder, element) ? holder : take(element);
  });
  return kept.length === held.length && kept.every((element, index) => element === held[index]) ? held : kept;
}

// Whether the catalog's text holds the member: JSON leaves out what it cannot write.
function written(value: unknown): boolean {
  return value !== undefined && typeof value !== "function" && typeof value !== "symbol";
}

/** The state once the command has stored the catalog's JSON text into it; none for a catalog the command refuses. */
export function stateWithCatalog(state: WorkspaceState, command: string, catalogText: unknown): WorkspaceState | undefined {
  if (typeof catalogText !== "string") return undefined;
  let catalog: unknown;
  try {
    catalog = JSON.parse(catalogText);
  } catch {
    return undefined;
  }
  return merged(state, command, catalog, asParsed);
}

/**
 * The same for the catalog value the text would be written from, without
 * writing or reading the text: what it stores as the state held it is kept
 * as the very records held, the rest copied as the text would carry it.
 * None as well for a value JSON writes no text of.
 */
export function stateWithCatalogValue(state: WorkspaceState, command: string, catalog: unknown): WorkspaceState | undefined {
  return written(catalog) ? merged(state, command, catalog, throughJson) : undefined;
}

function merged(state: WorkspaceState, command: string, catalog: unknown, take: Taken): WorkspaceState | undefined {
  const members = CATALOG_COMMANDS[command];
  if (members === undefined) return undefined;
  const held = state as JsonRecord;
  if (typeof members === "string") return { ...state, [members]: keptFrom(held[members], catalog, take) };
  if (!isRecord(catalog)) return undefined;
  const next: JsonRecord = { ...state };
  for (const member of members) {
    if (Object.hasOwn(catalog, member) && written(catalog[member])) next[member] = keptFrom(held[member], catalog[member], take);
  }
  return next as WorkspaceState;
}
