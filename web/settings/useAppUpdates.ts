import { useCallback, useRef, useState } from "react";
import { apiRequest } from "../rules/backendClient";
import { NO_UPDATE_INFO, readLastCheck, readUpdateInfo, storeLastCheck, type UpdateInfo } from "./appUpdates";

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

/** The app-update section's state, kept by the settings page so that it outlives a switch of sections. */
export function useAppUpdates(email: string) {
  const [info, setInfo] = useState<UpdateInfo>(NO_UPDATE_INFO);
  const [lastCheck, setLastCheck] = useState(() => readLastCheck(email));
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [installMessage, setInstallMessage] = useState("");
  const checkingRef = useRef(false);
  const installingRef = useRef(false);

  const check = useCallback(async () => {
    if (checkingRef.current) return;
    checkingRef.current = true;
    setChecking(true);
    try {
      setInfo(readUpdateInfo(await apiRequest("updates")));
      const now = new Date().toISOString();
      storeLastCheck(email, now);
      setLastCheck(now);
    } catch (failure) {
      setInfo({ available: false, version: "", notes: failureText(failure) });
    } finally {
      checkingRef.current = false;
      setChecking(false);
    }
  }, [email]);

  /** Installs the offered release; the program ends when it starts the installer. Gives whether the dialog may close. */
  const install = useCallback(
    async (notify: (text: string) => void): Promise<boolean> => {
      if (installingRef.current) return false;
      installingRef.current = true;
      setInstalling(true);
      setInstallMessage("");
      try {
        const answer = await apiRequest<{ installed?: boolean }>("updates/install", {});
        if (answer?.installed === false) {
          void check();
          return true;
        }
        return false;
      } catch (failure) {
        const message = failureText(failure);
        setInstallMessage(message);
        notify(message);
        return false;
      } finally {
        installingRef.current = false;
        setInstalling(false);
      }
    },
    [check],
  );

  return { info, lastCheck, checking, installing, installMessage, check, install };
}

export type AppUpdates = ReturnType<typeof useAppUpdates>;
