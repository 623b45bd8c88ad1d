// The notice at the bottom of the window, as the screens give it.

/** A notice tells of work done, or of work that failed. */
export type NoticeKind = "done" | "failed";

/** Shows `text` in the notice, of `kind` (done unless told); the empty text hides it. */
export type Notify = (text: string, kind?: NoticeKind) => void;
