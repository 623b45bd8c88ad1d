import { MessageLine } from "../../widgets/MessageLine";

type OperationStatusProps = { error: string; errorTurn: number; id?: string; notice?: string; noticeTurn?: number; progress?: string };

/** The dialog's line of what just happened: a failure, a success, or the progress of a long operation. */
export function OperationStatus({ error, errorTurn, id, notice = "", noticeTurn = 0, progress = "" }: OperationStatusProps) {
  if (error) return <MessageLine message={error} turn={errorTurn} id={id} className="request-error" />;
  return <MessageLine message={progress || notice} turn={progress ? "progress" : noticeTurn} role="status" tone="success" className="work-order-status" />;
}
