import type { Key, ReactNode } from "react";

type MessageLineProps = {
  message: string;
  /** A new turn draws the line anew, the same message included, so that it is read out again. */
  turn: Key;
  /** The id a refused field's `aria-describedby` names: the message's own text, without what the line offers after it. */
  id?: string;
  /** Classes beside the tone's (a line spanning a form's grid). */
  className?: string;
  /** Keeps one line's room while no message shows, so that nothing moves when one appears. */
  reserved?: boolean;
  /** "alert" for a refusal or failure, read out at once; "status" for an outcome, read out once the reader is free. */
  role?: "alert" | "status";
  /** How the line looks: as a failure, as a success, or in the style of the place it stands in. */
  tone?: "error" | "success" | "plain";
  /** What the line offers after its message, e.g. a way to each field it speaks of, or a button that tries again. */
  children?: ReactNode;
};

/** The one message line of a form, list, dialog or control: a refusal's, failure's or outcome's own text, read out when it appears. */
export function MessageLine({ message, turn, id, className = "", reserved = false, role = "alert", tone = "error", children }: MessageLineProps) {
  const classes = `${tone === "plain" ? "" : tone} ${className}`.trim() || undefined;
  // What the line offers after its message stays drawn (and focused) while a new turn draws the message anew.
  const line = !message ? null : children ? (
    <p className={classes}>
      <span key={turn} role={role} id={id}>
        {message}
      </span>
      {children}
    </p>
  ) : (
    <p key={turn} className={classes} role={role} id={id}>
      {message}
    </p>
  );
  return reserved ? <div className="auth-messages">{line}</div> : line;
}
