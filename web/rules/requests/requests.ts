// Service requests with their live quotation: each save of an editable
// request prices the chosen service at a recorded rate version, prices the
// product rows, snapshots the customer and the seller, and is a new revision
// of its quotation.
import { carriedAmount, formatFixed, grandTotal, parseFixed, priceProductLines, storedAmount, type MinuteHundredths, type MoneyCents } from "../values/amounts";
import type { Attachment } from "../values/attachments";
import { savedClientSnapshot, typedCustomerSnapshot, type CustomerSnapshot } from "./customers";
import { timestampOf } from "../values/dates";
import { assignedEmployeeIssue, employeeHasSkillFor } from "../people/employees";
import type { Employee, Equipment } from "../state/storedRecords";
import { attachEquipment, type EquipmentSnapshot } from "../catalogs/equipment";
import { asFieldCheck, fail } from "../values/failure";
import { isBlank, isRecord, replacedAt, textOf, type JsonRecord } from "../values/json";
import { plainText } from "../values/plainTexts";
import { DEFAULT_UNIT_OF_MEASURE, type ProductLine } from "../catalogs/productLines";
import type { Product } from "../catalogs/products";
import { storedRevision } from "../values/quotationRevision";
import { newRecordId, quotationNumber, type RecordId, type RecordNumber } from "../state/recordNumbers";
import { applyPricingBasis, isAmountRate, LEGACY_REVISION, serviceRateSnapshot, type PricingBasis, type ServiceRateSnapshot } from "../catalogs/serviceRates";
import type { Service } from "../catalogs/services";
import { oddNumberRefusal } from "../values/storedNumbers";
import { intakeVersionOf, requestedVisitFields, requestedVisitIssue, MAX_VISIT_MINUTES } from "./visits";
import { lineWarranty } from "../catalogs/warranties";

export const QUOTE_VERSION = 1;
export const REQUEST_PRIORITIES = ["Low", "Normal", "High", "Urgent"] as const;
export const PRODUCT_PROVIDERS = ["customer", "company"] as const;
export const MAX_REQUEST_TEXT = 10_000;

export interface AssignedEmployee {
  id: RecordId;
  name: string;
  number: string;
}

export interface QuotationSeller {
  name: string;
  address: string;
  phone: string;
  email: string;
}

export interface Quotation {
  number: string;
  revision: number;
  createdAt: string;
  updatedAt: string;
  assignedEmployee: AssignedEmployee | null;
  seller: QuotationSeller;
}

export interface ServiceRequest extends JsonRecord {
  id: RecordId;
  number: RecordNumber;
  createdAt: string;
  updatedAt: string;
  quoteVersion: number;
  quotation: Quotation;
  intakeVersion?: 2 | 3;
  requestedDate: string;
  requestedTime: string;
  attachments: Attachment[];
  employeeId: string;
  clientId: RecordId;
  siteId: RecordId;
  assetId: string;
  customerSnapshot: CustomerSnapshot;
  serviceId: RecordId;
  serviceSnapshot: ServiceRateSnapshot;
  pricingBasis: PricingBasis;
  durationHundredths: MinuteHundredths;
  serviceChargeCents: MoneyCents;
  duration: number;
  productProvider: "customer" | "company";
  productLines: ProductLine[];
  equipmentIds: string[];
  equipmentSnapshot: EquipmentSnapshot[];
  equipmentChargeCents: MoneyCents;
  productsSubtotalCents: MoneyCents;
  grandTotalCents: MoneyCents;
  currency: string;
  customerEquipmentNotes: string;
  issue: string;
  notes: string;
  priority: string;
  preferred: string;
  contact: string;
  orderId?: string;
  zoneId?: string;
  zoneName?: string;
}

/** The state a request is built on; the builder may add a client and a site to it. */
export interface RequestState {
  settings: JsonRecord;
  services: readonly JsonRecord[];
  products: readonly JsonRecord[];
  employees: readonly Employee[];
  clients: JsonRecord[];
  sites: JsonRecord[];
  assets: readonly JsonRecord[];
  equipment: readonly Equipment[];
  orders?: readonly JsonRecord[];
  attendance?: readonly JsonRecord[];
}

/** A quoted duration must be one a work order can be scheduled with. */
export function checkQuotedDuration(durationHundredths: MinuteHundredths): void {
  if (durationHundredths <= 0 || durationHundredths > MAX_VISIT_MINUTES * 100) {
    fail("Service Duration Must Be Between 0.01 And 1440 Minutes.", ["duration"]);
  }
}

function rateVersionOf(service: Service, form: JsonRecord, stored: JsonRecord | null | undefined): ServiceRateSnapshot {
  const storedSnapshot = isRecord(stored?.serviceSnapshot) ? (stored.serviceSnapshot as ServiceRateSnapshot) : null;
  // A saved rate whose figures another tool made other than amounts is taken again from the service's versions.
  const keepsRate = stored?.quoteVersion === QUOTE_VERSION && stored.serviceId === service.id && storedSnapshot !== null &&
    form.serviceVersion === storedSnapshot.version && isAmountRate(storedSnapshot);
  if (keepsRate) return storedSnapshot;
  if (service.active === false) fail("Choose an active service.");
  const wanted = textOf(form.serviceVersion) || textOf(service.revision) || LEGACY_REVISION;
  const versions = Array.isArray(service.versions) && service.versions.length > 0 ? service.versions : [serviceRateSnapshot(service)];
  const version = versions.find((candidate) => isRecord(candidate) && candidate.version === wanted);
  if (!version) fail("The selected service rate is no longer available. Please select the service again.");
  return version;
}

function quotedLines(state: RequestState, form: JsonRecord, stored: JsonRecord | null | undefined): { lines: ProductLine[]; subtotal: MoneyCents } {
  if (!(PRODUCT_PROVIDERS as readonly unknown[]).includes(form.productProvider)) fail("Choose who provides the products.", ["productProvider"]);
  if (form.productProvider === "customer") return { lines: [], subtotal: 0 };
  const storedLines: ProductLine[] = Array.isArray(stored?.productLines) ? stored.productLines : [];
  const priced = asFieldCheck("productLines", () => priceProductLines((form.productLines ?? []) as JsonRecord[]));
  const lines = asFieldCheck("productLines", () => priced.products.map((row, index) => {
    const n = index + 1;
    const custom = row.custom === true;
    const storedLine = storedLines.find((line) => line.id === row.id && (line.productId ?? null) === (row.productId ?? null));
    const product = (state.products as Product[]).find((candidate) => candidate.id === row.productId);
    if (!custom && (!product || (product.active === false && !storedLine))) {
      fail(`Product ${n}: select an active product or explicitly add a custom item.`);
    }
    if (typeof row.custom !== "boolean") fail(`Product ${n}: choose a registered product or explicitly add a custom item.`);
    const keepsId = storedLines.some((line) => line.id === row.id);
    const name = custom
      ? plainText(row.name, { label: `Product ${n} name`, max: 180, required: true })
      : storedLine?.name ?? textOf(product?.name);
    return {
      ...(custom ? {} : lineWarranty(product, storedLine, row)),
      id: keepsId ? (row.id as string) : newRecordId(),
      productId: custom ? null : textOf(row.productId),
      custom,
      name,
      sku: custom ? "" : (storedLine?.sku ?? textOf(product?.sku)),
      unitOfMeasure: storedLine?.unitOfMeasure || product?.unitOfMeasure || DEFAULT_UNIT_OF_MEASURE,
      purchaseCostCents: storedAmount(storedLine && "purchaseCostCents" in storedLine ? storedLine.purchaseCostCents : product?.purchaseCostCents),
      quantityMillis: row.quantityMillis,
      unitPriceCents: row.unitPriceCents,
      lineTotalCents: row.lineTotalCents,
    };
  }));
  return { lines, subtotal: priced.productsSubtotalCents };
}

function joinedAddress(customer: CustomerSnapshot): string {
  return [customer.addressLine1, customer.addressLine2, customer.city, customer.postalCode].filter((part) => part !== "").join(", ");
}

function siteMatchesCustomer(site: JsonRecord, customer: CustomerSnapshot): boolean {
  return (["addressLine1", "addressLine2", "city", "postalCode"] as const).every((key) => textOf(site[key]).trim() === customer[key]);
}

// The service site: the chosen one, else the client's site at the customer's address, else a new one.
function siteFor(state: RequestState, form: JsonRecord, clientId: string, customer: CustomerSnapshot): string {
  if (!isBlank(form.siteId)) {
    const site = state.sites.find((candidate) => candidate.id === form.siteId && candidate.clientId === clientId);
    if (!site) fail("Choose a site belonging to this customer.", ["siteId"]);
    if (!isBlank(site.addressLine1) && !siteMatchesCustomer(site, customer)) {
      fail("The service address differs from the selected site. Choose a new site from the entered address.", ["siteId"]);
    }
    return site.id as string;
  }
  const address = joinedAddress(customer);
  const existing = state.sites.find((site) => site.clientId === clientId && site.address === address);
  if (existing) return existing.id as string;
  const site = {
    id: newRecordId(),
    clientId,
    name: customer.city || customer.addressLine1,
    address,
    city: customer.city,
    addressLine1: customer.addressLine1,
    addressLine2: customer.addressLine2,
    postalCode: customer.postalCode,
  };
  state.sites = [...state.sites, site];
  return site.id;
}

function saveClient(state: RequestState, form: JsonRecord, customer: CustomerSnapshot): string {
  if (isBlank(form.clientId)) {
    const id = newRecordId();
    state.clients = [...state.clients, { ...customer, id, phone: customer.mobile }];
    return id;
  }
  const index = state.clients.findIndex((client) => client.id === form.clientId);
  if (index < 0) fail("Choose a valid customer.", ["clientId"]);
  const client = state.clients[index];
  if (form.updateCustomer === true) state.clients = replacedAt(state.clients, index, { ...client, ...customer, phone: customer.mobile });
  return client.id as string;
}

function equipmentChargeOf(form: JsonRecord, stored: JsonRecord | null | undefined): MoneyCents {
  return asFieldCheck("equipmentCharge", () => {
    if (form.equipmentCharge !== undefined) return isBlank(form.equipmentCharge) ? 0 : parseFixed(form.equipmentCharge, 2, "Equipment Charge");
    return carriedAmount(stored?.equipmentChargeCents, oddNumberRefusal("Equipment Charge", textOf(stored?.number), "amount", "The Request"));
  });
}

function sellerOf(settings: JsonRecord): QuotationSeller {
  return { name: textOf(settings.name), address: textOf(settings.address), phone: textOf(settings.phone), email: textOf(settings.email) };
}

// A text of the form's field `field`, of at most MAX_REQUEST_TEXT.
function requestText(form: JsonRecord, field: string, label: string, required = false): string {
  return asFieldCheck(field, () => plainText(form[field], { label, max: MAX_REQUEST_TEXT, required }));
}

/** The request to store from the editor's form; it may add a client and a site to the state. */
export function buildServiceRequest(
  state: RequestState,
  form: JsonRecord,
  stored: JsonRecord | null | undefined,
  nextNumber: RecordNumber,
): ServiceRequest {
  if (!isBlank(stored?.orderId)) fail("This request has a work order. Its agreed quotation is read-only.", ["orderId"]);
  const service = (state.services as Service[]).find((candidate) => candidate.id === form.serviceId);
  if (!service) fail("Choose a registered service.", ["serviceId"]);
  const rate = asFieldCheck("serviceId", () => rateVersionOf(service, form, stored));
  const pricingBasis = (form.pricingBasis ?? "duration") as PricingBasis;
  const priced = applyPricingBasis(rate, { duration: form.duration, serviceCharge: form.serviceCharge }, pricingBasis);
  checkQuotedDuration(priced.durationHundredths);
  const durationMinutes = Number(formatFixed(priced.durationHundredths, 2));
  const intakeVersion = intakeVersionOf(form, stored);
  const visit = requestedVisitFields(form, stored);
  const employeeId = textOf(form.employeeId ?? stored?.employeeId);
  const employeeMessage = assignedEmployeeIssue(state, employeeId, intakeVersion !== undefined);
  if (employeeMessage) fail(employeeMessage, ["employeeId"]);
  const employee = state.employees.find((candidate) => candidate.id === employeeId);
  const customer = intakeVersion !== undefined
    ? asFieldCheck("clientId", () => typedCustomerSnapshot(savedClientSnapshot(state, form.clientId), true, false))
    : asFieldCheck("customer", () => typedCustomerSnapshot(form.customer, true, true));
  if (intakeVersion === 3) {
    if (!(REQUEST_PRIORITIES as readonly unknown[]).includes(form.priority)) fail("Choose A Valid Priority.", ["priority"]);
    if (!employeeHasSkillFor(employee, rate)) fail("Assign An Employee In The Selected Service Category.", ["employeeId"]);
    const slot = { requestedDate: visit.requestedDate, requestedTime: visit.requestedTime, duration: durationMinutes, employeeId };
    const visitMessage = requestedVisitIssue(state, slot, { required: true, ignoreOrderId: stored?.orderId });
    if (visitMessage) fail(visitMessage, ["requestedDate", "requestedTime", "employeeId"]);
  }
  const issue = requestText(form, "issue", "Problem or requested work", true);
  const notes = requestText(form, "notes", "Additional notes");
  const customerEquipmentNotes = requestText(form, "customerEquipmentNotes", "Customer equipment notes");
  const preferred = requestText(form, "preferred", "Preferred visit window");
  const { lines, subtotal } = quotedLines(state, form, stored);
  const clientId = saveClient(state, form, customer);
  const siteId = siteFor(state, form, clientId, customer);
  const assetId = textOf(form.assetId);
  if (assetId !== "" && !state.assets.some((asset) => asset.id === assetId && asset.siteId === siteId)) {
    fail("Choose equipment belonging to the selected site.", ["assetId"]);
  }
  const equipment = asFieldCheck("equipmentIds", () => attachEquipment(state, { equipmentIds: form.equipmentIds ?? stored?.equipmentIds, equipmentSnapshot: [] as unknown }, stored));
  const equipmentIds = equipment.equipmentIds as string[];
  const equipmentChargeCents = equipmentChargeOf(form, stored);
  if (equipmentChargeCents > 0 && equipmentIds.length === 0) fail("Select Equipment Before Adding An Equipment Charge.", ["equipmentIds"]);
  if (equipmentIds.some((id) => state.equipment.find((item) => item.id === id)?.status !== "Active")) {
    fail("Choose Active Equipment.", ["equipmentIds"]);
  }
  const now = timestampOf();
  const number = textOf(stored?.number) || nextNumber;
  const storedQuotation = isRecord(stored?.quotation) ? stored.quotation : null;
  const request: ServiceRequest = {
    id: textOf(stored?.id) || newRecordId(),
    number,
    createdAt: textOf(stored?.createdAt) || now,
    updatedAt: now,
    quoteVersion: QUOTE_VERSION,
    quotation: {
      number: textOf(storedQuotation?.number) || quotationNumber(number),
      revision: (storedRevision(storedQuotation?.revision) ?? 0) + 1,
      createdAt: textOf(storedQuotation?.createdAt) || now,
      updatedAt: now,
      assignedEmployee: employee ? { id: employee.id, name: textOf(employee.name), number: textOf(employee.number) } : null,
      seller: sellerOf(state.settings),
    },
    requestedDate: visit.requestedDate,
    requestedTime: visit.requestedTime,
    attachments: visit.attachments,
    employeeId,
    clientId,
    siteId,
    assetId,
    customerSnapshot: customer,
    serviceId: service.id,
    serviceSnapshot: structuredClone(rate),
    pricingBasis,
    durationHundredths: priced.durationHundredths,
    serviceChargeCents: priced.serviceChargeCents,
    duration: durationMinutes,
    productProvider: form.productProvider as "customer" | "company",
    productLines: lines,
    equipmentIds,
    equipmentSnapshot: equipment.equipmentSnapshot as EquipmentSnapshot[],
    equipmentChargeCents,
    productsSubtotalCents: subtotal,
    grandTotalCents: grandTotal(priced.serviceChargeCents, subtotal, equipmentChargeCents),
    currency: textOf(stored?.currency) || textOf(state.settings.currency),
    customerEquipmentNotes,
    issue,
    notes,
    priority: (REQUEST_PRIORITIES as readonly unknown[]).includes(form.priority) ? (form.priority as string) : "Normal",
    preferred,
    contact: customer.mobile,
  };
  if (intakeVersion !== undefined) request.intakeVersion = intakeVersion;
  return request;
}
