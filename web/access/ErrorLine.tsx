/** The message line of a setup form: one line is always reserved, so nothing moves when a message appears. */
export function ErrorLine({ message }: { message: string }) {
  return (
    <div className="auth-messages">
      {message && (
        <p className="error" role="alert">
          {message}
        </p>
      )}
    </div>
  );
}
