// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { CatalogPage, interceptBridge, shownWorkspace } from "./catalogPage.fixture";
import { RECORD_ZONES_NOT_STORED, ServiceZonesScreen } from "./ZonesScreen";

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

describe("the service zones page", () => {
  it("when the records' zones fail to store after the zones did, says so, says it anew at each failed try and tries only the records' zones again", async () => {
    const state = fixtureWorkspace();
    state.serviceZones = [{ ...buildServiceZone({ name: "Hill Country", cities: ["Kandy"] }, null, []), number: "ZON-0001" }];
    state.clients = state.clients.map((client) => ({ ...client, zoneId: state.serviceZones[0].id, zoneName: "Hill Country" }));
    const double = bridgeDouble(state);
    let refusals = 2;
    removeBridge = interceptBridge(double, async (command, args, pass) => {
      if (command === "api_call" && args.path === "db/commit-changes" && refusals > 0) {
        refusals -= 1;
        throw "Database lock poisoned";
      }
      return pass();
    });
    render(<CatalogPage initial={await shownWorkspace(double)} Screen={ServiceZonesScreen} />);
    fireEvent.click(screen.getByRole("button", { name: "ZON-0001 Status: Active" }));
    fireEvent.click(screen.getByRole("menuitemradio", { name: "Inactive" }));
    expect((await screen.findByRole("alert")).textContent).toContain(RECORD_ZONES_NOT_STORED);
    const stored = () => JSON.parse(double.storedText()) as ReturnType<typeof fixtureWorkspace>;
    expect(stored().serviceZones[0].active).toBe(false);
    expect(stored().clients[0].zoneId).toBe(state.serviceZones[0].id);

    const first = screen.getByRole("alert");
    const tryAgain = screen.getByRole("button", { name: "Try Again" });
    fireEvent.click(tryAgain);
    await waitFor(() => expect(first.isConnected).toBe(false));
    expect(screen.getByRole("alert").textContent).toBe(RECORD_ZONES_NOT_STORED);
    expect(screen.getByRole("button", { name: "Try Again" })).toBe(tryAgain);

    const before = double.calls.length;
    fireEvent.click(tryAgain);
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
    expect(double.calls.slice(before).map((call) => call.command === "api_call" ? call.args.path : call.command)).toEqual(["db/commit-changes"]);
    expect(stored().clients[0].zoneId).toBeFalsy();
  });
});
