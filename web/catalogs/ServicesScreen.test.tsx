// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { bridgeDouble } from "../rules/bridge.fixture";
import { fixtureWorkspace } from "../rules/workspace.fixture";
import { CatalogPage, interceptBridge, shownWorkspace } from "./catalogPage.fixture";
import { CATALOG_SAVE_TIMEOUT_MS, SERVICE_SAVE_TIMEOUT } from "./catalogSaves";
import { ServicesScreen } from "./ServicesScreen";

let removeBridge: () => void = () => undefined;
afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

describe("the services page", () => {
  it("after a time-out whose save was stored late, a second Save edits the stored service instead of adding a copy", async () => {
    const double = bridgeDouble(fixtureWorkspace());
    // The first catalog save is held until the test answers it.
    let answer: () => void = () => undefined;
    let first = true;
    removeBridge = interceptBridge(double, async (command, _args, pass) => {
      if (command === "save_service_catalog" && first) {
        first = false;
        await new Promise<void>((resolve) => (answer = resolve));
      }
      return pass();
    });
    const initial = await shownWorkspace(double);
    vi.useFakeTimers();
    render(<CatalogPage initial={initial} Screen={ServicesScreen} />);
    fireEvent.click(screen.getAllByRole("button", { name: "New Service" })[0]);
    fireEvent.change(screen.getByPlaceholderText("ex: Split AC Full Service"), { target: { value: "Duct Cleaning" } });
    fireEvent.click(screen.getByRole("button", { name: "Save Service" }));
    await act(() => vi.advanceTimersByTimeAsync(CATALOG_SAVE_TIMEOUT_MS));
    expect(screen.getAllByText(SERVICE_SAVE_TIMEOUT).length).toBeGreaterThan(0);

    await act(async () => answer());
    await act(() => vi.advanceTimersByTimeAsync(10));
    fireEvent.click(screen.getByRole("button", { name: "Save Service" }));
    await act(() => vi.advanceTimersByTimeAsync(10));

    const services = (JSON.parse(double.storedText()) as { services: Array<{ name: string; number: string }> }).services;
    expect(double.calls.filter((call) => call.command === "save_service_catalog")).toHaveLength(2);
    expect(services.map((service) => service.name)).toEqual([...fixtureWorkspace().services.map((service) => service.name), "Duct Cleaning"]);
  });
});
