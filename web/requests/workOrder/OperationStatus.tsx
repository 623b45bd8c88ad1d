type OperationStatusProps = { error: string; errorTurn: number; notice?: string; progress?: string };

/** The dialog's line of what just happened: a failure, a success, or the progress of a long operation. */
export function OperationStatus({ error, errorTurn, notice = "", progress = "" }: OperationStatusProps) {
  if (error) {
    return (
      <p key={errorTurn} className="error request-error" role="alert">
        {error}
      </p>
    );
  }
  if (progress || notice) {
    return (
      <p className="success work-order-status" role="status">
        {progress || notice}
      </p>
    );
  }
  return null;
}
