// What the details of a saved service request show: its customer, the work
// asked for and, for a priced request, the quotation as it was saved.
import { compactAmount, storedAmount, storedMoneyText, storedQuantityText } from "../../rules/values/amounts";
import type { Attachment } from "../../rules/values/attachments";
import { joinAddress } from "../../rules/requests/customers";
import { localDateTimeText } from "../../rules/values/dates";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { QUOTE_VERSION } from "../../rules/requests/requests";
import { ratePerMinuteText } from "../../rules/catalogs/serviceRates";
import { warrantyMonthsText } from "../../rules/catalogs/warranties";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { requestStatus, type RequestStatus } from "../directory/requestStatus";

export type DetailPair = readonly [label: string, value: string];

export interface QuotedLine {
  id: string;
  name: string;
  kind: string;
  warranty: string;
  quantity: string;
  unitPrice: string;
  lineTotal: string;
}

export interface QuotationView {
  serviceName: string;
  description: string;
  baseRate: string;
  minuteRate: string;
  duration: string;
  serviceCharge: string;
  companyProvides: boolean;
  customerNotes: string;
  lines: QuotedLine[];
  totals: DetailPair[];
}

export interface RequestDetailsView {
  title: string;
  createdAt: string;
  status: RequestStatus;
  orderId: string;
  customerName: string;
  address: string;
  contacts: DetailPair[];
  clientNumber: string;
  issue: string;
  notes: string;
  requestedVisit: string;
  preferred: string;
  attachments: Attachment[];
  quotation: QuotationView | null;
  equipment: string[];
  number: string;
}

const CUSTOMER_FIELDS = ["name", "nic", "mobile", "secondaryPhone", "email", "city", "addressLine1", "addressLine2", "postalCode"] as const;

/** The request as the workspace holds it now, else as it was given. */
export function currentRequest(state: WorkspaceState, given: JsonRecord): JsonRecord {
  return state.requests.find((request) => request.id === given.id) ?? given;
}

/** The quotation's number, else the request's with "REQ-" turned into "QTN-". */
export function quotationNumberOf(request: JsonRecord): string {
  const saved = isRecord(request.quotation) ? textOf(request.quotation.number) : "";
  return saved || textOf(request.number).replace(/^REQ-/, "QTN-");
}

// The customer of a request without a snapshot, from its client and site as saved.
function customerOf(state: WorkspaceState, request: JsonRecord): JsonRecord {
  if (isRecord(request.customerSnapshot)) return request.customerSnapshot;
  const client: JsonRecord = state.clients.find((candidate) => candidate.id === request.clientId) ?? {};
  const site: JsonRecord = state.sites.find((candidate) => candidate.id === request.siteId) ?? {};
  const customer: JsonRecord = Object.fromEntries(CUSTOMER_FIELDS.map((key) => [key, textOf(client[key])]));
  customer.mobile = textOf(client.mobile) || textOf(client.phone);
  customer.addressLine1 = textOf(client.addressLine1) || textOf(site.addressLine1) || textOf(site.address);
  for (const key of ["addressLine2", "city", "postalCode"]) customer[key] = textOf(client[key]) || textOf(site[key]);
  return customer;
}

function filled(pairs: readonly DetailPair[]): DetailPair[] {
  return pairs.filter(([, value]) => value.trim() !== "");
}

function safeRate(snapshot: JsonRecord): string {
  try {
    return ratePerMinuteText(snapshot);
  } catch {
    return "";
  }
}

function quotedLine(line: JsonRecord, money: (cents: unknown) => string): QuotedLine {
  const warranty = isRecord(line.warranty) ? line.warranty : null;
  const provider = warranty ? textOf(warranty.provider) : "";
  return {
    id: textOf(line.id),
    name: textOf(line.name),
    kind: line.custom === true ? "Custom item" : textOf(line.sku) || "Registered product",
    warranty: warranty ? [warrantyMonthsText(warranty.months), "Warranty From Supply"].filter(Boolean).join(" ") + (provider ? ` · ${provider}` : "") : "",
    quantity: storedQuantityText(line.quantityMillis),
    unitPrice: money(line.unitPriceCents),
    lineTotal: money(line.lineTotalCents),
  };
}

/** Stored minute hundredths written out with their unit, or the empty text for a value that is not one. */
function minutesText(hundredths: unknown): string {
  const figure = compactAmount(hundredths);
  return figure && `${figure} minutes`;
}

function quotationView(request: JsonRecord, currency: string): QuotationView {
  const money = (cents: unknown) => storedMoneyText(cents, currency);
  const snapshot: JsonRecord = isRecord(request.serviceSnapshot) ? request.serviceSnapshot : {};
  const companyProvides = request.productProvider === "company";
  const lines = companyProvides && Array.isArray(request.productLines) ? request.productLines.filter(isRecord) : [];
  const equipmentCharge = storedAmount(request.equipmentChargeCents) ?? 0;
  const rate = safeRate(snapshot);
  return {
    serviceName: textOf(snapshot.name),
    description: textOf(snapshot.description),
    baseRate: `Base: ${[minutesText(snapshot.baseDurationHundredths), money(snapshot.basePriceCents)].filter(Boolean).join(" · ")}`,
    minuteRate: rate ? `${currency} ${rate} / minute` : "",
    duration: minutesText(request.durationHundredths),
    serviceCharge: money(request.serviceChargeCents),
    companyProvides,
    customerNotes: textOf(request.customerEquipmentNotes),
    lines: lines.map((line) => quotedLine(line, money)),
    totals: filled([
      ["Service charge", money(request.serviceChargeCents)],
      ["Products subtotal", money(request.productsSubtotalCents)],
      ["Equipment charge", equipmentCharge > 0 ? money(equipmentCharge) : ""],
      ["Grand total", money(request.grandTotalCents)],
    ]),
  };
}

/** Everything the details dialog shows of a request, in the workspace it is shown in. */
export function requestDetailsView(state: WorkspaceState, request: JsonRecord): RequestDetailsView {
  const customer = customerOf(state, request);
  const client = state.clients.find((candidate) => candidate.id === request.clientId);
  const currency = textOf(request.currency) || textOf(state.settings?.currency);
  const created = Date.parse(textOf(request.createdAt));
  const date = textOf(request.requestedDate);
  const visit = [date, textOf(request.requestedTime)].filter(Boolean).join(" ");
  return {
    title: `Quotation · ${quotationNumberOf(request)}`,
    createdAt: Number.isNaN(created) ? "" : localDateTimeText(created),
    status: requestStatus(request),
    orderId: textOf(request.orderId),
    customerName: textOf(customer.name),
    address: joinAddress(customer),
    contacts: filled([
      ["Mobile", textOf(customer.mobile) || textOf(customer.phone)],
      ["Secondary Phone", textOf(customer.secondaryPhone)],
      ["Email", textOf(customer.email)],
      ["NIC / Identification", textOf(customer.nic)],
    ]),
    clientNumber: textOf(client?.number),
    issue: textOf(request.issue),
    notes: textOf(request.notes),
    requestedVisit: date ? `Requested visit · ${visit} · ${textOf(request.priority) || "Normal"} priority` : "",
    preferred: textOf(request.preferred),
    attachments: Array.isArray(request.attachments) ? (request.attachments.filter(isRecord) as unknown as Attachment[]) : [],
    quotation: request.quoteVersion === QUOTE_VERSION ? quotationView(request, currency) : null,
    equipment: (Array.isArray(request.equipmentSnapshot) ? request.equipmentSnapshot.filter(isRecord) : []).map(
      (entry) => `${textOf(entry.number)} · ${textOf(entry.name)}`,
    ),
    number: textOf(request.number),
  };
}
