// @vitest-environment jsdom
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { App } from "./App";
import { installFakeBridge, type FakeBridge, type RouteAnswer } from "../platform/fakeBridge.fixture";
import { OWNED_WITH_MASTER } from "../access/signIn.fixture";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import type { Workspace } from "../rules/state/workspace";
import { drawUnlessHidden } from "../widgets/drawn.fixture";

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  vi.useRealTimers();
});

const SIGNED_OUT = new Error("Please sign in");

function start(routes: Record<string, RouteAnswer>) {
  bridge = installFakeBridge({ updates: { available: false }, ...routes });
  return render(<App />);
}

const heading = (name: string) => screen.findByRole("heading", { name });
const sidebar = () => within(screen.getByRole("navigation", { name: "Main Navigation" }));

describe("App start-up states", () => {
  it("shows the splash until the first answer, then signs out when there is no session", async () => {
    let answer: (value: unknown) => void = () => undefined;
    start({ workspace: () => new Promise((_, reject) => (answer = () => reject(SIGNED_OUT))), "auth/device-status": OWNED_WITH_MASTER });
    expect(screen.getByRole("status").textContent).toContain("Starting your desktop workspace…");
    answer(null);
    expect(await heading("Welcome back")).toBeTruthy();
  });

  it.each([
    [{ needsMasterPassword: true }, "Create your offline Master Password"],
    [{ needsMasterPassword: true, needsCompanySetup: true }, "Create your offline Master Password"],
    [{ needsCompanySetup: true }, "Company profile"],
    [{}, "Daily overview"],
  ])("opens a stored sign-in with %j on %s", async (flags, title) => {
    start({ workspace: workspaceFixture(flags) });
    expect(await heading(title)).toBeTruthy();
  });

  it.each([
    [{ needsMasterPassword: true }, "Create your offline Master Password"],
    [{ needsCompanySetup: true }, "Company profile"],
  ])("shows a failed sign-out on the setup screen with %j", async (flags, title) => {
    start({ workspace: workspaceFixture(flags), logout: new Error("Database lock poisoned") });
    await heading(title);
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Database lock poisoned");
    expect(screen.getByRole("heading", { name: title })).toBeTruthy();
  });

  it("moves from the master password to the company setup to the workspace", async () => {
    start({
      workspace: workspaceFixture({ needsMasterPassword: true, needsCompanySetup: true }),
      "master-password": workspaceFixture({ needsCompanySetup: true }),
      "company/setup": workspaceFixture(),
    });
    await heading("Create your offline Master Password");
    fireEvent.change(screen.getByLabelText("Master password"), { target: { value: "master-pass" } });
    fireEvent.change(screen.getByLabelText("Confirm master password"), { target: { value: "master-pass" } });
    fireEvent.click(screen.getByRole("button", { name: "Save Master Password and continue" }));
    await heading("Company profile");
    fireEvent.change(screen.getByRole("textbox", { name: "Contact number" }), { target: { value: "0771234567" } });
    fireEvent.submit(document.querySelector("form.auth-form")!);
    expect(await heading("Daily overview")).toBeTruthy();
  });

  it("shows the splash for 450 ms after a sign-in, then the workspace", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    start({ workspace: SIGNED_OUT, "auth/device-status": OWNED_WITH_MASTER, login: workspaceFixture() });
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.change(screen.getByLabelText("Master password"), { target: { value: "master-pass" } });
    fireEvent.submit(document.querySelector("form.auth-form")!);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(document.querySelector(".startup-splash")).not.toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(449));
    expect(document.querySelector(".app-shell")).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(document.querySelector(".app-shell")).not.toBeNull();
  });

  it.each([
    [{ clients: {} }, 'its "clients" holds an object, not a list'],
    [{ clients: [null] }, 'its "clients" holds an entry that is not a record'],
  ])("opens the recovery screen, not a script error, for a signed-in state with %j", async (members, reason) => {
    const unreadable = workspaceFixture();
    Object.assign(unreadable.state, members);
    start({ workspace: SIGNED_OUT, "auth/device-status": OWNED_WITH_MASTER, login: unreadable, "backups/status": { folder: "/backups", copies: [] } });
    fireEvent.change(await screen.findByLabelText("Master password"), { target: { value: "master-pass" } });
    fireEvent.submit(document.querySelector("form.auth-form")!);
    expect(await heading("Restore your workspace")).toBeTruthy();
    expect(screen.getByText(`The stored workspace cannot be read: ${reason}. Restore a backup copy to go on.`)).toBeTruthy();
  });
});

describe("App over a stored state that cannot be read", () => {
  const REASON = "The stored workspace cannot be read: its text is damaged at line 1 column 1. Restore a backup copy to go on.";
  const unreadable = () => workspaceFixture({ state: null as unknown as Workspace["state"], unreadableState: REASON });
  const COPY = "quorin-5f0c6f5e-7d44-4c8e-9b7b-0d1f4c2a9e11-2026-12-01T08-00-00-000Z-0badc0de.json";
  const backup = { format: "quorin-kvt", version: 1, state: workspaceFixture().state };
  const status = { folder: "/backups", copies: [{ name: COPY, createdAt: "2026-12-01T08:00:00.000Z", size: 2048, restorable: true }] };
  beforeAll(drawUnlessHidden);

  it.each([
    ["a stored sign-in", { workspace: unreadable() }],
    ["a sign-in", { workspace: SIGNED_OUT, "auth/device-status": OWNED_WITH_MASTER, login: unreadable() }],
  ])("after %s shows why and the saved copies, draws no page, and restores a listed copy into the workspace", async (_road, routes) => {
    start({ ...routes, "backups/status": status, [`backups/copy?name=${encodeURIComponent(COPY)}`]: backup, "backups/restore": { workspace: workspaceFixture() } });
    if ("login" in routes) {
      fireEvent.change(await screen.findByLabelText("Master password"), { target: { value: "master-pass" } });
      fireEvent.submit(document.querySelector("form.auth-form")!);
    }
    expect(await heading("Restore your workspace")).toBeTruthy();
    expect(screen.getByText(REASON)).toBeTruthy();
    expect(screen.queryByRole("navigation", { name: "Main Navigation" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Back up now" })).toBeNull();
    const pressed = (button: HTMLElement) => {
      button.focus();
      fireEvent.click(button);
    };
    pressed(await screen.findByRole("button", { name: "Restore" }));
    const question = within(await screen.findByRole("dialog", { name: "Replace this workspace?" }));
    expect(question.queryByRole("button", { name: "Export current workspace first" })).toBeNull();
    fireEvent.click(question.getByLabelText("I have kept a backup and want to replace this workspace."));
    pressed(question.getByRole("button", { name: "Restore backup" }));
    // The workspace starts at its heading, not on the notice that tells of the restore.
    const overview = await heading("Daily overview");
    expect(screen.getByRole("status").textContent).toMatch(/^Backup restored\./);
    await waitFor(() => expect(document.activeElement).toBe(overview));
    const writes = ["action", "preferences", "db/commit-state", "db/commit-changes", "report", "company/setup", "backups/run", "backups/check", "restore", "backups/restore"];
    expect(bridge!.paths().filter((path) => writes.includes(path))).toEqual(["backups/restore"]);
  });

  it("signs out from the recovery screen", async () => {
    start({ workspace: unreadable(), "backups/status": { folder: "/backups", copies: [] }, logout: { ok: true }, "auth/device-status": OWNED_WITH_MASTER });
    await heading("Restore your workspace");
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(await heading("Welcome back")).toBeTruthy();
  });
});

describe("App workspace frame", () => {
  async function signedIn(routes: Record<string, RouteAnswer> = {}, workspace: Workspace = workspaceFixture()) {
    start({ workspace, ...routes });
    await heading("Daily overview");
  }

  it("draws the sidebar, top bar and footer of the signed-in business", async () => {
    await signedIn();
    expect(screen.getByRole("button", { name: "Open workspace settings" }).textContent).toContain("Lanka Cool Services");
    expect(screen.getByRole("button", { name: "Open account settings" }).textContent).toContain("Nimal Perera");
    expect(document.querySelector(".topbar .crumb")!.textContent).toBe("Workspace / Overview");
    expect(document.querySelector("footer")!.textContent).toBe("QUORIN KVTPrivate workspaceLOCAL EDITION · V1.0.0");
    expect(sidebar().getByRole("button", { name: "Overview" }).getAttribute("aria-current")).toBe("page");
    expect(screen.queryByRole("navigation", { name: /Sections$/ })).toBeNull();
  });

  it("marks the group of the requests page and offers its sections", async () => {
    await signedIn();
    fireEvent.click(sidebar().getByRole("button", { name: "Work Orders" }));
    const tabs = within(screen.getByRole("navigation", { name: "Work Orders Sections" }));
    fireEvent.click(tabs.getByRole("button", { name: "Requests" }));
    expect(tabs.getByRole("button", { name: "Requests" }).getAttribute("aria-current")).toBe("page");
    expect(sidebar().getByRole("button", { name: "Work Orders" }).className).toBe("active");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Service Requests");
  });

  it.each([
    ["Services", "Services", ["Services", "Service Zones"]],
    ["Billing", "Billing", ["Quotations", "Invoices"]],
    ["Schedule", "Calendar", ["Calendar", "Maintenance"]],
    ["Settings", "Workspace Settings", null],
    ["Equipment", "Equipment", null],
  ])("the %s button shows %s", async (button, crumb, tabs) => {
    await signedIn();
    fireEvent.click(sidebar().getByRole("button", { name: button }));
    expect(document.querySelector(".topbar .crumb b")!.textContent).toBe(crumb);
    const strip = document.querySelector("nav.module-tabs");
    expect(strip ? Array.from(strip.querySelectorAll("button"), (tab) => tab.textContent) : null).toEqual(tabs);
  });

  it("signs out to the sign-in screen, and stays signed in with the message when that fails", async () => {
    let refuse = true;
    await signedIn({
      logout: () => (refuse ? new Error("Database lock poisoned") : { ok: true }),
      "auth/device-status": OWNED_WITH_MASTER,
    });
    fireEvent.click(screen.getByRole("button", { name: "Sign out of workspace" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Database lock poisoned");
    fireEvent.click(sidebar().getByRole("button", { name: "Clients" }));
    expect(screen.queryByRole("alert")).toBeNull();
    refuse = false;
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(await heading("Welcome back")).toBeTruthy();
    expect(bridge!.calls.filter((call) => call.path === "logout").map((call) => call.body)).toEqual([{}, {}]);
  });

  it("opens the new-request dialog over the page and closes it with Escape", async () => {
    await signedIn();
    fireEvent.click(screen.getByRole("button", { name: "New service request" }));
    expect(screen.getByRole("dialog", { name: "New service request" })).toBeTruthy();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("heading", { name: "Daily overview" })).toBeTruthy();
  });

  it.each([
    ["a first sign-in", { showGuide: true }, null, true],
    ["a guide already skipped here", { showGuide: true }, "skipped", false],
    ["a backend that saw the guide already", { showGuide: false }, null, false],
  ])("shows the guide after %s only when due", async (_name, answer, mark, shown) => {
    if (mark) localStorage.setItem("quorin-kvt-guide-v1:owner@lanka-cool.lk", mark);
    await signedIn({ guide: answer }, workspaceFixture({ guideSeen: false }));
    await waitFor(() => expect(bridge!.paths()).toContain("guide"));
    if (shown) expect(await screen.findByRole("dialog", { name: "Your day, at a glance" })).toBeTruthy();
    else {
      await act(() => new Promise((settle) => setTimeout(settle, 50)));
      expect(screen.queryByRole("dialog", { name: "Your day, at a glance" })).toBeNull();
    }
    expect(bridge!.paths().filter((path) => path === "guide")).toHaveLength(1);
    localStorage.clear();
  });

  it("answers Alt+Ctrl+3 with the work orders, but not with a dialog open", async () => {
    await signedIn();
    fireEvent.click(screen.getByRole("button", { name: "New service request" }));
    fireEvent.keyDown(window, { key: "3", altKey: true, ctrlKey: true });
    expect(document.querySelector(".topbar .crumb b")!.textContent).toBe("Overview");
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.keyDown(window, { key: "3", altKey: true, ctrlKey: true });
    expect(document.querySelector(".topbar .crumb b")!.textContent).toBe("Work Orders");
  });

  it("shows an available update in the toast for 6.5 s", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    start({ workspace: workspaceFixture(), updates: { available: true, version: "1.1.0", notes: "Faster backups." } });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByRole("status").textContent).toBe(
      "KVT 1.1.0 is available. Faster backups. Open Settings → App updates to install.",
    );
    await act(() => vi.advanceTimersByTimeAsync(6_499));
    expect(screen.queryByRole("status")).not.toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.queryByRole("status")).toBeNull();
  });
});

describe("App memory", () => {
  // Node's full garbage collection, asked for by this file alone.
  setFlagsFromString("--expose-gc");
  const collectGarbage = runInNewContext("gc") as () => void;

  it("lets go of a workspace once a later one has replaced it", async () => {
    let first: WeakRef<object> | undefined;
    start({
      workspace: () => {
        const answer = { ...workspaceFixture({}, { language: "en", direction: "auto", zoom: 100, shortcuts: true }), revision: 1, view: "read" };
        first = new WeakRef(answer.state.settings);
        return answer;
      },
      "db/commit-changes": (body: unknown) => ({ revision: (body as { revision: number }).revision + 1, view: "read", result: null }),
    });
    await heading("Daily overview");
    // Two text-size changes, each taking in the workspace it stores: the second
    // leaves no render of the first workspace behind in React's previous tree.
    // Shortcuts listen from the effects after a paint and wait while a change
    // runs, so each key waits for those effects of the size shown before it.
    const effectsRun = () => act(() => new Promise((settle) => setTimeout(settle, 0)));
    for (const [done, [key, scale]] of [["=", "1.1"], ["0", "1"]].entries()) {
      await effectsRun();
      fireEvent.keyDown(window, { key, altKey: true, ctrlKey: true });
      await waitFor(() => {
        expect(bridge!.paths().filter((path) => path === "db/commit-changes")).toHaveLength(done + 1);
        expect(document.documentElement.style.getPropertyValue("--scale")).toBe(scale);
      });
    }
    await effectsRun();
    collectGarbage();
    expect(first!.deref()).toBeUndefined();
  });
});
