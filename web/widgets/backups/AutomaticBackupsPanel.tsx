import { useCallback, useEffect, useRef, useState } from "react";
import { failureMessage, refusalOf } from "../../rules/values/failure";
import { Check, DatabaseBackup, RefreshCw } from "lucide-react";
import type { Workspace } from "../../rules/state/workspace";
import type { JsonRecord } from "../../rules/values/json";
import { Field } from "../Field";
import { FieldConflicts } from "../FieldConflicts";
import { useEditingRoad } from "../useEditingRoad";
import { useFocusBack } from "../useFocusBack";
import { useFieldRefusal } from "../useFieldRefusal";
import { useMessageLine } from "../useMessageLine";
import { MessageLine } from "../MessageLine";
import {
  backupTimeText,
  copySizeText,
  DEFAULT_BACKUP_FORM,
  formFromStatus,
  FREQUENCY_CHOICES,
  healthTitle,
  isRepeatedPress,
  keptCopiesText,
  keptFilePath,
  nextCheckText,
  PREFERENCE_FIELDS,
  preferencesBody,
  readBackupStatus,
  type BackupForm,
  type BackupStatus,
  type KeptStateFile,
} from "./backupPanel";
import { backend } from "../backend";
import "../settingsCards.css";
import "./backups.css";

const STATUS_REFRESH_MS = 30_000;

type PanelProps = {
  workspace: Workspace;
  notify: (text: string) => void;
  onRestore: (backup: JsonRecord, name: string) => void;
  /** Only the saved copies with their download and restore: where a restore is all there is to do. */
  copiesOnly?: boolean;
  /** Called as each task of the panel starts, for a message the section showed about an earlier action to go. */
  taskStarted?: () => void;
};

// The preferences as stored now, for the panel to go on from after another window stored first.
async function storedPreferences() {
  return { form: formFromStatus(readBackupStatus(await backend().request("backups/status"))), base: null };
}
const copyPath = (name: string) => `backups/copy?name=${encodeURIComponent(name)}`;

const MESSAGE_ID = "backup-panel-message";
const KEEP_ID = "backup-keep";

/** The backups' settings, health and saved copies, steered through the backend's backup paths. */
export function AutomaticBackupsPanel({ workspace, notify, onRestore, copiesOnly = false, taskStarted = () => undefined }: PanelProps) {
  const [status, setStatus] = useState<BackupStatus | null>(null);
  // The preferences as the panel read them are the form the owner's edit opened on: a save carries only what the owner changed.
  const road = useEditingRoad<BackupForm, null>({ opened: { form: DEFAULT_BACKUP_FORM, base: null }, reopen: storedPreferences, fields: PREFERENCE_FIELDS });
  const { form, setForm, restart } = road;
  const [busy, setBusy] = useState(false);
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, { keep: KEEP_ID });
  const busyRef = useRef(false);

  const load = useCallback(async (resetForm: boolean) => {
    const report = readBackupStatus(await backend().request("backups/status"));
    setStatus(report);
    if (resetForm) restart({ form: formFromStatus(report), base: null });
  }, [restart]);

  useEffect(() => {
    load(true).catch((failure) => setError(failureMessage(failure)));
    const timer = setInterval(() => load(false).catch(() => undefined), STATUS_REFRESH_MS);
    return () => clearInterval(timer);
  }, [load, workspace.email, workspace.state]);

  // The panel's controls are disabled while a task runs.
  const holdFocus = useFocusBack(busy);

  const guarded = async (task: () => Promise<void>) => {
    if (busyRef.current) return;
    busyRef.current = true;
    holdFocus();
    setBusy(true);
    setError("");
    taskStarted();
    try {
      await task();
    } catch (failure) {
      // The program names the member it refuses, or both windows changed, by the body's keys.
      refuse(refusalOf(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  // A copy that became due (a new folder clears the history) is made at once by the check.
  const storePreferences = async (folder?: string) => {
    const sent = folder === undefined ? form : { ...form, folder };
    const report = await road.send(
      async (edited, opened) => readBackupStatus(await backend().request("backups/preferences", { ...preferencesBody(edited), origin: preferencesBody(opened.form) })),
      sent,
    );
    setStatus(report);
    restart({ form: formFromStatus(report), base: null });
    await backend().request("backups/check", {});
    await load(false);
    notify("Backup Preferences Saved");
  };

  const savePreferences = (folder?: string) => guarded(() => storePreferences(folder));

  // A backup can end before the press that repeats the one that asked for it.
  const lastBackupEnded = useRef(Number.NEGATIVE_INFINITY);
  const backUpNow = (detail: number) => {
    if (isRepeatedPress(detail, performance.now(), lastBackupEnded.current)) return;
    return guarded(async () => {
      try {
        setStatus(readBackupStatus(await backend().request("backups/run", {})));
        notify("Workspace Backup Saved");
      } catch (failure) {
        // The failed run is recorded in the status: its health line says so at once.
        await load(false).catch(() => undefined);
        throw failure;
      } finally {
        lastBackupEnded.current = performance.now();
      }
    });
  };

  const chooseFolder = () =>
    guarded(async () => {
      const folder = await backend().command<string | null>("choose_backup_folder");
      if (typeof folder === "string" && folder !== "") await storePreferences(folder);
    });

  const download = (name: string) =>
    guarded(async () => {
      if (await backend().downloadJson(copyPath(name), name)) notify("Backup Saved");
    });

  const restore = (name: string) =>
    guarded(async () => {
      const copy = await backend().request<JsonRecord>(copyPath(name));
      onRestore(copy, name);
    });

  if (copiesOnly) {
    return (
      <section className="automatic-backups" aria-label="Saved backup copies">
        <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
        {status && <BackupStatusView status={status} busy={busy} download={download} restore={restore} />}
      </section>
    );
  }

  return (
    <section className="automatic-backups" aria-label="Automatic backups">
      <span className="eyebrow">YOUR DATA, WITH A SAFETY NET</span>
      <h3>
        <DatabaseBackup size={24} aria-hidden="true" /> Automatic backups
      </h3>
      <p>Protect clients, service requests, work orders, employee records, schedules, equipment, products and business settings.</p>
      <fieldset disabled={busy}>
        <label className="backup-enabled">
          <input type="checkbox" checked={form.enabled} onChange={(event) => setForm({ ...form, enabled: event.target.checked })} />
          Automatically back up my saved workspace
        </label>
        <div className="form-grid">
          <Field label="Backup frequency">
            <select
              aria-label="Backup frequency"
              value={form.frequencyHours}
              onChange={(event) => setForm({ ...form, frequencyHours: Number(event.target.value) })}
            >
              {FREQUENCY_CHOICES.map(([hours, label]) => (
                <option key={hours} value={hours}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Copies to keep">
            <input
              type="number"
              id={KEEP_ID}
              aria-label="Copies to keep"
              min={1}
              max={100}
              step={1}
              value={form.keep}
              onChange={(event) => setForm({ ...form, keep: event.target.value })}
            />
          </Field>
        </div>
        <p className="backup-explanation">
          Runs while this desktop app is open, after saving when due, and when you next sign in. Missed backups run on the next
          check. The latest {keptCopiesText(form.keep)} copies are kept.
        </p>
        <div className="actions">
          <button type="button" className="primary" onClick={() => void savePreferences()}>
            Save backup preferences
          </button>
          <button type="button" onClick={(event) => void backUpNow(event.detail)}>
            Back up now
          </button>
        </div>
        <div className="backup-links">
          <button type="button" onClick={() => void chooseFolder()}>
            Choose another folder…
          </button>
          <button type="button" onClick={() => void savePreferences("")}>
            Use default folder
          </button>
          <button type="button" onClick={() => void guarded(() => load(false))}>
            <RefreshCw size={13} aria-hidden="true" /> Refresh status
          </button>
        </div>
      </fieldset>
      <p className="backup-explanation">A separate drive is recommended. Changing folders leaves earlier copies in their original location.</p>
      <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
      <FieldConflicts conflicts={road.conflicts} fields={PREFERENCE_FIELDS} />
      {status && <BackupStatusView status={status} busy={busy} download={download} restore={restore} />}
    </section>
  );
}

type StatusViewProps = {
  status: BackupStatus;
  busy: boolean;
  download: (name: string) => void;
  restore: (name: string) => void;
};

function BackupStatusView({ status, busy, download, restore }: StatusViewProps) {
  return (
    <>
      <div className={status.lastError ? "backup-health has-error" : "backup-health"} role="status">
        <Check size={20} aria-hidden="true" />
        <div>
          <b>{healthTitle(status)}</b>
          <small>{status.lastError || `Last successful backup: ${backupTimeText(status.lastSavedAt)}`}</small>
        </div>
      </div>
      <dl className="backup-timing">
        <dt>Last saved copy</dt>
        <dd>{backupTimeText(status.lastSavedAt)}</dd>
        <dt>Next scheduled check</dt>
        <dd>{nextCheckText(status)}</dd>
      </dl>
      <div className="backup-folder">
        <span>Backup folder</span>
        <code dir="ltr">{status.folder}</code>
      </div>
      <div className="backup-copies-heading">
        <h3>Saved backup copies</h3>
        <span>{status.copies.length} copies</span>
      </div>
      {status.copies.length > 0 ? (
        <div className="table-scroll">
          <table className="backup-copies">
            <thead>
              <tr>
                <th>Created</th>
                <th>Size</th>
                <th>Recovery</th>
              </tr>
            </thead>
            <tbody>
              {status.copies.map((copy) => (
                <tr key={copy.name}>
                  <td>{backupTimeText(copy.createdAt)}</td>
                  <td dir="ltr">{copySizeText(copy.size)}</td>
                  <td className="backup-copy-actions">
                    <button type="button" className="button" onClick={() => download(copy.name)}>
                      Download
                    </button>
                    {copy.restorable && (
                      <button type="button" disabled={busy} onClick={() => restore(copy.name)}>
                        Restore
                      </button>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ) : (
        <p className="backup-explanation">No saved copies in this folder yet. Use Back up now to save one.</p>
      )}
      {status.keptStateFiles.length > 0 && <KeptStateFilesView files={status.keptStateFiles} />}
    </>
  );
}

// What restores kept of the workspaces they replaced that had no backup copy: shown and counted, never restored.
function KeptStateFilesView({ files }: { files: readonly KeptStateFile[] }) {
  return (
    <>
      <div className="backup-copies-heading">
        <h3>Kept workspace files</h3>
        <span>{files.length === 1 ? "1 file" : `${files.length} files`}</span>
      </div>
      <p className="backup-explanation">
        A restore kept these workspaces as they were stored, because they had no backup copy. They cannot be restored; keep them
        until you no longer need what they hold.
      </p>
      <div className="table-scroll">
        <table className="backup-copies">
          <thead>
            <tr>
              <th>Kept</th>
              <th>Size</th>
              <th>Location</th>
            </tr>
          </thead>
          <tbody>
            {files.map((file) => (
              <tr key={keptFilePath(file)}>
                <td>{backupTimeText(file.keptAt)}</td>
                <td dir="ltr">{copySizeText(file.size)}</td>
                <td className="backup-kept-location">
                  <code dir="ltr">{keptFilePath(file)}</code>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </>
  );
}
