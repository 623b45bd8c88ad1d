import { afterEach, describe, expect, it } from "vitest";
import { apiRequest } from "./apiRequest";
import { paths, removeBridgeDouble, stored, withBridge } from "./installedBridge.fixture";
import { fixtureWorkspace } from "../workspace/workspace.fixture";

afterEach(removeBridgeDouble);

describe("preferences", () => {
  it("commits only the changed preference, even over a state the whole check would refuse", async () => {
    const state = fixtureWorkspace();
    state.clients[0].name = "";
    const double = withBridge(state);
    await apiRequest("preferences", { zoom: 120 });
    const after = stored(double);
    expect(after.settings.zoom).toBe(120);
    expect({ ...after, settings: { ...after.settings, zoom: 100 } }).toEqual(JSON.parse(JSON.stringify(state)));
  });

  it.each([
    [{ name: "Other" }, "Only language, layout, text size and keyboard preferences can be changed here."],
    [{ zoom: 85 }, "Choose a text size from 80% to 140% in 10% steps."],
  ])("refuses %j without committing", async (update, message) => {
    const double = withBridge();
    await expect(apiRequest("preferences", update)).rejects.toThrow(message);
    expect(paths(double)).toEqual(["workspace"]);
  });
});
