// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import type { Workspace } from "../access/accessTypes";
import { bridgeDouble, type BridgeDouble } from "../rules/bridge.fixture";
import { dropHeldWorkspace } from "../rules/heldWorkspace";
import type { JsonRecord } from "../rules/json";
import { fixtureWorkspace } from "../rules/workspace.fixture";
import type { ScreenProps } from "../shell/screenProps";
import { applyCatalogs, CATALOG_SAVE_TIMEOUT_MS, SERVICE_SAVE_TIMEOUT } from "./catalogSaves";
import { ServicesScreen } from "./ServicesScreen";

let removeBridge: () => void = () => undefined;
afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

// The double, with its first catalog save held until the test answers it.
function heldFirstSave(double: BridgeDouble): () => Promise<void> {
  let answer: () => void = () => undefined;
  let first = true;
  const page = window as { __QUORIN_IPC__?: unknown };
  page.__QUORIN_IPC__ = {
    invoke: async (command: string, args?: JsonRecord) => {
      if (command === "save_service_catalog" && first) {
        first = false;
        await new Promise<void>((resolve) => (answer = resolve));
      }
      return double.invoke(command, args);
    },
  };
  dropHeldWorkspace();
  removeBridge = () => {
    delete page.__QUORIN_IPC__;
    dropHeldWorkspace();
  };
  return async () => answer();
}

function Page({ initial }: { initial: Workspace }) {
  const [workspace, apply] = useState(initial);
  const props = { workspace, apply, notify: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
  return <ServicesScreen {...props} />;
}

describe("the services page", () => {
  it("after a time-out whose save was stored late, a second Save edits the stored service instead of adding a copy", async () => {
    const double = bridgeDouble(fixtureWorkspace());
    const answer = heldFirstSave(double);
    const initial = applyCatalogs((await double.invoke("api_call", { path: "workspace" })) as Workspace);
    vi.useFakeTimers();
    render(<Page initial={initial} />);
    fireEvent.click(screen.getAllByRole("button", { name: "New Service" })[0]);
    fireEvent.change(screen.getByPlaceholderText("ex: Split AC Full Service"), { target: { value: "Duct Cleaning" } });
    fireEvent.click(screen.getByRole("button", { name: "Save Service" }));
    await act(() => vi.advanceTimersByTimeAsync(CATALOG_SAVE_TIMEOUT_MS));
    expect(screen.getAllByText(SERVICE_SAVE_TIMEOUT).length).toBeGreaterThan(0);

    await act(answer);
    await act(() => vi.advanceTimersByTimeAsync(10));
    fireEvent.click(screen.getByRole("button", { name: "Save Service" }));
    await act(() => vi.advanceTimersByTimeAsync(10));

    const services = (JSON.parse(double.storedText()) as { services: Array<{ name: string; number: string }> }).services;
    expect(double.calls.filter((call) => call.command === "save_service_catalog")).toHaveLength(2);
    expect(services.map((service) => service.name)).toEqual([...fixtureWorkspace().services.map((service) => service.name), "Duct Cleaning"]);
  });
});
