import { afterEach, describe, expect, it } from "vitest";
import { apiRequest } from "./apiRequest";
import { rejectWith } from "./bridge.fixture";
import { paths, removeBridgeDouble, role, stored, withBridge } from "./installedBridge.fixture";
import { invokeCommand } from "./invokeCommand";
import { fixtureWorkspace } from "../workspace/workspace.fixture";

afterEach(removeBridgeDouble);

describe("apiRequest paths", () => {
  it.each([
    ["/backups/status", "backups/status"],
    ["//workspace", "workspace"],
    ["pass?id=cl", "pass?id=cl"],
  ])("%s reaches %s with a null body", async (path, route) => {
    const double = withBridge();
    double.answers[route] = { ok: true };
    await expect(apiRequest(path)).resolves.toEqual({ ok: true });
    expect(double.calls).toEqual([{ command: "api_call", args: { path: route, body: null } }]);
  });

  it("sends other bodies unchanged and surfaces the route's message", async () => {
    const double = withBridge();
    double.answers["request-draft"] = rejectWith("Invalid request draft state");
    await expect(apiRequest("request-draft", { dirty: "yes" })).rejects.toThrow("Invalid request draft state");
    expect(double.calls[0].args).toEqual({ path: "request-draft", body: { dirty: "yes" } });
  });

  it("refuses a body with an unacceptable text before anything is sent", async () => {
    const double = withBridge();
    await expect(apiRequest("/action", { action: "role", payload: { name: "x".repeat(181) } })).rejects.toThrow(
      "Name Must Be 180 Characters Or Fewer.",
    );
    expect(double.calls).toEqual([]);
  });

  // A screen sends back the record as it opened it: what another tool stored there is not the owner's text.
  it.each<[string, unknown, string | null]>([
    ["as it was opened", { status: { code: 1 }, notes: "Checked" }, null],
    ["changed by the owner", { status: "Open", notes: "Checked" }, "Status Must Be Text."],
  ])("holds to the text rules only what the payload changed: a status stored as an object and sent back %s", async (_case, origin, refusal) => {
    const double = withBridge();
    double.answers["request-draft"] = { ok: true };
    const sent = apiRequest("request-draft", { payload: { status: { code: 1 }, notes: "Checked" }, origin });
    if (refusal === null) await expect(sent).resolves.toEqual({ ok: true });
    else await expect(sent).rejects.toThrow(refusal);
  });
});
describe("one queue for every write", () => {
  it("two actions started together both land, each on the state the other committed", async () => {
    const double = withBridge();
    await Promise.all([role("Lead"), role("Helper")]);
    expect(stored(double).roles).toEqual(["Owner", "Technician", "Dispatcher", "Lead", "Helper"]);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "db/commit-changes"]);
  });

  it("preferences, restores and catalog saves wait for the write before them, and a failure does not hold up the next", async () => {
    const double = withBridge();
    const backup = { format: "quorin-kvt", version: 1, state: fixtureWorkspace() };
    const writes = [
      apiRequest("action", { action: "invoice", payload: { id: "nope" } }).catch(() => "failed"),
      apiRequest("preferences", { zoom: 120 }),
      invokeCommand("save_registry", { businessId: "biz", catalog: "{}" }),
      apiRequest("restore", backup),
      role("Lead"),
    ];
    await Promise.all(writes);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes", "save_registry", "restore", "db/commit-changes"]);
  });

  it("reads are not held up by writes", async () => {
    const double = withBridge();
    double.answers["backups/status"] = { enabled: false };
    const write = role("Lead");
    await apiRequest("backups/status");
    await write;
    expect(paths(double).indexOf("backups/status")).toBeLessThan(paths(double).indexOf("db/commit-changes"));
  });
});
