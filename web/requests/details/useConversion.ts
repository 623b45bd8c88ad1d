// Turning a request into its work order: one conversion at a time, however
// often the button is pressed while it runs.
import { useRef, useState } from "react";
import { failureMessage } from "../../rules/values/failure";
import { useMessageLine } from "../../widgets/useMessageLine";
import type { ScreenProps } from "../../screenContract/screenProps";
import { useFocusBack } from "../../widgets/useFocusBack";

export interface Conversion {
  converting: boolean;
  error: string;
  /** The error line's turn: a new one draws the line anew, the same message included. */
  errorTurn: number;
  convert: () => Promise<void>;
}

/** Converts the request `id` and opens the work order that comes back; a refusal shows its message. */
export function useConversion(id: unknown, action: ScreenProps["action"], open: ScreenProps["open"]): Conversion {
  const [converting, setConverting] = useState(false);
  const [error, setError, errorTurn] = useMessageLine();
  const running = useRef(false);
  // The buttons are disabled while the conversion runs: a refused one gives the focus back.
  const holdFocus = useFocusBack(converting);

  const convert = async () => {
    if (running.current) return;
    running.current = true;
    holdFocus();
    setConverting(true);
    setError("");
    try {
      const order = await action("convert", { id });
      open("orders", order);
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      running.current = false;
      setConverting(false);
    }
  };

  return { converting, error, errorTurn, convert };
}
