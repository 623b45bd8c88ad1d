// The lists of the billing pages: saved quotations, issued invoices and the
// completed work that is ready to be invoiced; their search, what a row of
// each shows, and the fields of an invoice's details card. A page lists
// thousands of records and shows ten: a list is the records themselves, and
// what a row shows, or is searched by, is made when it is first needed, once
// for each workspace state.
import { storedAmount, storedMoneyText } from "../rules/values/amounts";
import { colomboDate } from "../rules/values/dates";
import { invoicePdfRefusal, quotationPdfRefusal } from "../rules/orders/documentAmounts";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { QUOTE_VERSION } from "../rules/requests/requests";
import { narrowingSearch } from "../widgets/narrowingSearch";

export type BillingKind = "quotations" | "invoices";

/** The documents of a kind, or the completed work ready to be invoiced. */
export type BillingList = BillingKind | "ready";

export interface BillingState {
  settings?: JsonRecord;
  clients?: readonly JsonRecord[];
  requests?: readonly JsonRecord[];
  orders?: readonly JsonRecord[];
}

/** What the row of a quotation or an invoice shows. */
export interface DocumentRow {
  documentId: string;
  client: string;
  date: string;
  total: string;
  pdfHref: string;
}

/** What the row of a completed work order ready to be invoiced shows. */
export interface ReadyRow {
  number: string;
  client: string;
  service: string;
}

/** The business date (Asia/Colombo) of a stored timestamp, or the empty text when it is none. */
export function businessDateOf(timestamp: unknown): string {
  const moment = typeof timestamp === "string" ? Date.parse(timestamp) : Number.NaN;
  return Number.isNaN(moment) ? "" : colomboDate(moment);
}

type ClientNameOf = (record: JsonRecord) => string;

/** What is made for one workspace state, as it is first needed. */
interface Held {
  clientName?: ClientNameOf;
  lists: Partial<Record<BillingList, readonly JsonRecord[]>>;
  searches: Partial<Record<BillingList, (records: readonly JsonRecord[], needle: string) => readonly JsonRecord[]>>;
  searchTexts: Map<JsonRecord, string>;
  documentRows: Map<JsonRecord, DocumentRow>;
  readyRows: Map<JsonRecord, ReadyRow>;
}

const heldByState = new WeakMap<BillingState, Held>();

function held(state: BillingState): Held {
  let made = heldByState.get(state);
  if (!made) {
    made = { lists: {}, searches: {}, searchTexts: new Map(), documentRows: new Map(), readyRows: new Map() };
    heldByState.set(state, made);
  }
  return made;
}

/**
 * The client name of a request or work order: its customer snapshot's, else
 * its client's, else empty. The clients are looked up by id, read once for a
 * state, so that a list of thousands does not search the clients for every row.
 */
function clientNameIn(state: BillingState): ClientNameOf {
  const made = held(state);
  if (!made.clientName) {
    const names = new Map<unknown, string>();
    for (const client of state.clients ?? []) if (!names.has(client.id)) names.set(client.id, textOf(client.name));
    made.clientName = (record) => (isRecord(record.customerSnapshot) && textOf(record.customerSnapshot.name)) || names.get(record.clientId) || "";
  }
  return made.clientName;
}

const documentOf = (kind: BillingKind, record: JsonRecord): JsonRecord => {
  const document = kind === "quotations" ? record.quotation : record.invoice;
  return isRecord(document) ? document : {};
};

/** A quotation's number, else its request's; an invoice's number. */
function documentIdOf(kind: BillingKind, record: JsonRecord): string {
  const number = textOf(documentOf(kind, record).number);
  return kind === "quotations" ? number || textOf(record.number) : number;
}

const wantedIn: Record<BillingList, (record: JsonRecord) => boolean> = {
  quotations: (request) => request.quoteVersion === QUOTE_VERSION,
  invoices: (order) => isRecord(order.invoice),
  ready: (order) => order.status === "Completed" && !isRecord(order.invoice),
};

/**
 * The records of a list in stored order: the requests of the current quote
 * version (quotations), the orders that have an invoice (invoices), or the
 * completed orders without one (ready).
 */
export function billingRecords(state: BillingState, list: BillingList): readonly JsonRecord[] {
  const lists = held(state).lists;
  lists[list] ??= ((list === "quotations" ? state.requests : state.orders) ?? []).filter(wantedIn[list]);
  return lists[list];
}

/** The lower-cased text a record is searched by: its document's number, client and own number; or, ready, its number and client. */
function searchTextOf(state: BillingState, list: BillingList, record: JsonRecord): string {
  const texts = held(state).searchTexts;
  let text = texts.get(record);
  if (text === undefined) {
    const client = clientNameIn(state)(record);
    const number = textOf(record.number);
    text = (list === "ready" ? [number, client] : [documentIdOf(list, record), client, number]).join(" ").toLowerCase();
    texts.set(record, text);
  }
  return text;
}

/** The records of a list whose search text holds the trimmed, lower-cased search; all of them for an empty search. */
export function searchBilling(state: BillingState, list: BillingList, search: string): readonly JsonRecord[] {
  const searches = held(state).searches;
  searches[list] ??= narrowingSearch<JsonRecord>((record, needle) => searchTextOf(state, list, record).includes(needle));
  return searches[list](billingRecords(state, list), search.trim().toLowerCase());
}

/** What the row of a quotation (a request) or an invoice (an order) shows, its total in the document's currency. */
export function documentRow(state: BillingState, kind: BillingKind, record: JsonRecord): DocumentRow {
  const rows = held(state).documentRows;
  let row = rows.get(record);
  if (!row) {
    const document = documentOf(kind, record);
    const quotation = kind === "quotations";
    const currency = quotation ? textOf(record.currency) || textOf(state.settings?.currency) : textOf(document.currency);
    row = {
      documentId: documentIdOf(kind, record),
      client: clientNameIn(state)(record),
      date: businessDateOf(document.createdAt),
      total: storedMoneyText(quotation ? record.grandTotalCents : document.grandTotalCents, currency),
      pdfHref: `/api/${quotation ? "quotation" : "invoice"}?id=${encodeURIComponent(textOf(record.id))}`,
    };
    rows.set(record, row);
  }
  return row;
}

/** Why the PDF of a quotation (a request) or an invoice (an order) cannot be printed from what is stored, or the empty text. */
export function pdfRefusalOf(kind: BillingKind, record: JsonRecord): string {
  return kind === "quotations" ? quotationPdfRefusal(record) : invoicePdfRefusal(record);
}

/** What the row of a completed work order ready to be invoiced shows. */
export function readyRow(state: BillingState, order: JsonRecord): ReadyRow {
  const rows = held(state).readyRows;
  let row = rows.get(order);
  if (!row) {
    row = { number: textOf(order.number), client: clientNameIn(state)(order), service: textOf(order.serviceName) };
    rows.set(order, row);
  }
  return row;
}

/** The fields of an invoice's details card, money in the invoice's currency. */
export function invoiceDetailFields(state: BillingState, order: JsonRecord): Array<[string, string]> {
  const invoice = isRecord(order.invoice) ? order.invoice : {};
  const currency = textOf(invoice.currency);
  const fields: Array<[string, string]> = [
    ["Invoice ID", textOf(invoice.number)],
    ["Work Order", textOf(order.number)],
    ["Client", clientNameIn(state)(order)],
    ["Date", businessDateOf(invoice.createdAt)],
    ["Service", textOf(invoice.serviceName) || textOf(order.serviceName)],
    ["Service Charge", storedMoneyText(invoice.serviceChargeCents, currency)],
  ];
  // As on the invoice itself: a charge that is not stored, or not an amount, shows no line; its PDF names the latter.
  if ((storedAmount(invoice.equipmentChargeCents) ?? 0) > 0) {
    fields.push(["Equipment Charge", storedMoneyText(invoice.equipmentChargeCents, currency)]);
  }
  if (Array.isArray(invoice.materials) && invoice.materials.length > 0) {
    fields.push(["Products Total", storedMoneyText(invoice.productsSubtotalCents, currency)]);
  }
  fields.push(["Grand Total", storedMoneyText(invoice.grandTotalCents, currency)]);
  return fields;
}
