import type { Key } from "react";

/**
 * The message line of a setup form: one line is always reserved, so nothing
 * moves when a message appears; a new turn draws the message anew.
 */
export function ErrorLine({ message, turn, id }: { message: string; turn: Key; id?: string }) {
  return (
    <div className="auth-messages">
      {message && (
        <p key={turn} className="error" role="alert" id={id}>
          {message}
        </p>
      )}
    </div>
  );
}
