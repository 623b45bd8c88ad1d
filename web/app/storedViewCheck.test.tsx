// @vitest-environment jsdom
// A window that comes back to the front asks whether the workspace it shows is
// still the one stored, and reads it again only when another window stored since.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { App } from "./App";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { withOrder } from "../rules/workspace/workflow.fixture";

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  dropHeldWorkspace();
});

const businessButton = () => screen.getByRole("button", { name: "Open workspace settings" });

it.each([
  ["another window stored since: the stored workspace is read and shown", true, "Lanka Cool Services North", ["workspace", "workspace/current", "workspace"]],
  ["nothing was stored since: only the revision is asked", false, "Lanka Cool Services", ["workspace", "workspace/current"]],
])("%s", async (_name, storedElsewhere, shownName, reads) => {
  let stored = workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd" } as never);
  bridge = installFakeBridge({
    updates: { available: false },
    workspace: () => stored,
    "workspace/current": (body: unknown) => ({ current: (body as { revision: number }).revision === (stored as unknown as { revision: number }).revision }),
  });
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
