// A bridge double installed for one test at a time, and what the tests of the
// roads to the native side read of it.
import type { JsonRecord } from "../values/json";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";
import { apiRequest } from "./apiRequest";
import { bridgeDouble, installBridge, type BridgeDouble } from "./bridge.fixture";
import type { ActionResponse } from "./commitChanges";

let removeInstalled: () => void = () => undefined;

/** Installs a double over `state` until `removeBridgeDouble`. */
export function withBridge(state: WorkspaceState = fixtureWorkspace()): BridgeDouble {
  const double = bridgeDouble(state);
  removeInstalled = installBridge(double);
  return double;
}

/** Leaves the interface outside the desktop shell until `removeBridgeDouble`. */
export function withNoBridge(): void {
  removeInstalled = installBridge(undefined);
}

/** Takes the installed bridge away; test files call it after each test. */
export function removeBridgeDouble(): void {
  removeInstalled();
  removeInstalled = () => undefined;
}

/** What each call reached: the path of a backend call, else the command. */
export const paths = (double: BridgeDouble) => double.calls.map((call) => (call.command === "api_call" ? call.args.path : call.command));
export const stored = (double: BridgeDouble) => JSON.parse(double.storedText()) as WorkspaceState;
export const bodyOf = (double: BridgeDouble, index: number) => double.calls[index].args.body as JsonRecord;
export const readStored = (double: BridgeDouble) => double.invoke("api_call", { path: "workspace" }) as Promise<JsonRecord>;
// The stored workspace as a read gives it, in the view a read at the given
// revision was handed: every save made from that view keeps it.
export const readInView = async (double: BridgeDouble, revision: number) => ({ ...(await readStored(double)), view: `view-${revision}` });
/** An action adding a role: the smallest write there is. */
export const role = (name: string) => apiRequest<ActionResponse>("action", { action: "role", payload: { name } });
