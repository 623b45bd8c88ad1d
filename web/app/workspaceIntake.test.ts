import { afterEach } from "vitest";
import { apiRequest } from "../rules/transport/apiRequest";
import { bridgeDouble, installBridge } from "../rules/transport/bridge.fixture";
import type { JsonRecord } from "../rules/values/json";
import { fixtureRequestForm, fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { newRequestTemplate, normalizeWorkspace, recordField, releaseNotesPreview, unreadableStateOf, updateNotice } from "./workspaceIntake";
import { groupOfPage, pageTitle } from "../screenContract/pages";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import type { Workspace } from "../rules/state/workspace";

function withRecords(records: Record<string, unknown[]>): Workspace {
  const workspace = workspaceFixture();
  return { ...workspace, state: { ...workspace.state, ...records } as Workspace["state"] };
}

const workspace = withRecords({
  clients: [
    { id: "c1", name: "Ceylon Tea Rooms", phone: "", email: "desk@ceylontea.lk" },
    { id: "c2", name: "Galle Fort Hotel", phone: "+94912234567", email: "ops@gallefort.lk" },
    { id: "c3", name: "Kandy Lake Villas" },
    { id: "c4", name: { first: "Kandy" } },
    { id: "c5", name: 7 },
  ],
  sites: [
    { id: "s1", clientId: "c2", name: "Main wing" },
    { id: "s2", clientId: "c2", name: "Annex" },
  ],
});

describe("newRequestTemplate", () => {
  it.each([
    ["c1", { siteId: "", contact: "desk@ceylontea.lk" }],
    ["c2", { siteId: "s1", contact: "+94912234567" }],
    ["c3", { siteId: "", contact: "" }],
    ["", { siteId: "", contact: "" }],
  ])("for client %j", (clientId, expected) => {
    expect(newRequestTemplate(workspace, clientId)).toEqual({
      clientId,
      assetId: "",
      priority: "Normal",
      issue: "",
      preferred: "",
      serviceId: "",
      ...expected,
    });
  });
});

describe("recordField", () => {
  it.each([
    ["clients", "c2", undefined, "Galle Fort Hotel"],
    ["clients", "c1", "phone", ""],
    ["clients", "", undefined, ""],
    ["clients", "nobody", undefined, ""],
    ["vehicles", "c1", undefined, ""],
    ["clients", "c4", undefined, ""],
    ["clients", "c5", undefined, "7"],
  ])("%s %j %s gives %j", (collection, id, field, expected) => {
    expect(recordField(workspace, collection, id, field)).toBe(expected);
  });
});

describe("updateNotice", () => {
  it.each([
    [{ available: true, version: "1.2.0", notes: "Update available." }, "KVT 1.2.0 is available. Update available. Open Settings → App updates to install."],
    [{ available: false, version: "1.0.0", notes: "You have the latest version." }, ""],
    [null, ""],
    [{ available: true, version: "1.2.0", notes: "Faster backups.\n\n- Fixed the calendar.\n- New reports." },
      "KVT 1.2.0 is available. Faster backups. - Fixed the calendar.… Open Settings → App updates to install."],
  ])("%j gives %j", (answer, expected) => {
    expect(updateNotice(answer)).toBe(expected);
  });

  it("keeps a notice short whatever the notes' length", () => {
    const notice = updateNotice({ available: true, version: "1.2.0", notes: "word ".repeat(200_000) });
    expect(notice.length).toBeLessThan(260);
    expect(notice).toMatch(/^KVT 1\.2\.0 is available\. (word )+word… Open Settings → App updates to install\.$/);
  });
});

describe("releaseNotesPreview", () => {
  it.each([
    ["", ""],
    ["One line.", "One line."],
    ["  First.\r\nSecond.\rThird.", "First. Second.…"],
    ["x".repeat(200), `${"x".repeat(160)}…`],
    [`${"a".repeat(100)} ${"b".repeat(100)}`, `${"a".repeat(100)}…`],
  ])("%j gives %j", (notes, expected) => {
    expect(releaseNotesPreview(notes)).toBe(expected);
  });
});

describe("pages", () => {
  it.each([
    ["requests", "Service Requests", "work"],
    ["maintenance", "Preventive Maintenance", "schedule"],
    ["zones", "Service Zones", "services"],
    ["quotations", "Billing", "billing"],
    ["invoices", "Billing", "billing"],
    ["settings", "Workspace Settings", "settings"],
    ["nowhere", "Overview", undefined],
  ])("%s has the title %j in the group %s", (page, title, group) => {
    expect(pageTitle(page)).toBe(title);
    expect(groupOfPage(page)?.id).toBe(group);
  });
});

describe("a workspace taken in, on the action road", () => {
  let removeBridge: () => void = () => undefined;
  afterEach(() => removeBridge());

  // The application sends the catalog of the workspace it took in with each action,
  // and takes in each answer: what taking in leaves as it was must reach the
  // next action as the very records the client holds, or every action would
  // send and check the whole catalog again.
  it("an action sends only what it changed", async () => {
    const double = bridgeDouble(fixtureWorkspace());
    removeBridge = installBridge(double);
    let taken = normalizeWorkspace(await apiRequest<Workspace>("workspace"));
    const listsSent: string[][] = [];
    // The first action also zones the stored records; the second one is the one to look at.
    for (const form of [fixtureRequestForm(), fixtureRequestForm({ issue: "Water leak" })]) {
      const answer = await apiRequest<{ workspace: Workspace }>("action", { action: "request", payload: form, serviceCatalog: taken.state.services });
      taken = normalizeWorkspace(answer.workspace);
      const changes = (double.calls.at(-1)?.args.body as JsonRecord).changes as { lists?: JsonRecord };
      listsSent.push(Object.keys(changes.lists ?? {}).sort());
    }
    expect(listsSent[1]).toEqual(["clients", "requests", "sites"]);
  });
});

describe("a workspace whose stored state cannot be read", () => {
  const reason = "The stored workspace cannot be read: it holds a list, not an object. Restore a backup copy to go on.";
  it.each([
    ["the backend's text", { unreadableState: reason }, reason],
    ["none", {}, ""],
    ["a text that is no text", { unreadableState: 7 }, ""],
  ])("says why with %s", (_case, flags, said) => {
    expect(unreadableStateOf({ ...workspaceFixture(), ...flags } as Workspace)).toBe(said);
  });

  it("is taken in as it is, its null state unread", () => {
    const workspace = { ...workspaceFixture(), state: null as unknown as Workspace["state"], unreadableState: reason };
    expect(normalizeWorkspace(workspace)).toBe(workspace);
  });
});

describe("a stored state the page cannot take in whole", () => {
  const stateOf = (members: JsonRecord) => ({ ...workspaceFixture(), state: { ...workspaceFixture().state, ...members } as Workspace["state"] });
  it.each([
    ["clients that are an object", { clients: {} }, 'its "clients" holds an object, not a list'],
    ["settings that are a text", { settings: "Acme" }, 'its "settings" holds a text, not an object'],
    ["an order that is null", { orders: [null] }, 'its "orders" holds an entry that is not a record'],
  ])("is held as unreadable, with the reason, for %s", (_kind, members, reason) => {
    const taken = normalizeWorkspace(stateOf(members));
    expect(unreadableStateOf(taken)).toBe(`The stored workspace cannot be read: ${reason}. Restore a backup copy to go on.`);
    expect(taken.state).toBeNull();
  });
});

describe("a stored state taken in leniently", () => {
  const taken = (state: JsonRecord) => normalizeWorkspace({ ...workspaceFixture(), state: state as Workspace["state"] }).state as JsonRecord;

  it("reads a missing or null collection as an empty list, an earlier layout's maintenance too", () => {
    const state = taken({ schema: 1, settings: { name: "Acme" }, clients: null, orders: [{ id: "o1" }] });
    expect(state.maintenance).toEqual([]);
    expect(state.clients).toEqual([]);
    expect(state.orders).toMatchObject([{ id: "o1" }]);
  });

  it("reads missing settings as empty settings", () => {
    expect(taken({ schema: 1 }).settings).toEqual({});
  });

  it.each([
    ["language", 5],
    ["language", "klingon"],
    ["direction", "sideways"],
    ["zoom", "x"],
    ["zoom", 500],
    ["shortcuts", "yes"],
    ["enforceHours", 1],
    ["name", { first: "Acme" }],
    ["currency", 144],
    ["hours", "8 to 5"],
  ])("reads the setting %s stored as %j as unset, keeping the others", (key, value) => {
    const settings = taken({ schema: 1, settings: { name: "Acme", language: "ta", zoom: 120, motto: "Cool", [key]: value } }).settings as JsonRecord;
    expect(settings).not.toHaveProperty(key);
    expect({ ...settings, [key]: undefined }).toEqual({ name: "Acme", language: "ta", zoom: 120, motto: "Cool", [key]: undefined });
  });
});
