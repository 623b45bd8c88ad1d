// The rows of the billing pages: saved quotations, issued invoices and the
// completed work that is ready to be invoiced, each with the text it is
// searched by; the figures a row shows, and the fields of an invoice's
// details card.
import { storedMoneyText } from "../rules/amounts";
import { colomboDate } from "../rules/dates";
import { isRecord, textOf, type JsonRecord } from "../rules/json";
import { QUOTE_VERSION } from "../rules/requests";

export type BillingKind = "quotations" | "invoices";

export interface BillingState {
  settings?: JsonRecord;
  clients?: readonly JsonRecord[];
  requests?: readonly JsonRecord[];
  orders?: readonly JsonRecord[];
}

/**
 * A quotation or an invoice of a billing page. Its date, total and download
 * are formatted by `billingFigures` for the rows on screen only: a page lists
 * thousands of documents and shows ten.
 */
export interface BillingRow {
  id: string;
  kind: BillingKind;
  documentId: string;
  client: string;
  /** The currency its total is shown in. */
  currency: string;
  record: JsonRecord;
  searchText: string;
}

export interface BillingFigures {
  date: string;
  total: string;
  pdfHref: string;
}

export interface ReadyRow {
  id: string;
  number: string;
  client: string;
  service: string;
  record: JsonRecord;
  searchText: string;
}

/** The business date (Asia/Colombo) of a stored timestamp, or the empty text when it is none. */
export function businessDateOf(timestamp: unknown): string {
  const moment = typeof timestamp === "string" ? Date.parse(timestamp) : Number.NaN;
  return Number.isNaN(moment) ? "" : colomboDate(moment);
}

const searchTextOf = (...parts: string[]) => parts.join(" ").toLowerCase();

type ClientNameOf = (record: JsonRecord) => string;

/**
 * The client name of a request or work order: its customer snapshot's, else
 * its client's, else empty. The clients are looked up by id once per list, so
 * that a list of thousands does not search the clients for every row.
 */
function clientNames(state: BillingState): ClientNameOf {
  const names = new Map<unknown, string>();
  for (const client of state.clients ?? []) if (!names.has(client.id)) names.set(client.id, textOf(client.name));
  return (record) => (isRecord(record.customerSnapshot) && textOf(record.customerSnapshot.name)) || names.get(record.clientId) || "";
}
const documentHref = (path: string, id: string) => `/api/${path}?id=${encodeURIComponent(id)}`;

function quotationRow(state: BillingState, clientName: ClientNameOf, request: JsonRecord): BillingRow {
  const quotation = isRecord(request.quotation) ? request.quotation : {};
  const number = textOf(request.number);
  const documentId = textOf(quotation.number) || number;
  const client = clientName(request);
  return {
    id: textOf(request.id),
    kind: "quotations",
    documentId,
    client,
    currency: textOf(request.currency) || textOf(state.settings?.currency),
    record: request,
    searchText: searchTextOf(documentId, client, number),
  };
}

function invoiceRow(clientName: ClientNameOf, order: JsonRecord): BillingRow {
  const invoice = order.invoice as JsonRecord;
  const number = textOf(order.number);
  const documentId = textOf(invoice.number);
  const client = clientName(order);
  return {
    id: textOf(order.id),
    kind: "invoices",
    documentId,
    client,
    currency: textOf(invoice.currency),
    record: order,
    searchText: searchTextOf(documentId, client, number),
  };
}

interface HeldRows {
  quotations?: BillingRow[];
  invoices?: BillingRow[];
  ready?: ReadyRow[];
}

// The rows are made once per workspace state and list: coming back to a page,
// or typing in its search, reads them again.
const heldRows = new WeakMap<BillingState, HeldRows>();

function held(state: BillingState): HeldRows {
  let rows = heldRows.get(state);
  if (!rows) {
    rows = {};
    heldRows.set(state, rows);
  }
  return rows;
}

/** The quotations (requests of the current quote version) or the invoices (orders that have one), in stored order. */
export function billingRows(state: BillingState, kind: BillingKind): readonly BillingRow[] {
  const rows = held(state);
  rows[kind] ??= madeBillingRows(state, kind);
  return rows[kind];
}

function madeBillingRows(state: BillingState, kind: BillingKind): BillingRow[] {
  const clientName = clientNames(state);
  if (kind === "quotations") {
    return (state.requests ?? []).filter((request) => request.quoteVersion === QUOTE_VERSION).map((request) => quotationRow(state, clientName, request));
  }
  return (state.orders ?? []).filter((order) => isRecord(order.invoice)).map((order) => invoiceRow(clientName, order));
}

/** A row's business date, total in its currency and download address. */
export function billingFigures(row: BillingRow): BillingFigures {
  const quotation = row.kind === "quotations";
  const stored = quotation ? row.record.quotation : row.record.invoice;
  const document = isRecord(stored) ? stored : {};
  return {
    date: businessDateOf(document.createdAt),
    total: storedMoneyText(quotation ? row.record.grandTotalCents : document.grandTotalCents, row.currency),
    pdfHref: documentHref(quotation ? "quotation" : "invoice", row.id),
  };
}

/** Completed work orders without an invoice, in stored order. */
export function readyToInvoiceRows(state: BillingState): readonly ReadyRow[] {
  const rows = held(state);
  rows.ready ??= madeReadyRows(state);
  return rows.ready;
}

function madeReadyRows(state: BillingState): ReadyRow[] {
  const clientName = clientNames(state);
  return (state.orders ?? [])
    .filter((order) => order.status === "Completed" && !isRecord(order.invoice))
    .map((order) => {
      const number = textOf(order.number);
      const client = clientName(order);
      return { id: textOf(order.id), number, client, service: textOf(order.serviceName), record: order, searchText: searchTextOf(number, client) };
    });
}

/** The rows whose search text holds the trimmed, lower-cased search; all rows for an empty search. */
export function searchRows<Row extends { searchText: string }>(rows: readonly Row[], search: string): readonly Row[] {
  const wanted = search.trim().toLowerCase();
  return wanted === "" ? rows : rows.filter((row) => row.searchText.includes(wanted));
}

/** The fields of an invoice's details card, money in the invoice's currency. */
export function invoiceDetailFields(state: BillingState, order: JsonRecord): Array<[string, string]> {
  const invoice = isRecord(order.invoice) ? order.invoice : {};
  const currency = textOf(invoice.currency);
  const fields: Array<[string, string]> = [
    ["Invoice ID", textOf(invoice.number)],
    ["Work Order", textOf(order.number)],
    ["Client", clientNames(state)(order)],
    ["Date", businessDateOf(invoice.createdAt)],
    ["Service", textOf(invoice.serviceName) || textOf(order.serviceName)],
    ["Service Charge", storedMoneyText(invoice.serviceChargeCents, currency)],
  ];
  if (invoice.equipmentChargeCents !== 0) {
    fields.push(["Equipment Charge", storedMoneyText(invoice.equipmentChargeCents, currency)]);
  }
  if (Array.isArray(invoice.materials) && invoice.materials.length > 0) {
    fields.push(["Products Total", storedMoneyText(invoice.productsSubtotalCents, currency)]);
  }
  fields.push(["Grand Total", storedMoneyText(invoice.grandTotalCents, currency)]);
  return fields;
}
