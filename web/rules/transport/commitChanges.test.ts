import { afterEach, describe, expect, it } from "vitest";
import { apiRequest } from "./apiRequest";
import { WORKSPACE_CHANGED } from "../values/failure";
import { rejectWith, type BridgeDouble } from "./bridge.fixture";
import { paths, readInView, readStored, removeBridgeDouble, role, stored, withBridge } from "./installedBridge.fixture";
import { invokeCommand } from "./invokeCommand";
import { latestWorkspace } from "./latestWorkspace";
import { fixtureRequestForm, fixtureWorkspace } from "../workspace/workspace.fixture";

afterEach(removeBridgeDouble);

describe("a workspace stored meanwhile by another writer", () => {
  it("refuses the changes once; the action reads the stored workspace and runs again on it", async () => {
    const double = withBridge();
    await role("Lead");
    double.storeElsewhere({ ...stored(double), roles: [...stored(double).roles, "Driver"] });
    const answer = await role("Helper");
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes", "workspace", "db/commit-changes"]);
    expect(stored(double).roles).toEqual(["Owner", "Technician", "Dispatcher", "Lead", "Driver", "Helper"]);
    expect(answer.workspace).toStrictEqual(await readInView(double, 3));
  });

  it("shows the message when the second try is refused as well", async () => {
    const double = withBridge();
    double.answers["db/commit-changes"] = rejectWith(WORKSPACE_CHANGED, "stale");
    await expect(role("Lead")).rejects.toThrow(WORKSPACE_CHANGED);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "workspace", "db/commit-changes"]);
  });

  const READS_AGAIN = ["workspace", "db/commit-changes"];

  it.each<[string, (double: BridgeDouble) => Promise<unknown>, string[]]>([
    ["a catalog save", () => invokeCommand("save_service_catalog", { businessId: "biz", catalog: JSON.stringify(fixtureWorkspace().services) }), ["db/commit-changes"]],
    ["a catalog save after another writer", (double) => {
      double.storeElsewhere(stored(double));
      return invokeCommand("save_registry", { businessId: "biz", catalog: "{}" });
    }, ["db/commit-changes", "workspace", "db/commit-changes"]],
    ["a failed catalog save", (double) => {
      double.answers.save_registry = rejectWith("Invalid Catalog");
      return invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }).catch(() => undefined);
    }, READS_AGAIN],
    ["a stored report, whose answer carries no revision", (double) => {
      double.answers.report = { workspace: { id: "biz", state: {} } };
      return apiRequest("report", { id: "order", pages: [] });
    }, READS_AGAIN],
    ["a sign-out", (double) => {
      double.answers.logout = { ok: true };
      return apiRequest("logout", {});
    }, READS_AGAIN],
    ["a whole-state commit, whose answer carries the workspace", (double) => apiRequest("db/commit-state", { state: stored(double) }), ["db/commit-changes"]],
    ["a restore, whose answer carries the workspace", () => apiRequest("restore", { format: "quorin-kvt", version: 1, state: fixtureWorkspace() }), ["db/commit-changes"]],
  ])("after %s, the next action starts from what the answer gave", async (_name, write, next) => {
    const double = withBridge();
    await role("Lead");
    await write(double);
    const sent = double.calls.length;
    await role("Helper");
    expect(paths(double).slice(sent)).toEqual(next);
    expect(stored(double).roles).toContain("Helper");
  });

  it("the latest workspace is the held one while the client holds one, and read otherwise", async () => {
    const double = withBridge();
    await role("Lead");
    await invokeCommand("save_service_catalog", { businessId: "biz", catalog: "[]" });
    const sent = double.calls.length;
    const held = await latestWorkspace();
    expect(paths(double).slice(sent)).toEqual([]);
    expect(held).toStrictEqual(await readInView(double, 1));
    double.answers.save_registry = rejectWith("Invalid Catalog");
    await invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }).catch(() => undefined);
    const before = double.calls.length;
    await latestWorkspace();
    expect(paths(double).slice(before)).toEqual(["workspace"]);
  });

  it.each([
    ["at once", false],
    ["once the client has checked the saved state ahead", true],
  ])("an action after a catalog holding a repeated id is taken, the catalog left as stored, %s", async (_name, waits) => {
    const double = withBridge();
    await role("Lead");
    const services = fixtureWorkspace().services.map((service, index, all) => (index === 1 ? { ...service, id: all[0].id } : service));
    await invokeCommand("save_service_catalog", { businessId: "biz", catalog: JSON.stringify(services) });
    if (waits) await new Promise((resolve) => setTimeout(resolve, 0));
    await apiRequest("action", { action: "request", payload: fixtureRequestForm() });
    expect(stored(double).requests).toHaveLength(fixtureWorkspace().requests.length + 1);
    expect(stored(double).services).toEqual(services);
  });

  it("a sign-in answer is held as the workspace the next action starts from", async () => {
    const double = withBridge();
    double.answers.login = await readStored(double);
    await apiRequest("login", { email: "hello@coolair.lk", password: "secret" });
    await role("Lead");
    expect(paths(double)).toEqual(["workspace", "login", "db/commit-changes"]);
  });
});
