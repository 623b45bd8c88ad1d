// @vitest-environment jsdom
// A window that comes back to the front asks whether the workspace it shows is
// still the one stored, and reads it again only when another window stored since.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { App } from "./App";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { withOrder } from "../rules/workspace/workflow.fixture";
import { richWorkspace } from "../rules/workspace/workspace.fixture";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { NAV_GROUPS, type PageId } from "../screenContract/pages";
import type { JsonRecord } from "../rules/values/json";

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  dropHeldWorkspace();
});

const businessButton = () => screen.getByRole("button", { name: "Open workspace settings" });

// A bridge on one store, whose revision check answers whether the page's revision is the stored one.
const storeBridge = (stored: () => unknown) =>
  installFakeBridge({
    updates: { available: false },
    workspace: stored,
    "workspace/current": (body: unknown) => ({ current: (body as { revision: number }).revision === (stored() as { revision: number }).revision }),
  });

it.each([
  ["another window stored since: the stored workspace is read and shown", true, "Lanka Cool Services North", ["workspace", "workspace/current", "workspace"]],
  ["nothing was stored since: only the revision is asked", false, "Lanka Cool Services", ["workspace", "workspace/current"]],
])("%s", async (_name, storedElsewhere, shownName, reads) => {
  let stored = workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd" } as never);
  bridge = storeBridge(() => stored);
  render(<App />);
  await waitFor(() => expect(businessButton().textContent).toContain("Lanka Cool Services"));
  if (storedElsewhere) stored = workspaceFixture({ revision: 4, view: "00aa11bb22cc33dd" } as never, { name: "Lanka Cool Services North" });
  fireEvent.focus(window);
  await waitFor(() => expect(bridge!.paths().filter((path) => path.startsWith("workspace"))).toEqual(reads));
  await waitFor(() => expect(businessButton().textContent).toContain(shownName));
});

it("a focus and a visibility change from one return to the window ask the revision once", async () => {
  bridge = installFakeBridge({
    updates: { available: false },
    workspace: () => workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd" } as never),
    "workspace/current": () => ({ current: true }),
  });
  render(<App />);
  await waitFor(() => expect(businessButton().textContent).toContain("Lanka Cool Services"));
  fireEvent(document, new Event("visibilitychange"));
  fireEvent.focus(window);
  await waitFor(() => expect(bridge!.paths().filter((path) => path.startsWith("workspace"))).toEqual(["workspace", "workspace/current"]));
  await new Promise((resolve) => setTimeout(resolve, 50));
  expect(bridge!.paths().filter((path) => path === "workspace/current")).toHaveLength(1);
});

describe("a stored record's dialog waits for the revision check", () => {
  // The answer to the check is held until the test lets it go, as a slow native side would.
  function heldCheck() {
    const { state } = withOrder();
    let answer: (value: unknown) => void = () => undefined;
    bridge = installFakeBridge({
      updates: { available: false },
      workspace: () => workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd", state } as never),
      "workspace/current": () => new Promise((resolve) => (answer = resolve)),
    });
    return { release: () => answer({ current: true }), asked: () => bridge!.paths().includes("workspace/current") };
  }
  const orderButton = () => screen.findByRole("button", { name: /WO-0001/ });
  const orderDialog = () => screen.queryByRole("dialog", { name: /Work order/ });

  it("opens once the check answers while the owner is still on the page", async () => {
    const check = heldCheck();
    render(<App />);
    fireEvent.click(await orderButton());
    await waitFor(() => expect(check.asked()).toBe(true));
    expect(orderDialog()).toBeNull();
    check.release();
    await waitFor(() => expect(orderDialog()).not.toBeNull());
  });

  it.each([
    ["the owner went to another page", () => fireEvent.click(screen.getAllByRole("button", { name: "Clients" })[0])],
    ["the owner opened a new request's editor", () => fireEvent.click(screen.getByRole("button", { name: "New service request" }))],
  ])("does not open over the new view when %s before the answer", async (_name, leave) => {
    const check = heldCheck();
    render(<App />);
    fireEvent.click(await orderButton());
    await waitFor(() => expect(check.asked()).toBe(true));
    leave();
    check.release();
    // One turn of the event loop lets the answer reach the page.
    await act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
    expect(orderDialog()).toBeNull();
  });
});

describe("an editor a page opens itself opens on the record as stored", () => {
  // Each page with an editor of its own, the collection its editor edits and the input that shows the record's name.
  const PAGES: ReadonlyArray<[page: PageId, collection: string, nameLabel: RegExp]> = [
    ["clients", "clients", /^Full Name/],
    ["employees", "employees", /^Employee Name/],
    ["services", "services", /^Service Name/],
    ["zones", "serviceZones", /^Zone Name/],
    ["assets", "equipment", /^Equipment Name/],
    ["products", "products", /^Product Name/],
  ];

  // Opens a page as the owner does: its group in the sidebar, then its tab.
  function goTo(page: PageId) {
    const group = NAV_GROUPS.find((candidate) => candidate.pages.some((held) => held.id === page))!;
    fireEvent.click(within(screen.getByRole("navigation", { name: "Main Navigation" })).getByRole("button", { name: group.label }));
    if (group.pages.length > 1) {
      const tabs = screen.getByRole("navigation", { name: `${group.label} Sections` });
      fireEvent.click(within(tabs).getByRole("button", { name: group.pages.find((held) => held.id === page)!.label }));
    }
  }

  it.each(PAGES)("%s: another window renamed the record since the page was read", async (page, collection, nameLabel) => {
    const state = richWorkspace();
    state.serviceZones = [{ ...buildServiceZone({ name: "Hill Country", cities: ["Kandy"] }, null, []), number: "ZON-0001" }];
    let stored = workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd", state } as never);
    bridge = storeBridge(() => stored);
    render(<App />);
    await waitFor(() => expect(businessButton().textContent).toContain("Cool Air"));
    goTo(page);
    const records = (state as unknown as Record<string, JsonRecord[]>)[collection];
    const renamed = `${String(records[0].name)} Renamed`;
    const elsewhere = { ...state, [collection]: records.map((record, index) => (index === 0 ? { ...record, name: renamed } : record)) };
    stored = workspaceFixture({ revision: 4, view: "00aa11bb22cc33dd", state: elsewhere } as never);
    fireEvent.click((await screen.findAllByRole("button", { name: "Edit" }))[0]);
    await waitFor(() => expect((screen.getByLabelText(nameLabel) as HTMLInputElement).value).toBe(renamed));
    expect(bridge!.paths().filter((path) => path.startsWith("workspace"))).toEqual(["workspace", "workspace/current", "workspace"]);
  });
});
