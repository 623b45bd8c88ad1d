// The rows of the service-request and work-order directory, their search text
// and the filters of the page, including the ones the overview's links pass.
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { REQUEST_STATUSES, requestStatus } from "./requestStatus";
import { matchesAttentionFilter } from "../../rules/schedule/attention";

export type DirectoryKind = "requests" | "orders";

export const WORK_ORDER_STATUSES = ["Unscheduled", "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled"] as const;

export interface DirectoryRow {
  id: string;
  record: JsonRecord;
  number: string;
  client: string;
  service: string;
  status: string;
  date: string;
  /** The lower-cased number, client, service, issue and customer mobile, joined by spaces. */
  searchText: string;
}

/** The filters the overview's figures pass with their page; "unassigned" is a status of requests. */
export type QuickFilter = "today" | "awaiting-report";

export const QUICK_FILTER_LABELS: Record<QuickFilter, string> = {
  today: "Today’s visits",
  "awaiting-report": "Reports to prepare",
};

export interface DirectoryFilter {
  search: string;
  status: string;
  quick: QuickFilter | "";
}

export function statusOptions(kind: DirectoryKind): readonly string[] {
  return kind === "requests" ? REQUEST_STATUSES : WORK_ORDER_STATUSES;
}

/** The filter a page opens with: the overview's filter where it names one of this page's lists. */
export function initialDirectoryFilter(kind: DirectoryKind, initialFilter: string): DirectoryFilter {
  const filter: DirectoryFilter = { search: "", status: "", quick: "" };
  if (kind === "requests" && initialFilter === "unassigned") filter.status = "Awaiting Dispatch";
  if (kind === "orders" && (initialFilter === "today" || initialFilter === "awaiting-report")) filter.quick = initialFilter;
  return filter;
}

function snapshotName(value: unknown): string {
  return isRecord(value) ? textOf(value.name) : "";
}

/** Names of a collection's records by id; the first record of an id wins. */
function namesById(records: readonly unknown[] | undefined): Map<unknown, string> {
  const names = new Map<unknown, string>();
  for (const record of records ?? []) if (isRecord(record) && !names.has(record.id)) names.set(record.id, textOf(record.name));
  return names;
}

interface Names {
  clients: Map<unknown, string>;
  services: Map<unknown, string>;
}

function clientOf(names: Names, record: JsonRecord): string {
  return snapshotName(record.customerSnapshot) || (names.clients.get(record.clientId) ?? "");
}

function serviceOf(names: Names, record: JsonRecord): string {
  return (
    snapshotName(record.catalogServiceSnapshot) ||
    snapshotName(record.serviceSnapshot) ||
    textOf(record.serviceName) ||
    (names.services.get(record.serviceId) ?? "")
  );
}

function joined(parts: readonly unknown[]): string {
  return parts.map(textOf).filter((part) => part !== "").join(" ");
}

function directoryRow(names: Names, kind: DirectoryKind, record: JsonRecord): DirectoryRow {
  const number = textOf(record.number);
  const client = clientOf(names, record);
  const service = serviceOf(names, record);
  const mobile = isRecord(record.customerSnapshot) ? record.customerSnapshot.mobile : "";
  const isRequest = kind === "requests";
  return {
    id: textOf(record.id),
    record,
    number,
    client,
    service,
    status: isRequest ? requestStatus(record) : textOf(record.status),
    date: isRequest ? joined([record.requestedDate, record.requestedTime]) : joined([record.date, record.time]),
    searchText: joined([number, client, service, record.issue, mobile]).toLowerCase(),
  };
}

// Rows are made once per workspace state and list: a keystroke only filters them.
const rowCache = new WeakMap<WorkspaceState, Partial<Record<DirectoryKind, DirectoryRow[]>>>();

/** The rows of the requests or the work orders, in stored order. */
export function directoryRows(state: WorkspaceState, kind: DirectoryKind): DirectoryRow[] {
  let cached = rowCache.get(state);
  if (!cached) {
    cached = {};
    rowCache.set(state, cached);
  }
  if (!cached[kind]) {
    const names = { clients: namesById(state.clients), services: namesById(state.services) };
    cached[kind] = (state[kind] ?? []).filter(isRecord).map((record) => directoryRow(names, kind, record));
  }
  return cached[kind];
}

function passesQuick(row: DirectoryRow, quick: DirectoryFilter["quick"], today: string): boolean {
  return matchesAttentionFilter(quick, row.record, today);
}

/** The rows of the status, the overview filter and the search; `today` is the business date the overview counts with. */
export function filterDirectoryRows(rows: readonly DirectoryRow[], filter: DirectoryFilter, today: string): DirectoryRow[] {
  const needle = filter.search.trim().toLowerCase();
  return rows.filter(
    (row) =>
      (!filter.status || row.status === filter.status) &&
      passesQuick(row, filter.quick, today) &&
      (!needle || row.searchText.includes(needle)),
  );
}
