/** The error line of a form or list: the refusal's own message, read out when it appears. */
export function ErrorLine({ message }: { message: string }) {
  if (!message) return null;
  return (
    <div className="error" role="alert">
      {message}
    </div>
  );
}
