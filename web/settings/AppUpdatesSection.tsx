import { useEffect, useRef, useState } from "react";
import { Download, MonitorCheck, RefreshCw, X } from "lucide-react";
import type { AppUpdates } from "../screenContract/appUpdates";
import type { Notify } from "../widgets/notify";
import { Dialog } from "../widgets/Dialog";
import { FOCUSABLE_CONTROLS, keepFocusOnRemoval } from "../widgets/focusAfterRemoval";
import { useFocusBack } from "../widgets/useFocusBack";
import { lastCheckText } from "./appUpdates";
import { MessageLine } from "../widgets/MessageLine";
import { QuestionDialog } from "./QuestionDialog";

type AppUpdatesProps = {
  updates: AppUpdates;
  version: string;
  language: string;
  draftDirty: boolean;
  notify: Notify;
};

/** Release notes of any length in a box of bounded height that scrolls, reachable by keyboard. */
function ReleaseNotes({ notes }: { notes: string }) {
  return (
    <div className="settings-release-notes" role="region" aria-label="Release notes" tabIndex={0} dir="auto">
      {notes || "—"}
    </div>
  );
}

/** "Cancel download" while an install runs; once the install ends, the dialog or the section's actions give its focus to the action beside it. */
function CancelInstall({ updates }: { updates: AppUpdates }) {
  return updates.installing ? (
    <button type="button" onClick={() => void updates.cancel()}>
      <X size={15} aria-hidden="true" />
      Cancel download
    </button>
  ) : null;
}

/** The dialog that installs the offered release. */
function UpdateDialog({ updates, version, notify, close }: Pick<AppUpdatesProps, "updates" | "version" | "notify"> & { close: () => void }) {
  const { info, installing } = updates;
  // "Download and install" is disabled while it installs; a refused install gives it the focus back.
  const holdFocus = useFocusBack(installing);
  const install = async () => {
    holdFocus();
    if (await updates.install(notify)) close();
  };
  return (
    <Dialog title="App updates" close={close} className="settings-update-dialog">
      <div className="dialog-body">
        <ReleaseNotes notes={info.notes} />
        <dl>
          <dt>Installed version</dt>
          <dd dir="ltr">{version}</dd>
          <dt>Status</dt>
          <dd dir="ltr">{info.version || "Check failed"}</dd>
        </dl>
        <MessageLine message={updates.installMessage} turn={updates.installMessageTurn} />
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={close}>
          Close
        </button>
        <CancelInstall updates={updates} />
        {info.available && (
          <button type="button" className="primary" disabled={installing} onClick={() => void install()}>
            {installing ? "Installing…" : "Download and install"}
          </button>
        )}
      </div>
    </Dialog>
  );
}

export function AppUpdatesSection({ updates, version, language, draftDirty, notify }: AppUpdatesProps) {
  const { info, checking, installing } = updates;
  const [dialog, setDialog] = useState<"none" | "question" | "install">("none");
  // "Check for updates" is disabled while it checks.
  const holdFocus = useFocusBack(checking);
  // "Cancel download" goes once the install ends, however it ends: the action before it takes its focus.
  const actionsRef = useRef<HTMLDivElement>(null);
  useEffect(() => (actionsRef.current ? keepFocusOnRemoval(actionsRef.current, FOCUSABLE_CONTROLS) : undefined), []);

  // One automatic check per visit of the section while no version is known; a failed check waits for the button.
  useEffect(() => {
    if (!updates.info.version) void updates.check();
  }, []);

  return (
    <div className="settings-fields">
      <div className="settings-card settings-update-summary">
        <MonitorCheck size={28} aria-hidden="true" />
        <div>
          <b>QUORIN KVT</b>
          <small>
            Installed version <b dir="ltr">{version}</b>
          </small>
        </div>
        <span className="badge">Local desktop edition</span>
      </div>
      <dl className="settings-update-list">
        <dt>Installed version</dt>
        <dd dir="ltr">{version}</dd>
        <dt>Last check attempt</dt>
        <dd>{lastCheckText(updates.lastCheck, language)}</dd>
        <dt>Latest version</dt>
        <dd dir="ltr">{info.version || "—"}</dd>
        <dt>Release notes</dt>
        <dd className="settings-release-notes-cell">
          <ReleaseNotes notes={info.notes} />
        </dd>
      </dl>
      <MessageLine message={dialog === "install" ? "" : updates.installMessage} turn={updates.installMessageTurn} />
      <div className="actions" ref={actionsRef}>
        <button
          type="button"
          disabled={checking}
          onClick={() => {
            holdFocus();
            void updates.check();
          }}
        >
          <RefreshCw size={15} aria-hidden="true" />
          {checking ? "Checking for updates…" : "Check for updates"}
        </button>
        {info.available && (
          <button
            type="button"
            className="primary"
            disabled={installing}
            onClick={() => setDialog(draftDirty ? "question" : "install")}
          >
            <Download size={15} aria-hidden="true" />
            {installing ? "Installing…" : "Download and install"}
          </button>
        )}
        <CancelInstall updates={updates} />
      </div>
      {dialog === "question" && (
        <QuestionDialog
          title="Install without saving?"
          text="You have unsaved settings. Installing an update closes the app and discards this draft."
          stay="Keep editing"
          proceedLabel="Continue to install"
          cancel={() => setDialog("none")}
          proceed={() => setDialog("install")}
        />
      )}
      {dialog === "install" && <UpdateDialog updates={updates} version={version} notify={notify} close={() => setDialog("none")} />}
    </div>
  );
}
