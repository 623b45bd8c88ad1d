// The client checks a workspace ahead once it holds one the native side gave
// or a catalog save left, so that the first action on it checks only what the
// action changed; a state the check refuses still refuses that action. A
// workspace read whole has its repeated texts shared first, once.
import { afterEach, describe, expect, it, vi } from "vitest";
import { apiRequest } from "./apiRequest";
import { invokeCommand } from "./invokeCommand";
import { holdAheadWork, releaseAheadWork } from "./workAhead";
import { bridgeDouble, installBridge, type BridgeDouble } from "./bridge.fixture";
import { dropHeldWorkspace } from "./heldWorkspace";
import { shareRepeatedTexts } from "../values/sharedTexts";
import { fixtureRequestForm, fixtureWorkspace } from "../workspace/workspace.fixture";
import { checkWorkspaceState } from "../workspace/workspaceCheck";
import type { WorkspaceState } from "../state/workspaceState";

vi.mock("../workspace/workspaceCheck", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../workspace/workspaceCheck")>();
  return { ...actual, checkWorkspaceState: vi.fn(actual.checkWorkspaceState) };
});

vi.mock("../values/sharedTexts", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../values/sharedTexts")>();
  return { ...actual, shareRepeatedTexts: vi.fn(actual.shareRepeatedTexts) };
});

const wholeChecks = vi.mocked(checkWorkspaceState);
const sharings = vi.mocked(shareRepeatedTexts);

let removeBridge: () => void = () => undefined;
afterEach(() => {
  releaseAheadWork();
  removeBridge();
  dropHeldWorkspace();
});

function withBridge(state: WorkspaceState): BridgeDouble {
  const double = bridgeDouble(state);
  removeBridge = installBridge(double);
  return double;
}

// A user's moment between seeing a screen and clicking on it: the tasks
// queued before it (the sharing, then the check) have run.
const aMoment = () => new Promise((resolve) => setTimeout(resolve, 0));
const newRequest = () => apiRequest("action", { action: "request", payload: fixtureRequestForm() });

type Road = [name: string, wholeChecksInAction: number, arrive: (double: BridgeDouble) => Promise<unknown>, waits: boolean, sharings: number];

const ROADS: Road[] = [
  ["at once after the workspace is read", 1, () => apiRequest("workspace"), false, 0],
  ["a moment after the workspace is read", 0, () => apiRequest("workspace"), true, 1],
  ["a moment after a sign-in", 0, async (double) => {
    double.answers.login = await double.invoke("api_call", { path: "workspace" });
    return apiRequest("login", { email: "hello@coolair.lk", password: "secret" });
  }, true, 1],
  ["a moment after a service catalog save", 0, async () => {
    await apiRequest("workspace");
    await invokeCommand("save_service_catalog", { businessId: "biz", catalog: JSON.stringify(fixtureWorkspace().services) });
  }, true, 1],
];

describe("the check ahead", () => {
  it.each(ROADS)("an action %s runs %i whole-state checks", async (_name, expected, arrive, waits, expectedSharings) => {
    const double = withBridge(fixtureWorkspace());
    const sharedBefore = sharings.mock.calls.length;
    await arrive(double);
    if (waits) await aMoment();
    expect(sharings.mock.calls.length - sharedBefore).toBe(expectedSharings);
    const before = wholeChecks.mock.calls.length;
    await newRequest();
    expect(wholeChecks.mock.calls.length - before).toBe(expected);
    expect((JSON.parse(double.storedText()) as WorkspaceState).requests).toHaveLength(fixtureWorkspace().requests.length + 1);
  });

  it("a stored state the check alone refuses takes an unrelated action a moment after it is read, and keeps its odd records as stored", async () => {
    const state = fixtureWorkspace();
    state.services = state.services.map((service, index, all) => (index === 1 ? { ...service, id: all[0].id } : service));
    const double = withBridge(state);
    await apiRequest("workspace");
    await aMoment();
    await newRequest();
    const after = JSON.parse(double.storedText()) as WorkspaceState;
    expect([after.requests.length, after.services]).toEqual([state.requests.length + 1, state.services]);
  });

  it("work ahead held while the splash after a sign-in shows runs, in its order, once released", async () => {
    const double = withBridge(fixtureWorkspace());
    double.answers.login = await double.invoke("api_call", { path: "workspace" });
    const sharedBefore = sharings.mock.calls.length;
    const checkedBefore = wholeChecks.mock.calls.length;
    await apiRequest("login", { email: "hello@coolair.lk", password: "secret" });
    holdAheadWork();
    await aMoment();
    await aMoment();
    expect(sharings.mock.calls.length - sharedBefore).toBe(0);
    expect(wholeChecks.mock.calls.length - checkedBefore).toBe(0);
    releaseAheadWork();
    await aMoment();
    expect(sharings.mock.calls.length - sharedBefore).toBe(1);
    const before = wholeChecks.mock.calls.length;
    await newRequest();
    expect(wholeChecks.mock.calls.length - before).toBe(0);
  });
});
