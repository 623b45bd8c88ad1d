import type { Key, ReactNode } from "react";

type MessageLineProps = {
  message: string;
  /** A new turn draws the line anew, the same message included, so that it is read out again. */
  turn: Key;
  /** The id a refused field's `aria-describedby` names. */
  id?: string;
  /** Classes beside "error" (a line spanning a form's grid). */
  className?: string;
  /** Keeps one line's room while no message shows, so that nothing moves when one appears. */
  reserved?: boolean;
  /** What the line offers after its message, e.g. a way to each field it speaks of. */
  children?: ReactNode;
};

/** The one message line of a form, list or dialog: a refusal's or failure's own text, read out when it appears. */
export function MessageLine({ message, turn, id, className = "", reserved = false, children }: MessageLineProps) {
  const line = message ? (
    <p key={turn} className={`error ${className}`.trim()} role="alert" id={id}>
      {message}
      {children}
    </p>
  ) : null;
  return reserved ? <div className="auth-messages">{line}</div> : line;
}
