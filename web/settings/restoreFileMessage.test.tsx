// @vitest-environment jsdom
// A file refused for the restore is spoken of on the restore's line, tied to
// its box, until the owner does something else in the backups section (as the
// panel's own message goes at its next task) or leaves the section.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import type { Workspace } from "../rules/state/workspace";
import { BackupsSection } from "./BackupsSection";
import { RESTORE_FILE_ID, useRestore } from "../widgets/backups/useRestore";

const COPY = "quorin-b1-x.json";
const STATUS = {
  copies: [{ name: COPY, createdAt: "2026-03-01T08:05:09.120Z", size: 10_342, restorable: true }],
  customFolder: "",
  enabled: true,
  folder: "/data/backups/b1",
  frequencyHours: 24,
  keep: 30,
  lastError: "",
  lastSavedAt: "2026-03-01T08:05:09.120Z",
  nextCheck: null,
};
const BACKUP = { format: "quorin-kvt", version: 1, state: { schema: 1, settings: { name: "Galle Bakery" } } };
const WORKSPACE = { email: "owner@quorin-e2e.org", state: {} } as unknown as Workspace;

/** The settings page's hold on the restore, with the backups section it shows and a way to another section. */
function SettingsPage() {
  const restore = useRestore({ notify: () => undefined, restored: () => undefined });
  const [shown, setShown] = useState(true);
  return (
    <main>
      <button type="button" onClick={() => setShown((held) => !held)}>
        Another section
      </button>
      {shown && <BackupsSection workspace={WORKSPACE} notify={() => undefined} restore={restore} draftDirty={false} />}
    </main>
  );
}

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
});

const press = (name: string) => void fireEvent.click(screen.getByRole("button", { name }));
const fileBox = () => document.getElementById(RESTORE_FILE_ID) as HTMLInputElement;
const restoreCard = () => document.querySelector<HTMLElement>(".settings-restore")!;

const ACTIONS: Array<{ name: string; act: () => Promise<void> | void }> = [
  { name: "Back up now", act: () => press("Back up now") },
  { name: "saving the backup preferences", act: () => press("Save backup preferences") },
  { name: "a saved copy's Restore", act: () => press("Restore") },
  { name: "Export local backup", act: () => press("Export local backup") },
  {
    name: "leaving the section and coming back",
    act: async () => {
      press("Another section");
      press("Another section");
      await screen.findByText("Saved backup copies");
    },
  },
];

describe("the message of a file refused for the restore", () => {
  it.each(ACTIONS)("goes, with the box's mark, after $name", async ({ act }) => {
    bridge = installFakeBridge({
      "backups/status": STATUS,
      "backups/run": STATUS,
      "backups/preferences": STATUS,
      "backups/check": {},
      [`backups/copy?name=${COPY}`]: BACKUP,
      backup: BACKUP,
    });
    render(<SettingsPage />);
    await screen.findByText("Saved backup copies");
    fireEvent.change(fileBox(), { target: { files: [new File(["not a backup"], "notes.txt", { type: "text/plain" })] } });
    const message = await within(restoreCard()).findByRole("alert");
    await waitFor(() => expect(fileBox().getAttribute("aria-invalid")).toBe("true"));

    await act();
    await waitFor(() => expect(message.isConnected).toBe(false));
    expect(within(restoreCard()).queryByRole("alert")).toBeNull();
    expect(fileBox().getAttribute("aria-invalid")).toBeNull();
    expect(fileBox().getAttribute("aria-describedby")).toBeNull();
  });
});
