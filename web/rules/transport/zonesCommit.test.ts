import { afterEach, describe, expect, it } from "vitest";
import { paths, removeBridgeDouble, stored, withBridge } from "./installedBridge.fixture";
import { commitAssignedZones } from "./zonesCommit";
import type { JsonRecord } from "../values/json";
import { fixtureWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

afterEach(removeBridgeDouble);

describe("commitAssignedZones", () => {
  it("stores the zone of each record from the stored zones, and sends nothing once they agree", async () => {
    const state = fixtureWorkspace();
    state.serviceZones = [{ id: "hill", number: "ZON-0001", name: "Hill Country", cities: ["kandy"], active: true }];
    const double = withBridge(state);
    const committed = await commitAssignedZones();
    expect(stored(double).clients[0]).toMatchObject({ zoneId: "hill", zoneName: "Hill Country" });
    expect(stored(double).sites[0]).toMatchObject({ zoneId: "hill", zoneName: "Hill Country" });
    expect(((committed.state as WorkspaceState).clients[0] as JsonRecord).zoneName).toBe("Hill Country");
    await expect(commitAssignedZones()).resolves.toStrictEqual(committed);
    expect(paths(double)).toEqual(["workspace", "db/commit-changes"]);
  });
});
