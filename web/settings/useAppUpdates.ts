import { useCallback, useMemo, useRef, useState } from "react";
import { failureMessage } from "../rules/values/failure";
import type { AppUpdates, UpdateInfo } from "../screenContract/appUpdates";
import type { Notify } from "../widgets/notify";
import { useMessageLine } from "../widgets/useMessageLine";
import { NO_UPDATE_INFO, readLastCheck, readUpdateInfo, storeLastCheck } from "./appUpdates";
import { backend } from "../widgets/backend";

/**
 * The app-update state of one owner, kept by the application so that it outlives the settings page: an install
 * runs on, and stays the only one, whichever page is open. `acceptDraftLoss` tells the native side, before an
 * install starts, that the settings draft as it stands may be lost when the program ends.
 */
export function useAppUpdates(email: string, acceptDraftLoss: () => Promise<void>): AppUpdates {
  const [info, setInfo] = useState<UpdateInfo>(NO_UPDATE_INFO);
  const [lastCheck, setLastCheck] = useState(() => readLastCheck(email));
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [installMessage, setInstallMessage, installMessageTurn] = useMessageLine();
  const checkingRef = useRef(false);
  const installingRef = useRef(false);

  // Another owner's sign-in starts from nothing known.
  const [owner, setOwner] = useState(email);
  if (owner !== email) {
    setOwner(email);
    setInfo(NO_UPDATE_INFO);
    setLastCheck(readLastCheck(email));
    setInstallMessage("");
  }

  const check = useCallback(async () => {
    if (checkingRef.current) return;
    checkingRef.current = true;
    setChecking(true);
    // A failed install's message is about the release shown before this check.
    setInstallMessage("");
    try {
      setInfo(readUpdateInfo(await backend().request("updates")));
      const now = new Date().toISOString();
      storeLastCheck(email, now);
      setLastCheck(now);
    } catch (failure) {
      setInfo({ available: false, version: "", notes: failureMessage(failure) });
    } finally {
      checkingRef.current = false;
      setChecking(false);
    }
  }, [email]);

  const install = useCallback(
    async (notify: Notify): Promise<boolean> => {
      if (installingRef.current) return false;
      installingRef.current = true;
      setInstalling(true);
      setInstallMessage("");
      try {
        await acceptDraftLoss();
        const answer = await backend().request<{ installed?: boolean }>("updates/install", {});
        if (answer?.installed === false) {
          void check();
          return true;
        }
        return false;
      } catch (failure) {
        const message = failureMessage(failure);
        setInstallMessage(message);
        notify(message, "failed");
        return false;
      } finally {
        installingRef.current = false;
        setInstalling(false);
      }
    },
    [check, acceptDraftLoss],
  );

  const cancel = useCallback(async () => {
    try {
      await backend().request("updates/cancel", {});
    } catch (failure) {
      setInstallMessage(failureMessage(failure));
    }
  }, []);

  return useMemo(
    () => ({ info, lastCheck, checking, installing, installMessage, installMessageTurn, check, install, cancel }),
    [info, lastCheck, checking, installing, installMessage, installMessageTurn, check, install, cancel],
  );
}
