type OperationStatusProps = { error: string; errorTurn: number; notice?: string; noticeTurn?: number; progress?: string };

/** The dialog's line of what just happened: a failure, a success, or the progress of a long operation. */
export function OperationStatus({ error, errorTurn, notice = "", noticeTurn = 0, progress = "" }: OperationStatusProps) {
  if (error) {
    return (
      <p key={errorTurn} className="error request-error" role="alert">
        {error}
      </p>
    );
  }
  if (progress || notice) {
    return (
      <p key={progress ? "progress" : noticeTurn} className="success work-order-status" role="status">
        {progress || notice}
      </p>
    );
  }
  return null;
}
