// @vitest-environment jsdom
// A window that comes back to the front asks whether the workspace it shows is
// still the one stored, and reads it again only when another window stored since.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { App } from "./App";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { richWorkspace } from "../rules/workspace/workspace.fixture";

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

describe("a stored record's editor, asked for while the window asks whether another stored since", () => {
  it.each([
    { name: "the owner waits: it opens once the answer came", move: null, opens: true },
    { name: "the owner goes to another page meanwhile: it does not open over that page", move: "Clients", opens: false },
  ])("$name", async ({ move, opens }) => {
    let answer: (value: unknown) => void = () => undefined;
    bridge = installFakeBridge({
      updates: { available: false },
      workspace: () => ({ ...workspaceFixture({ revision: 3, view: "00aa11bb22cc33dd" } as never), state: richWorkspace() }),
      "workspace/current": () => new Promise((resolve) => (answer = resolve)),
    });
    render(<App />);
    fireEvent.click((await screen.findAllByRole("button", { name: /^WO-/ }))[0]);
    await waitFor(() => expect(bridge!.paths()).toContain("workspace/current"));
    if (move) fireEvent.click(within(screen.getByRole("navigation", { name: "Main Navigation" })).getByRole("button", { name: move }));
    await act(async () => answer({ current: true }));
    if (opens) expect(await screen.findByRole("dialog", { name: /^Work order/ })).toBeTruthy();
    else expect(screen.queryByRole("dialog")).toBeNull();
  });
});
