// The notice at the bottom of the window: its text, its kind, and a stamp that
// tells one notice from the next even when both read the same.
import type { NoticeKind } from "../widgets/notify";

export type Notice = { text: string; kind: NoticeKind; stamp: number };

export const NO_NOTICE: Notice = { text: "", kind: "done", stamp: 0 };

/** `text` shown in place of the held notice. */
export function nextNotice(held: Notice, text: string, kind: NoticeKind = "done"): Notice {
  return { text, kind, stamp: held.stamp + 1 };
}

/**
 * The held notice once the notice stamped `stamp` has been shown its time. A
 * later notice keeps its own time: the earlier one's timer can still fire
 * after the later one is drawn, before its effect has cancelled that timer.
 */
export function expireNotice(held: Notice, stamp: number): Notice {
  return held.stamp === stamp ? { ...held, text: "" } : held;
}
