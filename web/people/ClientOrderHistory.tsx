import { useMemo, useState } from "react";
import type { Client } from "../rules/state/storedRecords";
import type { JsonRecord } from "../rules/values/json";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { Field } from "../widgets/Field";
import { StatusBadge } from "../widgets/StatusBadge";
import { CLIENT_SCHEMA, shownMember } from "../rules/state/recordSchemas";
import { clientHistoryRows, type HistoryFilters, type HistoryRow } from "./clientHistory";

type ClientOrderHistoryProps = {
  state: { clients?: readonly Client[]; orders?: readonly JsonRecord[] };
  initialClient: string;
  openOrder: (order: JsonRecord) => void;
};

/** The work orders of one client or of all, with date and text filters. */
export function ClientOrderHistory({ state, initialClient, openOrder }: ClientOrderHistoryProps) {
  const clients = state.clients ?? [];
  const [filters, setFilters] = useState<HistoryFilters>({ clientId: initialClient, search: "", from: "", to: "" });
  const rows = useMemo(() => clientHistoryRows(state.orders ?? [], clients, filters), [state.orders, clients, filters]);
  const set = (change: Partial<HistoryFilters>) => setFilters((current) => ({ ...current, ...change }));
  const columns: DirectoryColumn<HistoryRow>[] = [
    {
      label: "Work Order ID",
      value: (row) => (
        <button type="button" className="people-link" onClick={() => openOrder(row.order)}>
          {row.number || "—"}
        </button>
      ),
    },
    { label: "Client", value: (row) => row.client },
    { label: "Service", value: (row) => row.service },
    { label: "Visit Date", value: (row) => row.date, optional: true },
    { label: "Status", value: (row) => (row.status ? <StatusBadge value={row.status} /> : "") },
  ];
  return (
    <section className="panel people-directory" aria-label="Client Work Order History">
      <div>
        <h2>Work Order History</h2>
        <p className="people-muted">Saved visits, work completed and service documents for each client.</p>
      </div>
      <div className="people-toolbar people-toolbar-wide">
        <Field label="Client">
          <select aria-label="History Client" value={filters.clientId} onChange={(event) => set({ clientId: event.target.value })}>
            <option value="">All Clients</option>
            {clients.map((client, index) => {
              const shown = (name: string) => shownMember(CLIENT_SCHEMA, client, name);
              return (
                <option key={`${index}:${shown("id")}`} value={shown("id")}>
                  {[shown("number"), shown("name")].filter(Boolean).join(" · ")}
                </option>
              );
            })}
          </select>
        </Field>
        <Field label="Search">
          <input aria-label="Search Client History" value={filters.search} onChange={(event) => set({ search: event.target.value })} />
        </Field>
        <Field label="From">
          <input type="date" aria-label="History From" value={filters.from} onChange={(event) => set({ from: event.target.value })} />
        </Field>
        <Field label="To">
          <input type="date" aria-label="History To" min={filters.from || undefined} value={filters.to} onChange={(event) => set({ to: event.target.value })} />
        </Field>
        <button type="button" onClick={() => setFilters({ clientId: "", search: "", from: "", to: "" })}>
          Clear Filters
        </button>
      </div>
      <DirectoryTable rows={rows} columns={columns} label="Client Work Orders" empty="No Matching Work Orders" resetKey={JSON.stringify(filters)} />
    </section>
  );
}
