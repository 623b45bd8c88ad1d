// Loaded into the test page as one script: the same workflow steps along the
// interface's own client, which sends only what an action changed, and along
// the whole-state road (read the workspace, apply the rules, commit the whole
// state), each on its own host behind the page's one bridge.
import { seeded, stepMaker, type Step } from "../../../web/rules/workspace/actionSequences.fixture";
import { apiRequest } from "../../../web/rules/transport/apiRequest";
import type { CatalogBase } from "../../../web/rules/editing/catalogEdit";
import { saveCatalogCommand } from "../../../web/rules/transport/catalogCommand";
import { sameJson } from "../../../web/rules/values/canonicalJson";
import { heldWorkspace } from "../../../web/rules/transport/heldWorkspace";
import type { JsonRecord } from "../../../web/rules/values/json";
import { reduceWorkspace } from "../../../web/rules/workspace/reducer";
import { migrateServices, type Service } from "../../../web/rules/catalogs/services";
import { assignZones } from "../../../web/rules/catalogs/serviceZones";
import { applyPreferences } from "../../../web/rules/state/settings";
import type { WorkspaceState } from "../../../web/rules/state/workspaceState";

interface Bridge {
  invoke(command: string, args?: JsonRecord): Promise<unknown>;
}

const bridge = () => (window as unknown as { __QUORIN_IPC__: Bridge }).__QUORIN_IPC__;
/** Sends the next calls to the road's host; gives how many changes were sent since the last switch. */
const useHost = async (road: "changes" | "whole") => (await bridge().invoke("use_host", { road })) as number;
const apiCall = (path: string, body: unknown) => bridge().invoke("api_call", { path, body });

// Record ids and pass codes drawn from a generator started afresh for each
// step, so that both roads make the same records.
let nextId: () => number = Math.random;
crypto.randomUUID = () => {
  const hex = Array.from({ length: 32 }, () => Math.floor(nextId() * 16).toString(16)).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-4${hex.slice(13, 16)}-a${hex.slice(17, 20)}-${hex.slice(20)}` as `${string}-${string}-${string}-${string}-${string}`;
};

async function outcome(run: () => Promise<unknown>): Promise<string> {
  try {
    await run();
    return "stored";
  } catch (failure) {
    return failure instanceof Error ? failure.message : String(failure);
  }
}

// The client runs the rules a second time when the host refuses its first
// changes as stale; the rules then draw ids twice, and so does this road.
async function wholeRoad(change: (state: WorkspaceState, owner: string) => WorkspaceState, runs: number): Promise<void> {
  const workspace = (await apiCall("workspace", null)) as JsonRecord;
  const owner = String(workspace.owner);
  if (runs > 1) change(structuredClone(workspace.state) as WorkspaceState, owner);
  await apiCall("db/commit-state", { state: change(workspace.state as WorkspaceState, owner) });
}

// Another writer: the service catalog stored again behind the client's back,
// so that the client's next change is made on a revision the host has left.
async function storeCatalogElsewhere(): Promise<void> {
  const workspace = (await apiCall("workspace", null)) as JsonRecord & { state: WorkspaceState };
  await bridge().invoke("save_service_catalog", { businessId: workspace.id, catalog: JSON.stringify(workspace.state.services) });
}

// A catalog saved through the client, as a screen saves it: built on the
// workspace just read, sent as the changes it makes to the state the client
// holds, the client then holding the state the command stored; on the whole
// road, its text. Each list is given
// back in reverse order, or a part of a catalog's members.
function catalogOf(state: WorkspaceState, roll: number): { command: string; catalog: unknown } {
  const reversed = (member: string) => [...((state[member] as unknown[] | undefined) ?? [])].reverse();
  if (roll < 0.25) return { command: "save_service_catalog", catalog: reversed("services") };
  if (roll < 0.5) return { command: "save_product_catalog", catalog: reversed("products") };
  if (roll < 0.75) return { command: "save_registry", catalog: { serviceZones: reversed("serviceZones"), ignored: 1 } };
  return { command: "save_people_catalog", catalog: { clients: reversed("clients"), employees: state.employees, roleSequence: 7 } };
}

type CatalogSave = (command: string, businessId: string, catalog: unknown, base: CatalogBase) => Promise<unknown>;

async function saveCatalog(save: CatalogSave, roll: number): Promise<void> {
  const workspace = (await apiCall("workspace", null)) as JsonRecord & { state: WorkspaceState };
  const { command, catalog } = catalogOf(workspace.state, roll);
  await save(command, String(workspace.id), catalog, { revision: Number(workspace.revision), view: workspace.view, state: workspace.state });
}

const saveCatalogText: CatalogSave = (command, businessId, catalog) => bridge().invoke(command, { businessId, catalog: JSON.stringify(catalog) });

type RoadStep =
  | { kind: "action"; step: Step }
  | { kind: "preferences"; update: JsonRecord }
  | { kind: "elsewhere" }
  | { kind: "catalog"; roll: number };

/** Runs one step on both roads; gives each road's outcome: "stored" or the refusal's message. */
async function runStep(step: RoadStep, seed: number): Promise<[string, string]> {
  await useHost("changes");
  nextId = seeded(seed);
  const changes = await outcome(() => {
    if (step.kind === "elsewhere") return storeCatalogElsewhere();
    if (step.kind === "catalog") return saveCatalog(saveCatalogCommand, step.roll);
    if (step.kind === "preferences") return apiRequest("preferences", step.update);
    return apiRequest("action", { action: step.step[0], payload: step.step[1] });
  });
  const runs = await useHost("whole");
  nextId = seeded(seed);
  const whole = await outcome(() => {
    if (step.kind === "elsewhere") return storeCatalogElsewhere();
    if (step.kind === "catalog") return saveCatalog(saveCatalogText, step.roll);
    if (step.kind === "preferences") return wholeRoad((state) => ({ ...state, settings: applyPreferences(step.update, state.settings) }), runs);
    // An action sent without a service catalog runs on the stored services upgraded as the screens show them.
    return wholeRoad((state, owner) => {
      state.services = migrateServices(state.services as Service[]);
      reduceWorkspace(state, step.step[0], step.step[1], owner);
      return assignZones(state);
    }, runs);
  });
  return [changes, whole];
}

// Whether a state the client holds as of a revision is the one the host of
// the changes road stores, when the host is still at that revision: a client
// behind it is refused as stale, but one that claims the revision must hold its state.
async function agreesWithChangesRoad(revision: number, state: WorkspaceState): Promise<boolean> {
  await useHost("changes");
  const stored = (await apiCall("workspace", null)) as JsonRecord;
  await useHost("whole");
  return stored.revision !== revision || sameJson(stored.state, state);
}

/**
 * Runs `count` random steps from `seed` on both roads; gives every step whose
 * outcomes differ and how many were stored. The caller compares the stored states.
 */
export async function runSequence(seed: number, count: number): Promise<{ differences: string[]; stored: number }> {
  const random = seeded(seed);
  const nextStep = stepMaker(random);
  const differences: string[] = [];
  let stored = 0;
  await useHost("whole");
  for (let index = 0; index < count; index += 1) {
    const state = ((await apiCall("workspace", null)) as JsonRecord).state as WorkspaceState;
    const roll = random();
    const step: RoadStep =
      roll < 0.08
        ? { kind: "preferences", update: { zoom: random() < 0.5 ? 110 : 120 } }
        : roll < 0.12
          ? { kind: "elsewhere" }
          : roll < 0.2
            ? { kind: "catalog", roll: random() }
            : { kind: "action", step: nextStep(state) };
    const [changes, whole] = await runStep(step, seed * 1000 + index);
    if (changes !== whole) differences.push(`step ${index} ${JSON.stringify(step).slice(0, 200)}: ${changes} / ${whole}`);
    const held = heldWorkspace();
    if (held && !(await agreesWithChangesRoad(held.revision, held.state))) differences.push(`step ${index} ${step.kind}: the client holds a state the host does not store at its revision`);
    if (changes === "stored" && (step.kind === "action" || step.kind === "preferences")) stored += 1;
  }
  return { differences, stored };
}
