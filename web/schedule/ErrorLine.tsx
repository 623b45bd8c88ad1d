/** The error line of a form or list: the refusal's own message, read out when it appears and at each new turn. */
export function ErrorLine({ message, turn, id }: { message: string; turn: number; id?: string }) {
  if (!message) return null;
  return (
    <div key={turn} className="error" role="alert" id={id}>
      {message}
    </div>
  );
}
