// One save at a time for a page: a second save started while one runs is
// refused at once, before it shows or sends anything.
import { useMemo, useRef } from "react";
import { fail } from "../rules/values/failure";

export const FINISH_CURRENT_SAVE = "Finish The Current Save First.";

export interface SaveTurn {
  /** Takes the page's turn; fails with FINISH_CURRENT_SAVE while a save holds it. */
  take(): void;
  /** Gives the turn back once the save has settled. */
  release(): void;
}

export function useSaveTurn(): SaveTurn {
  const running = useRef(false);
  return useMemo(
    () => ({
      take() {
        if (running.current) fail(FINISH_CURRENT_SAVE);
        running.current = true;
      },
      release() {
        running.current = false;
      },
    }),
    [],
  );
}
