// A service request's status, one spelling wherever a request is shown.
import { isBlank, type JsonRecord } from "../../rules/values/json";

export const REQUEST_STATUSES = ["Awaiting Dispatch", "Work Order Created"] as const;

export type RequestStatus = (typeof REQUEST_STATUSES)[number];

/** "Work Order Created" once the request has its work order, else "Awaiting Dispatch". */
export function requestStatus(request: JsonRecord): RequestStatus {
  return isBlank(request.orderId) ? "Awaiting Dispatch" : "Work Order Created";
}
