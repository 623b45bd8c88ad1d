// @vitest-environment jsdom
// The program's refusal of one member of what a settings form sent goes to
// that form's box by the member it names: focused, marked and described by
// the message. The same words without the program's code are only shown.
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import type { Workspace } from "../rules/state/workspace";
import { codedRejection } from "../rules/transport/bridge.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { AccountSection } from "./AccountSection";
import { AutomaticBackupsPanel } from "../widgets/backups/AutomaticBackupsPanel";
import { PASSWORD_FIELD_IDS, usePasswordChange } from "./usePasswordChange";

const STATUS = { copies: [], customFolder: "", enabled: true, folder: "/data/backups/b1", frequencyHours: 24, keep: 30, lastError: "", lastSavedAt: null, nextCheck: null };
const WRONG_CURRENT = "Current master password is incorrect.";
const KEEP_REFUSED = "Choose A Backup Frequency And Keep Between 1 And 100 Copies.";

function PasswordPage() {
  const password = usePasswordChange();
  return <AccountSection workspace={workspaceFixture()} password={password} draftDirty={false} logout={async () => undefined} />;
}

interface Form {
  path: string;
  draw: () => ReactElement;
  /** Fills the form as the owner would; gives the button that sends it. */
  fill: () => Promise<HTMLElement>;
}

const PASSWORD: Form = {
  path: "password",
  draw: () => <PasswordPage />,
  async fill() {
    const typed = { current: "old secret", password: "new secret 1", confirm: "new secret 1" };
    for (const [key, value] of Object.entries(typed)) fireEvent.change(document.getElementById(PASSWORD_FIELD_IDS[key as keyof typeof typed])!, { target: { value } });
    return screen.getByRole("button", { name: "Change password" });
  },
};

const BACKUPS: Form = {
  path: "backups/preferences",
  draw: () => <AutomaticBackupsPanel workspace={{ email: "owner@quorin-e2e.org", state: {} } as unknown as Workspace} notify={() => undefined} onRestore={() => undefined} />,
  async fill() {
    fireEvent.change(await screen.findByLabelText("Copies to keep"), { target: { value: "0" } });
    return screen.getByRole("button", { name: "Save backup preferences" });
  },
};

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  dropHeldWorkspace();
});

describe("a refusal of the program on a settings form", () => {
  it.each<[string, Form, Error, string | null]>([
    ["a wrong current password", PASSWORD, codedRejection(WRONG_CURRENT, "check", ["current"]), "password-current"],
    ["the same words without a code", PASSWORD, new Error(WRONG_CURRENT), null],
    ["copies to keep out of range", BACKUPS, codedRejection(KEEP_REFUSED, "check", ["keep"]), "backup-keep"],
    ["a frequency out of range, which has no box", BACKUPS, codedRejection(KEEP_REFUSED, "check", ["frequencyHours"]), null],
    ["the keep words without a code", BACKUPS, new Error(KEEP_REFUSED), null],
  ])("%s", async (_name, form, refusal, boxId) => {
    bridge = installFakeBridge({ "backups/status": STATUS, [form.path]: refusal });
    render(form.draw());
    const send = await form.fill();
    send.focus();
    fireEvent.click(send);
    const line = await screen.findByText(refusal.message);
    const marked = () => [...document.querySelectorAll("[aria-invalid='true']")].map((control) => control.id);
    if (boxId === null) {
      expect(marked()).toEqual([]);
      return;
    }
    const box = document.getElementById(boxId)!;
    await waitFor(() => expect(document.activeElement).toBe(box));
    expect([marked(), box.getAttribute("aria-describedby")]).toEqual([[boxId], line.id]);
  });
});
