// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { installFakeBridge, type FakeBridge, type RouteAnswer } from "../platform/fakeBridge.fixture";
import { apiRequest } from "../rules/transport/apiRequest";
import { drawUnlessHidden } from "../widgets/drawn.fixture";
import { AppUpdatesSection } from "./AppUpdatesSection";
import { lastCheckKey } from "./appUpdates";
import { useAppUpdates } from "./useAppUpdates";

const EMAIL = "owner@quorin-e2e.org";
let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  localStorage.clear();
});

const acceptDraftLoss = () => apiRequest("settings-draft", { dirty: false }).then(() => undefined);

/** The application's hold on the section: the hook outlives the section, which a button shows and hides. */
function Page({ draftDirty = false, notify = () => undefined }: { draftDirty?: boolean; notify?: (text: string) => void }) {
  const updates = useAppUpdates(EMAIL, acceptDraftLoss);
  const [shown, setShown] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setShown(!shown)}>
        Toggle section
      </button>
      {shown && <AppUpdatesSection updates={updates} version="1.0.0" language="en" draftDirty={draftDirty} notify={notify} />}
    </>
  );
}

function start(routes: Record<string, RouteAnswer>, props: Parameters<typeof Page>[0] = {}) {
  bridge = installFakeBridge(routes);
  return render(<Page {...props} />);
}

const updateChecks = () => bridge?.paths().filter((path) => path === "updates").length;
const revisit = () => {
  fireEvent.click(screen.getByRole("button", { name: "Toggle section" }));
  fireEvent.click(screen.getByRole("button", { name: "Toggle section" }));
};

/**
 * Offers a release and opens its install dialog; the install runs until the row fails it with `finish`, or the
 * cancel does.
 */
async function openInstallDialog() {
  const held: { finish: (failure: Error) => void } = { finish: () => undefined };
  start({
    updates: { available: true, version: "1.1.0", notes: "Faster reports." },
    "settings-draft": { ok: true },
    "updates/install": () => new Promise((_, reject) => (held.finish = reject)),
    "updates/cancel": () => {
      held.finish(new Error("The update download was cancelled."));
      return { cancelled: true };
    },
  });
  fireEvent.click(await screen.findByRole("button", { name: "Download and install" }));
  return { dialog: screen.getByRole("dialog", { name: "App updates" }), finish: (failure: Error) => held.finish(failure) };
}

describe("the app-update section", () => {
  it("checks by itself on the first visit only, once a version is known", async () => {
    start({ updates: { available: false, version: "1.0.0", notes: "Up to date." } });
    await screen.findByText("Up to date.");
    expect(localStorage.getItem(lastCheckKey(EMAIL))).toMatch(/^\d{4}-\d\d-\d\dT/);
    revisit();
    await act(() => Promise.resolve());
    expect(updateChecks()).toBe(1);
  });

  it("shows a failed check in the notes, keeps the last successful time and does not check again by itself", async () => {
    localStorage.setItem(lastCheckKey(EMAIL), "2026-03-01T08:05:09.120Z");
    start({ updates: new Error("Unable to check for updates. Check your connection and try again.") });
    await screen.findByText("Unable to check for updates. Check your connection and try again.");
    await act(() => new Promise((done) => setTimeout(done, 20)));
    expect(updateChecks()).toBe(1);
    expect(localStorage.getItem(lastCheckKey(EMAIL))).toBe("2026-03-01T08:05:09.120Z");
    revisit();
    await waitFor(() => expect(updateChecks()).toBe(2));
  });

  it("asks before installing over an unsaved draft, agrees to lose it before installing, and shows the backend's refusal", async () => {
    const notify = vi.fn();
    start(
      {
        updates: { available: true, version: "1.1.0", notes: "Faster reports." },
        "settings-draft": { ok: true },
        "updates/install": new Error("Save your work before installing an update."),
      },
      { draftDirty: true, notify },
    );
    fireEvent.click(await screen.findByRole("button", { name: "Download and install" }));
    const question = screen.getByRole("dialog", { name: "Install without saving?" });
    expect(bridge?.paths()).not.toContain("updates/install");
    fireEvent.click(within(question).getByRole("button", { name: "Continue to install" }));
    const dialog = screen.getByRole("dialog", { name: "App updates" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Download and install" }));
    expect(await within(dialog).findByRole("alert")).toHaveProperty("textContent", "Save your work before installing an update.");
    expect(notify).toHaveBeenCalledWith("Save your work before installing an update.", "failed");
    expect(bridge?.paths().slice(-2)).toEqual(["settings-draft", "updates/install"]);
    // Closed, the dialog leaves the refusal in the section.
    fireEvent.click(within(dialog).getByRole("button", { name: "Close" }));
    expect(screen.getByRole("alert").textContent).toBe("Save your work before installing an update.");
  });

  it("keeps one install running whatever is shown, offers to cancel it, and shows the cancellation until the next check", async () => {
    const { dialog } = await openInstallDialog();
    fireEvent.click(within(dialog).getByRole("button", { name: "Download and install" }));
    await waitFor(() => expect(bridge?.paths()).toContain("updates/install"));
    fireEvent.click(within(dialog).getByRole("button", { name: "Close" }));
    revisit();
    const installing = screen.getByRole("button", { name: "Installing…" });
    expect(installing).toHaveProperty("disabled", true);
    fireEvent.click(installing);
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Cancel download" }));
    expect((await screen.findByRole("alert")).textContent).toBe("The update download was cancelled.");
    expect(screen.getByRole("button", { name: "Download and install" })).toHaveProperty("disabled", false);
    expect(bridge?.paths().filter((path) => path === "updates/install")).toHaveLength(1);
    // A new check is about the release it finds: the failed install's message goes.
    fireEvent.click(screen.getByRole("button", { name: "Check for updates" }));
    await waitFor(() => expect(updateChecks()).toBe(2));
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
  });

  it("closes the dialog and checks again when there was nothing newer to install", async () => {
    start({
      updates: { available: true, version: "1.1.0", notes: "Faster reports." },
      "settings-draft": { ok: true },
      "updates/install": { installed: false },
    });
    fireEvent.click(await screen.findByRole("button", { name: "Download and install" }));
    const dialog = screen.getByRole("dialog", { name: "App updates" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Download and install" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() => expect(updateChecks()).toBe(2));
  });
});

describe("the focus on Cancel download once the install ends", () => {
  beforeAll(drawUnlessHidden);

  it.each([
    { where: "section", end: "cancelled" },
    { where: "section", end: "refused" },
    { where: "dialog", end: "cancelled" },
    { where: "dialog", end: "refused" },
  ])("in the $where, $end: goes to Download and install beside it", async ({ where, end }) => {
    const { dialog, finish } = await openInstallDialog();
    const install = within(dialog).getByRole("button", { name: "Download and install" });
    install.focus();
    fireEvent.click(install);
    await waitFor(() => expect(bridge?.paths()).toContain("updates/install"));
    if (where === "section") fireEvent.click(within(dialog).getByRole("button", { name: "Close" }));
    const holder = where === "section" ? document.body : dialog;
    const cancel = within(holder).getByRole("button", { name: "Cancel download" });
    cancel.focus();
    if (end === "cancelled") fireEvent.click(cancel);
    else await act(async () => finish(new Error("The download could not be verified.")));
    await waitFor(() => expect(screen.queryByRole("button", { name: "Cancel download" })).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(within(holder).getByRole("button", { name: "Download and install" })));
  });
});
