import { useCallback, useRef, useState } from "react";
import type { Workspace } from "../rules/workspace";
import { apiRequest, downloadJson } from "../rules/backendClient";
import { useMessageLine } from "../widgets/useMessageLine";
import { checkRestoreSize, parseRestoreFile, restoreCandidate, type RestoreCandidate } from "./restoreFile";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

/** The ids of the restore's file box and of the message that refuses a chosen file. */
export const RESTORE_FILE_ID = "restore-backup-file";
export const RESTORE_FILE_MESSAGE_ID = "restore-file-message";

type RestoreHooks = {
  notify: (text: string) => void;
  /** Takes the restored workspace in: the application's apply, the draft and the page's messages. */
  restored: (workspace: Workspace) => void;
};

/** The export and the restore of the backups section, kept while the settings page is shown. */
export function useRestore({ notify, restored }: RestoreHooks) {
  const [candidate, setCandidate] = useState<RestoreCandidate | null>(null);
  const [confirmed, setConfirmed] = useState(false);
  const [fileMessage, setFileMessage, fileMessageTurn] = useMessageLine();
  const [dialogMessage, setDialogMessage, dialogMessageTurn] = useMessageLine();
  const [restoring, setRestoring] = useState(false);
  const restoringRef = useRef(false);
  // The question's buttons are disabled while the restore runs: a refused one gives the focus back.
  const holdFocus = useFocusBack(restoring);
  const refuseField = useFieldRefusal(RESTORE_FILE_MESSAGE_ID, fileMessage);
  // A refused file's message speaks of that choice: the section's next task, or leaving the section, takes it away.
  const clearFileMessage = useCallback(() => setFileMessage(""), [setFileMessage]);

  /** Saves a fresh backup through the save dialog; gives the notice shown, or the empty text when cancelled. */
  const exportBackup = async (): Promise<string> => {
    clearFileMessage();
    try {
      const saved = await downloadJson("backup", "quorin-backup.json");
      if (!saved) return "";
      notify("Backup Saved");
      return "Backup Saved";
    } catch (failure) {
      notify(failureText(failure));
      return failureText(failure);
    }
  };

  /** Offers a backup for the restore question; one without a workspace's envelope is refused with the backup message. */
  const offer = (backup: unknown, name: string) => {
    clearFileMessage();
    setCandidate(restoreCandidate(backup, name));
    setConfirmed(false);
    setDialogMessage("");
  };

  const chooseFile = async (file: File) => {
    clearFileMessage();
    try {
      checkRestoreSize(file.size);
      const chosen = parseRestoreFile(await file.arrayBuffer(), file.name);
      offer(chosen.data, chosen.name);
    } catch (failure) {
      setFileMessage(failureText(failure));
      refuseField(RESTORE_FILE_ID, failureText(failure));
    }
  };

  const restore = async () => {
    if (!candidate || !confirmed || restoringRef.current) return;
    restoringRef.current = true;
    holdFocus();
    setRestoring(true);
    setDialogMessage("");
    try {
      const answer = await apiRequest<{ workspace: Workspace }>("restore", candidate.data);
      restored(answer.workspace);
      setCandidate(null);
      notify("Backup restored.");
    } catch (failure) {
      setDialogMessage(failureText(failure));
    } finally {
      restoringRef.current = false;
      setRestoring(false);
    }
  };

  const cancel = () => {
    if (!restoringRef.current) setCandidate(null);
  };

  return { candidate, confirmed, setConfirmed, fileMessage, fileMessageTurn, clearFileMessage, dialogMessage, dialogMessageTurn, setDialogMessage, restoring, exportBackup, offer, chooseFile, restore, cancel };
}

export type Restore = ReturnType<typeof useRestore>;
