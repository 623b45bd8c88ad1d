// The attendance panel's one guarded runner: one change at a time, its failure shown.
import { useRef, useState } from "react";
import { failureMessage } from "../rules/values/failure";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFocusBack } from "../widgets/useFocusBack";

export function useAttendanceRunner() {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const [message, setMessage, messageTurn] = useMessageLine();
  // The panel's buttons are disabled while a change runs: the one pressed has the focus back.
  const holdFocus = useFocusBack(busy);
  const run = async (change: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    holdFocus();
    setBusy(true);
    setMessage("");
    try {
      await change();
    } catch (error) {
      setMessage(failureMessage(error));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return { run, busy, message, messageTurn };
}
