import { afterEach, describe, expect, it } from "vitest";
import type { Workspace } from "../workspace/workspace";
import { apiRequest } from "./apiRequest";
import { bridgeDouble, installBridge, rejectWith, type BridgeDouble } from "./bridge.fixture";
import type { PeopleCatalog } from "../people/peopleCatalog";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import { applyPeopleCatalog } from "../people/peopleIntake";
import { commitPeopleCatalog, storedWorkspace } from "./peopleCatalogStore";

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
    const read = await storedWorkspace();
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
    const preferences = apiRequest("preferences", { language: "si" });
    // The preferences write has read the stored workspace and not yet committed it.
    while (!double.calls.some((call) => call.args.path === "workspace")) await new Promise((resolve) => setTimeout(resolve, 0));
    const people = save(ws, { clients: [...(ws.state.clients ?? []), newClient] });
    await Promise.all([preferences, people]);
    const stored = JSON.parse(double.storedText());
    expect(stored.settings.language).toBe("si");
    expect(stored.clients.map((client: { id: string }) => client.id)).toEqual(["cl", "c2"]);
  });
});
