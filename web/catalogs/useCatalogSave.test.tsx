// @vitest-environment jsdom
import { act, renderHook, waitFor } from "@testing-library/react";
import { RefusalError, WORKSPACE_CHANGED } from "../rules/values/failure";
import type { Workspace } from "../rules/state/workspace";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { defaultWorkspaceState } from "../rules/state/workspaceState";
import { CatalogSaveTimeout } from "./catalogSaves";
import { useCatalogSave } from "./useCatalogSave";
import { FINISH_CURRENT_SAVE } from "../widgets/useSaveTurn";

const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" }, "owner");
const workspaceWith = (services: Workspace["state"]["services"]): Workspace =>
  ({ id: "biz", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state: { ...state, services }, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false });

const before = workspaceWith([]);
const shown = workspaceWith([{ id: "new", name: "Shown only" }]);
const serviceNames = (workspace: Workspace) => workspace.state.services.map((service) => service.name);

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

function installDouble(stored: Workspace["state"]): void {
  const double = bridgeDouble(stored);
  const page = window as { __QUORIN_IPC__?: unknown };
  page.__QUORIN_IPC__ = { invoke: double.invoke };
  dropHeldWorkspace();
  removeBridge = () => {
    delete page.__QUORIN_IPC__;
    dropHeldWorkspace();
  };
}

function setUp() {
  const applied: Workspace[] = [];
  const hook = renderHook(() => useCatalogSave((workspace) => applied.push(workspace)));
  return { applied, hook };
}

describe("a catalog page's save", () => {
  it.each([
    ["a refusal of the rule", new Error("Existing Services Cannot Be Removed.")],
    ["a rejection of the command", new Error("Invalid Catalog")],
  ])("after %s puts back the workspace the page had, with the message", async (_name, failure) => {
    const { applied, hook } = setUp();
    await act(() => expect(hook.result.current.save({ before, shown, persist: () => Promise.reject(failure) })).rejects.toBe(failure));
    expect(applied.map(serviceNames)).toEqual([["Shown only"], []]);
    expect(hook.result.current.error).toBe(failure.message);
  });

  it("after a stale refusal shows the stored workspace, which the next save starts from", async () => {
    const stored = { ...state, services: [{ id: "stored", name: "Stored by another writer", catalogVersion: 1, number: "SRV-0001" }] };
    installDouble(stored);
    const { applied, hook } = setUp();
    await act(() => expect(hook.result.current.save({ before, shown, persist: () => Promise.reject(new RefusalError(WORKSPACE_CHANGED, [], "stale")) })).rejects.toThrow(WORKSPACE_CHANGED));
    await waitFor(() => expect(applied.map(serviceNames)).toEqual([["Shown only"], ["Stored by another writer"]]));
    expect(hook.result.current.error).toBe(WORKSPACE_CHANGED);
  });

  it("after a time-out shows the stored workspace once the command has answered, and refuses a second save until then", async () => {
    const stored = { ...state, services: [{ id: "stored", name: "Stored by the late command", catalogVersion: 1, number: "SRV-0001" }] };
    installDouble(stored);
    let answer: () => void = () => undefined;
    const settled = new Promise<void>((resolve) => (answer = resolve));
    const timeout = new CatalogSaveTimeout("The Desktop Save Could Not Finish. Reopen The App And Try Again.", settled);
    const { applied, hook } = setUp();

    await act(() => expect(hook.result.current.save({ before, shown, persist: () => Promise.reject(timeout) })).rejects.toBe(timeout));
    expect(hook.result.current.error).toBe(timeout.message);
    await act(() => expect(hook.result.current.save({ before, shown, persist: () => Promise.resolve() })).rejects.toThrow(FINISH_CURRENT_SAVE));
    expect(applied.map(serviceNames)).toEqual([["Shown only"]]);

    answer();
    await waitFor(() => expect(applied.map(serviceNames)).toEqual([["Shown only"], ["Stored by the late command"]]));
    await act(() => hook.result.current.save({ before, shown, persist: () => Promise.resolve() }));
  });
});
