import { X } from "lucide-react";
import { useMemo, useState } from "react";
import { colomboToday } from "../../rules/values/dates";
import type { JsonRecord } from "../../rules/values/json";
import { DirectoryTable, type DirectoryColumn } from "../../widgets/DirectoryTable";
import { DateTimeText } from "../../widgets/UnbrokenParts";
import { Field } from "../../widgets/Field";
import type { ScreenProps } from "../../screenContract/screenProps";
import { StatusBadge } from "../../widgets/StatusBadge";
import {
  directoryRows,
  filterDirectoryRows,
  initialDirectoryFilter,
  QUICK_FILTER_LABELS,
  statusOptions,
  type DirectoryFilter,
  type DirectoryKind,
  type DirectoryRow,
} from "./directoryRows";
import "./directory.css";

type DirectoryProps = Pick<ScreenProps, "workspace" | "open" | "initialFilter"> & { kind: DirectoryKind };

const TEXTS = {
  requests: { section: "Service Requests", search: "Search Requests", table: "Requests Table", id: "Request ID", date: "Requested Date", open: "Open request" },
  orders: { section: "Work Orders", search: "Search Work Orders", table: "Work Orders Table", id: "Work Order ID", date: "Visit Date", open: "Open work order" },
} as const;

function ActionButton({ kind, row, orders, open }: { kind: DirectoryKind; row: DirectoryRow; orders: readonly JsonRecord[]; open: DirectoryProps["open"] }) {
  if (kind === "requests" && row.status === "Awaiting Dispatch") {
    return (
      <button type="button" className="service-edit" onClick={() => open("requests", row.record)}>
        Edit Request
      </button>
    );
  }
  const order = kind === "orders" ? row.record : orders.find((candidate) => candidate.id === row.record.orderId);
  return (
    <button type="button" className="service-edit" disabled={!order} onClick={() => order && open("orders", order)}>
      Open Work Order
    </button>
  );
}

/** The searchable, filterable, paged list of the service requests or of the work orders. */
export function RequestOrderDirectory({ kind, workspace, open, initialFilter }: DirectoryProps) {
  const [filter, setFilter] = useState<DirectoryFilter>(() => initialDirectoryFilter(kind, initialFilter));
  const texts = TEXTS[kind];
  const state = workspace.state;
  const rows = useMemo(() => directoryRows(state, kind), [state, kind]);
  const today = colomboToday();
  const shown = useMemo(() => filterDirectoryRows(rows, filter, today), [rows, filter, today]);
  const change = (fields: Partial<DirectoryFilter>) => setFilter((held) => ({ ...held, ...fields }));

  const columns: DirectoryColumn<DirectoryRow>[] = [
    {
      label: texts.id,
      value: (row) => (
        <button
          type="button"
          className="service-id"
          aria-label={`${texts.open} ${row.number}`}
          onClick={() => open(kind === "requests" ? "request-details" : "orders", row.record)}
        >
          {row.number}
        </button>
      ),
    },
    { label: "Client", value: (row) => row.client },
    { label: "Service", value: (row) => row.service },
    { label: texts.date, optional: true, value: (row) => row.date && <DateTimeText value={row.date} /> },
    { label: "Status", value: (row) => <StatusBadge value={row.status} /> },
    { label: "Action", pinned: true, value: (row) => <ActionButton kind={kind} row={row} orders={state.orders} open={open} /> },
  ];

  return (
    <section className="panel directory refined-directory" aria-label={texts.section}>
      <div className="directory-filters">
        <Field label="Search">
          <input
            id="record-search"
            aria-label={texts.search}
            type="search"
            placeholder="ID, client or service…"
            value={filter.search}
            onChange={(event) => change({ search: event.target.value })}
          />
        </Field>
        <Field label="Status">
          <select aria-label="Work Status" value={filter.status} onChange={(event) => change({ status: event.target.value })}>
            <option value="">All Statuses</option>
            {statusOptions(kind).map((status) => (
              <option key={status}>{status}</option>
            ))}
          </select>
        </Field>
        <button type="button" onClick={() => setFilter({ search: "", status: "", quick: "" })}>
          Clear Filters
        </button>
      </div>
      {filter.quick && (
        <p className="request-quick-filter">
          <span>{QUICK_FILTER_LABELS[filter.quick]}</span>
          <button type="button" className="icon" aria-label={`Remove the filter ${QUICK_FILTER_LABELS[filter.quick]}`} onClick={() => change({ quick: "" })}>
            <X size={14} aria-hidden="true" />
          </button>
        </p>
      )}
      <DirectoryTable rows={shown} columns={columns} label={texts.table} resetKey={`${filter.search}\n${filter.status}\n${filter.quick}`} />
    </section>
  );
}
