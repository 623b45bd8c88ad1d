// The request editor's form of a request (a new-request template or a saved
// request): what the editor opens with, and what it sends when nothing was
// changed, so that a save can tell the fields the owner edited.
import { compactAmount, isAmountSet, isOddAmount, storedFixedText } from "../values/amounts";
import { savedClientSnapshot, type CustomerSnapshot } from "./customers";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { serviceRateSnapshot, type ServiceRateSnapshot } from "../catalogs/serviceRates";

export type RequestForm = JsonRecord & {
  intakeVersion: 2 | 3;
  clientId: string;
  customer: CustomerSnapshot;
  siteId: string;
  assetId: string;
  serviceId: string;
  serviceVersion: string;
  serviceSnapshot: ServiceRateSnapshot | null;
  serviceQuery: string;
  pricingBasis: string;
  duration: string;
  serviceCharge: string;
  equipmentNeeded: boolean;
  equipmentIds: string[];
  productProvider: string;
  productLines: JsonRecord[];
};

export interface RequestState {
  settings?: JsonRecord;
  clients?: readonly JsonRecord[];
  sites?: readonly JsonRecord[];
  services?: readonly JsonRecord[];
}

const CUSTOMER_KEYS = ["name", "nic", "mobile", "secondaryPhone", "email", "city", "addressLine1", "addressLine2", "postalCode"] as const;
const ADDRESS_KEYS = ["addressLine2", "city", "postalCode"] as const;

export function emptyCustomerForm(): CustomerSnapshot {
  return { name: "", nic: "", mobile: "", secondaryPhone: "", email: "", city: "", addressLine1: "", addressLine2: "", postalCode: "" };
}

/** The customer fields of a client at a site: the client's own, else the site's address. */
export function customerForm(client: JsonRecord | null | undefined, site: JsonRecord | null | undefined): CustomerSnapshot {
  const from = client ?? {};
  const at = site ?? {};
  const customer = emptyCustomerForm();
  for (const key of CUSTOMER_KEYS) customer[key] = textOf(from[key]);
  customer.mobile = textOf(from.mobile) || textOf(from.phone);
  customer.addressLine1 = textOf(from.addressLine1) || textOf(at.addressLine1) || textOf(at.address);
  for (const key of ADDRESS_KEYS) customer[key] = textOf(from[key]) || textOf(at[key]);
  return customer;
}

/** The client's site at the customer's address (a missing postal code counts as empty), else the empty text. */
export function matchingSiteId(state: RequestState, clientId: string, customer: CustomerSnapshot): string {
  if (!clientId) return "";
  const site = (state.sites ?? []).find(
    (candidate) =>
      candidate.clientId === clientId &&
      textOf(candidate.addressLine1) === customer.addressLine1 &&
      textOf(candidate.city) === customer.city &&
      textOf(candidate.postalCode) === customer.postalCode,
  );
  return site ? textOf(site.id) : "";
}

/** The frozen rate of a catalog service, or null when its rate cannot be read. */
export function catalogServiceSnapshot(service: JsonRecord | undefined): ServiceRateSnapshot | null {
  if (!service) return null;
  try {
    return serviceRateSnapshot(service);
  } catch {
    return null;
  }
}

function customerOf(state: RequestState, request: JsonRecord): CustomerSnapshot {
  const site = (state.sites ?? []).find((candidate) => candidate.id === request.siteId);
  const clientId = textOf(request.clientId);
  if (clientId) {
    try {
      return savedClientSnapshot(state, clientId);
    } catch {
      return customerForm((state.clients ?? []).find((client) => client.id === clientId), site);
    }
  }
  return isRecord(request.customerSnapshot) ? { ...emptyCustomerForm(), ...(request.customerSnapshot as Partial<CustomerSnapshot>) } : customerForm(null, site);
}

function serviceFieldsOf(state: RequestState, request: JsonRecord) {
  const stored = isRecord(request.serviceSnapshot) ? (request.serviceSnapshot as ServiceRateSnapshot) : null;
  const snapshot = stored ?? catalogServiceSnapshot((state.services ?? []).find((service) => service.id === request.serviceId));
  if (!snapshot) return { serviceId: "", serviceVersion: "", serviceSnapshot: null, serviceQuery: "" };
  return { serviceId: textOf(request.serviceId) || textOf(snapshot.id), serviceVersion: textOf(snapshot.version), serviceSnapshot: snapshot, serviceQuery: textOf(snapshot.name) };
}

function productRowsOf(request: JsonRecord): JsonRecord[] {
  const lines = Array.isArray(request.productLines) ? request.productLines.filter(isRecord) : [];
  return lines.map((line) => ({
    ...line,
    query: textOf(line.name),
    quantity: storedFixedText(line.quantityMillis, 3),
    unitPrice: storedFixedText(line.unitPriceCents, 2),
  }));
}

// Another tool may have stored anything as the charge: one that is not an
// amount shows empty, and the form is priced by its charge so that a save
// asks for one.
function pricingBasisOf(request: JsonRecord): string {
  const charge = request.serviceChargeCents;
  return isOddAmount(charge) ? "charge" : textOf(request.pricingBasis) || "duration";
}

/** The working form of the request handed to the editor; a request without an id is new and takes the strict intake. */
export function requestToForm(state: RequestState, request: JsonRecord): RequestForm {
  const isNew = textOf(request.id) === "";
  const clientId = textOf(request.clientId);
  const customer = customerOf(state, request);
  const siteId = matchingSiteId(state, clientId, customer);
  const service = serviceFieldsOf(state, request);
  const snapshot = service.serviceSnapshot;
  const equipmentIds = Array.isArray(request.equipmentIds) ? request.equipmentIds.map(textOf) : [];
  const form: RequestForm = {
    intakeVersion: isNew ? 3 : request.intakeVersion === 3 ? 3 : 2,
    clientId,
    customer,
    siteId,
    assetId: siteId !== "" && siteId === request.siteId ? textOf(request.assetId) : "",
    updateCustomer: false,
    ...service,
    pricingBasis: pricingBasisOf(request),
    duration: compactAmount(!isAmountSet(request.durationHundredths) ? snapshot?.baseDurationHundredths : request.durationHundredths),
    serviceCharge: storedFixedText(!isAmountSet(request.serviceChargeCents) ? snapshot?.basePriceCents : request.serviceChargeCents),
    currency: textOf(request.currency) || textOf(state.settings?.currency),
    requestedDate: textOf(request.requestedDate),
    requestedTime: textOf(request.requestedTime),
    priority: textOf(request.priority) || "Normal",
    issue: textOf(request.issue),
    notes: textOf(request.notes),
    preferred: textOf(request.preferred),
    customerEquipmentNotes: textOf(request.customerEquipmentNotes),
    attachments: Array.isArray(request.attachments) ? request.attachments : [],
    equipmentNeeded: equipmentIds.length > 0,
    equipmentIds,
    equipmentSnapshot: Array.isArray(request.equipmentSnapshot) ? request.equipmentSnapshot : [],
    equipmentCharge: request.equipmentChargeCents === 0 ? "" : storedFixedText(request.equipmentChargeCents),
    employeeId: textOf(request.employeeId),
    productProvider: textOf(request.productProvider) || "customer",
    productLines: productRowsOf(request),
  };
  if (!isNew) form.id = textOf(request.id);
  return form;
}
