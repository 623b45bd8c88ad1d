import { afterEach, describe, expect, it } from "vitest";
import { bridgeDouble, installBridge } from "./bridge.fixture";
import type { ClientForm } from "../people/clients";
import type { Workspace } from "../workspace/workspace";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../workspace/workspaceState";
import { saveClient } from "./clientSave";
import { storedWorkspace } from "./peopleCatalogStore";

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

const form: ClientForm = {
  clientType: "Individual / Residential",
  name: "Ruwan Silva",
  nic: "199512345678",
  phone: "771234567",
  addressLine1: "No. 42, Galle Road",
  city: "Colombo 03",
  sameAsMain: true,
  contacts: [],
};

describe("two copies adding a client at once", () => {
  it("both give it the next number; the later save takes the number after at its first press, keeping the other's client", async () => {
    const double = bridgeDouble(fixtureWorkspace());
    removeBridge = installBridge(double);
    const page = await storedWorkspace();
    const theirs = { id: "c-theirs", number: "CLT-0002", name: "Kasun Perera", phone: "+94775556666", addressLine1: "3 Hill St", city: "Kandy" };
    const state = JSON.parse(double.storedText()) as WorkspaceState;
    double.storeElsewhere({ ...state, clients: [...state.clients, theirs] });

    let shown: Workspace | undefined;
    const apply = (workspace: Workspace) => {
      shown = workspace;
    };
    const saved = await saveClient(page, form, apply);
    expect(saved.number).toBe("CLT-0003");
    const stored = JSON.parse(double.storedText()) as WorkspaceState;
    expect(stored.clients.map((client) => [client.number, client.name])).toEqual([
      ["CLT-0001", "Nimal Perera"],
      ["CLT-0003", "Ruwan Silva"],
      ["CLT-0002", "Kasun Perera"],
    ]);
    expect(shown?.state.clients?.map((client) => client.number)).toEqual(["CLT-0001", "CLT-0003", "CLT-0002"]);
  });
});
