/**
 * The message line of a setup form: one line is always reserved, so nothing
 * moves when a message appears; a new turn draws the message anew.
 */
export function ErrorLine({ message, turn }: { message: string; turn: number }) {
  return (
    <div className="auth-messages">
      {message && (
        <p key={turn} className="error" role="alert">
          {message}
        </p>
      )}
    </div>
  );
}
