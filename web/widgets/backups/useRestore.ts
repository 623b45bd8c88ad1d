import { useCallback, useRef, useState } from "react";
import { checkRefusal, failureMessage } from "../../rules/values/failure";
import type { Workspace } from "../../rules/state/workspace";
import type { Notify } from "../notify";
import { useMessageLine } from "../useMessageLine";
import { checkRestoreSize, parseRestoreFile, restoreCandidate, type RestoreCandidate } from "./restoreFile";
import { useFieldRefusal } from "../useFieldRefusal";
import { useFocusBack } from "../useFocusBack";
import { backend } from "../backend";

/** The ids of the restore's file box and of the message that refuses a chosen file. */
export const RESTORE_FILE_ID = "restore-backup-file";
export const RESTORE_FILE_MESSAGE_ID = "restore-file-message";

/** The restore's notice; it says where the bytes of a replaced workspace that no copy could hold were kept. */
export function restoredNotice(keptStateFile: unknown): string {
  if (typeof keptStateFile !== "string" || !keptStateFile) return "Backup restored.";
  return `Backup restored. The workspace it replaced had no backup copy; its stored bytes are kept in ${keptStateFile}`;
}

type RestoreAnswer = { workspace: Workspace; keptStateFile?: unknown };

/** What an export or a restore came to: a copy saved, or a failure, with the text the owner reads. */
export type Outcome = { message: string; kind: "done" | "failed" };

type RestoreHooks = {
  notify: Notify;
  /** Takes the restored workspace in: the application's apply, the draft and the page's messages. */
  restored: (workspace: Workspace) => void;
};

/** The export and the restore of the backups section, kept while the settings page is shown. */
export function useRestore({ notify, restored }: RestoreHooks) {
  const [candidate, setCandidate] = useState<RestoreCandidate | null>(null);
  const [confirmed, setConfirmed] = useState(false);
  const fileLine = useMessageLine();
  const [fileMessage, setFileMessage, fileMessageTurn] = fileLine;
  const [dialogMessage, setDialogMessage, dialogMessageTurn] = useMessageLine();
  const [dialogKind, setDialogKind] = useState<Outcome["kind"]>("failed");
  const showInDialog = useCallback(
    (outcome: Outcome | null) => {
      setDialogKind(outcome?.kind ?? "failed");
      setDialogMessage(outcome?.message ?? "");
    },
    [setDialogMessage],
  );
  const [restoring, setRestoring] = useState(false);
  const restoringRef = useRef(false);
  // The question's buttons are disabled while the restore runs: a refused one gives the focus back.
  const holdFocus = useFocusBack(restoring);
  const refuse = useFieldRefusal(RESTORE_FILE_MESSAGE_ID, fileLine, { file: RESTORE_FILE_ID });
  // A refused file's message speaks of that choice: the section's next task, or leaving the section, takes it away.
  const clearFileMessage = useCallback(() => setFileMessage(""), [setFileMessage]);

  /** Saves a fresh backup through the save dialog; gives what it came to, as the notice said, or none when cancelled. */
  const exportBackup = async (): Promise<Outcome | null> => {
    clearFileMessage();
    try {
      const saved = await backend().downloadJson("backup", "quorin-backup.json");
      if (!saved) return null;
      notify("Backup Saved");
      return { message: "Backup Saved", kind: "done" };
    } catch (failure) {
      notify(failureMessage(failure), "failed");
      return { message: failureMessage(failure), kind: "failed" };
    }
  };

  /** The restore question's export: what it came to shows in the question. */
  const exportFirst = async () => showInDialog(await exportBackup());

  const ask = (chosen: RestoreCandidate) => {
    clearFileMessage();
    setCandidate(chosen);
    setConfirmed(false);
    showInDialog(null);
  };

  /**
   * Offers a copy of the backup folder for the restore question; one without a workspace's envelope is refused with
   * the backup message. The program restores it from its file, as written there.
   */
  const offer = (backup: unknown, name: string) => ask({ ...restoreCandidate(backup, name), savedCopy: true });

  const chooseFile = async (file: File) => {
    clearFileMessage();
    try {
      checkRestoreSize(file.size);
      ask(parseRestoreFile(await file.arrayBuffer(), file.name));
    } catch (failure) {
      refuse(checkRefusal(failureMessage(failure), "file"));
    }
  };

  const restore = async () => {
    if (!candidate || !confirmed || restoringRef.current) return;
    restoringRef.current = true;
    holdFocus();
    setRestoring(true);
    showInDialog(null);
    try {
      const answer = await (candidate.savedCopy
        ? backend().request<RestoreAnswer>("backups/restore", { name: candidate.name })
        : backend().request<RestoreAnswer>("restore", candidate.data));
      restored(answer.workspace);
      setCandidate(null);
      notify(restoredNotice(answer.keptStateFile));
    } catch (failure) {
      showInDialog({ message: failureMessage(failure), kind: "failed" });
    } finally {
      restoringRef.current = false;
      setRestoring(false);
    }
  };

  const cancel = () => {
    if (!restoringRef.current) setCandidate(null);
  };

  return { candidate, confirmed, setConfirmed, fileMessage, fileMessageTurn, clearFileMessage, dialogMessage, dialogMessageTurn, dialogKind, restoring, exportBackup, exportFirst, offer, chooseFile, restore, cancel };
}

export type Restore = ReturnType<typeof useRestore>;
