import { afterEach, describe, expect, it } from "vitest";
import type { ClientForm } from "../rules/people/clients";
import type { PeopleCatalog } from "../rules/people/peopleCatalog";
import { applyPeopleCatalog } from "../rules/people/peopleIntake";
import { bridgeDouble, installBridge, rejectWith, type BridgeDouble } from "../rules/transport/bridge.fixture";
import type { Workspace } from "../rules/state/workspace";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { backend } from "./backend";
import { commitPeopleCatalog, saveClient, storedPeopleWorkspace } from "./peopleSaves";

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

function withBridge(): BridgeDouble {
  const double = bridgeDouble(fixtureWorkspace());
  removeBridge = installBridge(double);
  return double;
}

function workspace(): Workspace {
  const state = fixtureWorkspace();
  delete state.attendanceStandardMinutes;
  return { id: "0f8fad5b-d9cb-469f-a165-70867728950e", email: "hello@coolair.lk", owner: "Owner Name", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false };
}

const newClient = { id: "c2", name: "Kamal Silva", phone: "+94775556666" };
const save = (ws: Workspace, changes: Partial<PeopleCatalog>) => commitPeopleCatalog(ws, changes, () => undefined);

describe("a people catalog save", () => {
  it.each<[string, (ws: Workspace) => Partial<PeopleCatalog>, string]>([
    ["a removed client", () => ({ clients: [] }), "Existing Profiles Cannot Be Removed."],
    ["a role named twice ignoring case", () => ({ roles: ["Technician", "technician"] }), "Enter Valid Roles."],
    ["a picture that is not an image", (ws) => ({ clients: [...(ws.state.clients ?? []), { ...newClient, profilePhoto: "data:text/plain;base64,AAAA" }] }), "Choose A PNG, JPG Or WebP Image Up To 5 MB."],
  ])("refuses %s before anything is sent", async (_name, changes, message) => {
    const double = withBridge();
    const ws = workspace();
    await expect(save(ws, changes(ws))).rejects.toThrow(message);
    expect(double.calls).toEqual([]);
  });

  it("reads the stored workspace and sends the catalog's changes to it, the default workday stored explicitly", async () => {
    const double = withBridge();
    const ws = workspace();
    await save(ws, { clients: [...(ws.state.clients ?? []), newClient] });
    expect(double.calls.map((call) => call.command)).toEqual(["api_call", "save_people_catalog"]);
    expect(double.calls[1].args).toMatchObject({ businessId: ws.id, revision: 1 });
    const stored = JSON.parse(double.storedText()) as PeopleCatalog;
    expect(stored.clients.map((client) => [client.id, client.number])).toEqual([["cl", "CLT-0001"], ["c2", "CLT-0002"]]);
    expect(stored.attendanceStandardMinutes).toBe(480);
  });

  it("passes a rejection's text on unchanged", async () => {
    const double = withBridge();
    double.answers.save_people_catalog = rejectWith("Please sign in with this device's owner account.");
    await expect(save(workspace(), {})).rejects.toThrow("Please sign in with this device's owner account.");
  });
});

describe("applyPeopleCatalog", () => {
  it("numbers clients, completes the role catalog and the workday, and assigns zones", () => {
    const ws = workspace();
    ws.state.clients = [{ id: "a", name: "A", city: "Kandy" }];
    ws.state.serviceZones = [{ id: "z", name: "Hill Country", cities: ["Kandy"], active: true }];
    const applied = applyPeopleCatalog(ws).state;
    expect(applied.clients?.[0]).toMatchObject({ number: "CLT-0001", zoneId: "z", zoneName: "Hill Country" });
    expect(applied.attendanceStandardMinutes).toBe(480);
    expect((applied.roleCatalog as unknown[]).length).toBe((applied.roles as unknown[]).length);
    expect(applied.requests).toEqual(ws.state.requests);
  });

  it("reads the stored workspace back completed", async () => {
    withBridge();
    const read = await storedPeopleWorkspace();
    expect(read.state.attendanceStandardMinutes).toBe(480);
    expect(read.state.clients?.[0].number).toBe("CLT-0001");
  });
});

describe("commitPeopleCatalog", () => {
  it("applies the stored workspace read back after the save", async () => {
    const double = withBridge();
    const answer = double.invoke.bind(double);
    let first = true;
    double.invoke = async (command, args = {}) => {
      if (command === "save_people_catalog" && first) {
        first = false;
        // Something else committed meanwhile: it must stay in view.
        double.storeElsewhere({ ...JSON.parse(double.storedText()), requests: [{ id: "r-meanwhile" }] });
      }
      return answer(command, args);
    };
    const applied: Workspace[] = [];
    const ws = workspace();
    await commitPeopleCatalog(ws, { clients: [...(ws.state.clients ?? []), newClient] }, (next) => applied.push(next));
    expect(applied).toHaveLength(1);
    expect(applied[0].state.clients?.map((client) => client.id)).toEqual(["cl", "c2"]);
    expect(applied[0].state.requests?.map((request) => request.id)).toEqual(["r-meanwhile"]);
  });

  it.each([
    ["a refused check applies nothing", { clients: [] }, "Existing Profiles Cannot Be Removed.", 0],
    ["a rejected command shows the stored workspace again", {}, "Database lock poisoned", 1],
  ])("%s", async (_name, changes, message, applies) => {
    const double = withBridge();
    double.answers.save_people_catalog = rejectWith("Database lock poisoned");
    const applied: Workspace[] = [];
    await expect(commitPeopleCatalog(workspace(), changes, (next) => applied.push(next))).rejects.toThrow(message);
    expect(applied).toHaveLength(applies);
  });
});

describe("a people save beside a workflow write", () => {
  it("waits for the write in flight, so the store keeps both", async () => {
    const double = withBridge();
    const ws = workspace();
    const preferences = backend().request("preferences", { language: "si" });
    // The preferences write has read the stored workspace and not yet committed it.
    while (!double.calls.some((call) => call.args.path === "workspace")) await new Promise((resolve) => setTimeout(resolve, 0));
    const people = save(ws, { clients: [...(ws.state.clients ?? []), newClient] });
    await Promise.all([preferences, people]);
    const stored = JSON.parse(double.storedText());
    expect(stored.settings.language).toBe("si");
    expect(stored.clients.map((client: { id: string }) => client.id)).toEqual(["cl", "c2"]);
  });
});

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
    const page = await storedPeopleWorkspace();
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
