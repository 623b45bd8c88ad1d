type OperationStatusProps = { error: string; notice?: string; progress?: string };

/** The dialog's line of what just happened: a failure, a success, or the progress of a long operation. */
export function OperationStatus({ error, notice = "", progress = "" }: OperationStatusProps) {
  if (error) {
    return (
      <p className="error request-error" role="alert">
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
