// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { Workspace } from "../../rules/state/workspace";
import { installFakeBridge, type FakeBridge } from "../../platform/fakeBridge.fixture";
import { AutomaticBackupsPanel } from "./AutomaticBackupsPanel";

const STATUS = { copies: [], customFolder: "", enabled: true, folder: "/data/backups/b1", frequencyHours: 24, keep: 30, lastError: "", lastSavedAt: null, nextCheck: null };
const WORKSPACE = { email: "owner@quorin-e2e.org", state: {} } as unknown as Workspace;

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
});

describe("the automatic backups panel", () => {
  it("shows a first backup waiting, and runs one backup however often Back up now is pressed meanwhile", async () => {
    let finish: (value: unknown) => void = () => undefined;
    bridge = installFakeBridge({ "backups/status": STATUS, "backups/run": () => new Promise((done) => (finish = done)) });
    const notify = vi.fn();
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={notify} onRestore={() => undefined} />);
    expect(await screen.findByText("Your first saved backup is ready to create")).toBeTruthy();
    expect(screen.getByText("Last successful backup: Not yet")).toBeTruthy();
    expect(screen.getByText("0 copies")).toBeTruthy();
    const backUpNow = screen.getByRole("button", { name: "Back up now" });
    fireEvent.click(backUpNow);
    fireEvent.click(backUpNow);
    finish({ ...STATUS, copies: [{ name: "quorin-b1-x.json", createdAt: "2026-03-01T08:05:09.120Z", size: 10_342, restorable: true }], lastSavedAt: "2026-03-01T08:05:09.120Z" });
    expect(await screen.findByText("10.1 KB")).toBeTruthy();
    expect(bridge.paths().filter((path) => path === "backups/run")).toHaveLength(1);
    expect(notify).toHaveBeenCalledWith("Workspace Backup Saved");
  });

  // A key's press is a click of detail 0.
  it.each([
    ["a double click", 1, 2],
    ["a key pressed twice at once", 0, 0],
  ])("makes one backup for %s whose first backup ended before the second press", async (_name, first, second) => {
    bridge = installFakeBridge({ "backups/status": STATUS, "backups/run": STATUS });
    const notify = vi.fn();
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={notify} onRestore={() => undefined} />);
    const backUpNow = await screen.findByRole("button", { name: "Back up now" });
    const runs = () => bridge?.paths().filter((path) => path === "backups/run").length;
    fireEvent.click(backUpNow, { detail: first });
    await waitFor(() => expect(notify).toHaveBeenCalledTimes(1));
    fireEvent.click(backUpNow, { detail: second });
    await act(async () => undefined);
    expect(runs()).toBe(1);
  });

  it("makes another backup for a single click after the last one ended", async () => {
    bridge = installFakeBridge({ "backups/status": STATUS, "backups/run": STATUS });
    const notify = vi.fn();
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={notify} onRestore={() => undefined} />);
    const backUpNow = await screen.findByRole("button", { name: "Back up now" });
    fireEvent.click(backUpNow, { detail: 1 });
    await waitFor(() => expect(notify).toHaveBeenCalledTimes(1));
    fireEvent.click(backUpNow, { detail: 1 });
    await waitFor(() => expect(bridge?.paths().filter((path) => path === "backups/run")).toHaveLength(2));
  });

  it("shows a failed Back up now in the health line at once, and its message", async () => {
    const failure = "Unable to use the folder /media/usb/b1: Not a directory";
    let ran = false;
    bridge = installFakeBridge({
      "backups/status": () => (ran ? { ...STATUS, lastError: failure } : { ...STATUS, lastSavedAt: "2026-03-01T08:05:09.120Z" }),
      "backups/run": () => {
        ran = true;
        return new Error(failure);
      },
    });
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={() => undefined} onRestore={() => undefined} />);
    fireEvent.click(await screen.findByRole("button", { name: "Back up now" }));
    expect(await screen.findByText("The latest backup could not finish")).toBeTruthy();
    expect(screen.getAllByText(failure).length).toBeGreaterThan(0);
    expect(bridge.paths().filter((path) => path === "backups/status")).toHaveLength(2);
  });

  it("offers a restore only of the copies the backend can restore", async () => {
    const copy = (name: string, restorable: boolean) => ({ name, createdAt: "2026-03-01T08:05:09.120Z", size: 1_024, restorable });
    bridge = installFakeBridge({ "backups/status": { ...STATUS, copies: [copy("quorin-b1-a.json", false), copy("quorin-b1-b.json", true)] } });
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={() => undefined} onRestore={() => undefined} />);
    const rows = await screen.findAllByRole("row");
    const buttonsOf = (row: HTMLElement) => Array.from(row.querySelectorAll("button"), (button) => button.textContent);
    expect(rows.slice(1).map(buttonsOf)).toEqual([["Download"], ["Download", "Restore"]]);
  });

  it("shows and counts the kept workspace files with where they lie, apart from the copies and with nothing to restore", async () => {
    const kept = (folder: string, name: string) => ({ folder, keptAt: "2026-03-01T08:05:09.120Z", name, size: 2_048 });
    const files = [kept("/data/backups/b1", "quorin-b1-2026-03-01T08-05-09-120Z-0a1b2c3d.unreadable"), kept("/data", "quorin-b1-2026-02-01T08-05-09-120Z-4e5f6a7b.unreadable")];
    bridge = installFakeBridge({ "backups/status": { ...STATUS, keptStateFiles: files } });
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={() => undefined} onRestore={() => undefined} copiesOnly />);
    expect(await screen.findByRole("heading", { name: "Kept workspace files" })).toBeTruthy();
    expect(screen.getByText("2 files")).toBeTruthy();
    expect(screen.getByText("0 copies")).toBeTruthy();
    const rows = screen.getAllByRole("row").slice(1);
    expect(rows.map((row) => row.querySelector("code")?.textContent)).toEqual(files.map((file) => `${file.folder}/${file.name}`));
    expect(rows.every((row) => row.querySelector("button") === null)).toBe(true);
    expect(screen.getByText("Your first saved backup is ready to create")).toBeTruthy();
  });

  it("changes nothing and says nothing when the folder dialog is cancelled", async () => {
    bridge = installFakeBridge({ "backups/status": STATUS });
    render(<AutomaticBackupsPanel workspace={WORKSPACE} notify={() => undefined} onRestore={() => undefined} />);
    fireEvent.click(await screen.findByRole("button", { name: "Choose another folder…" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Back up now" })).toHaveProperty("disabled", false));
    expect(bridge.paths()).toEqual(["backups/status"]);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
