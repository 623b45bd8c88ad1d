// The work-order history of the clients: filters and order.
import type { Client } from "../rules/state/storedRecords";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";

export interface HistoryFilters {
  clientId: string;
  search: string;
  from: string;
  to: string;
}

export interface HistoryRow {
  id: string;
  order: JsonRecord;
  number: string;
  client: string;
  service: string;
  date: string;
  status: string;
}

function clientNameOf(order: JsonRecord, clientsById: ReadonlyMap<unknown, Client>): string {
  const snapshot = isRecord(order.customerSnapshot) ? textOf(order.customerSnapshot.name) : "";
  return snapshot || textOf(clientsById.get(order.clientId)?.name);
}

function byLatestDate(a: HistoryRow, b: HistoryRow): number {
  if (a.date === b.date) return 0;
  if (a.date === "") return 1;
  if (b.date === "") return -1;
  return a.date < b.date ? 1 : -1;
}

/** The orders listed for the filters, latest visit first, orders without a date last. */
export function clientHistoryRows(orders: readonly JsonRecord[], clients: readonly Client[], filters: HistoryFilters): HistoryRow[] {
  const clientsById = new Map(clients.map((client) => [client.id as unknown, client]));
  const needle = filters.search.trim().toLowerCase();
  return orders
    .filter((order) => filters.clientId === "" || order.clientId === filters.clientId)
    .map((order) => ({
      id: textOf(order.id),
      order,
      number: textOf(order.number),
      client: clientNameOf(order, clientsById),
      service: textOf(order.serviceName),
      date: textOf(order.date),
      status: textOf(order.status),
    }))
    .filter((row) => (filters.from === "" || (row.date !== "" && row.date >= filters.from)) && (filters.to === "" || (row.date !== "" && row.date <= filters.to)))
    .filter((row) => [row.number, row.client, row.service].join(" ").toLowerCase().includes(needle))
    .sort(byLatestDate);
}
