// A form's message line is drawn anew for every message given to it, the
// same text as the one on show included: a press that ends in the refusal
// already shown has it read out and brought into view again, as the first
// press did. Keying the line's element by the turn does that.
import { useCallback, useState } from "react";

type Line = { message: string; turn: number };

/**
 * The message of a form's line, its setter, and its turn: a number that
 * changes with every message given (never with the empty text while the line
 * is already empty), for the line's element to be keyed by.
 */
export function useMessageLine(): [string, (message: string) => void, number] {
  const [line, setLine] = useState<Line>({ message: "", turn: 0 });
  const show = useCallback(
    (message: string) => setLine((current) => (message === "" && current.message === "" ? current : { message, turn: current.turn + 1 })),
    [],
  );
  return [line.message, show, line.turn];
}
