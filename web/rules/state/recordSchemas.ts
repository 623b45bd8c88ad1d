// What a record of each family holds: every member the rules, the screens and
// the reports read, the kind of value the program writes there, the caption a
// refusal gives it, the list a link points to, and whether the record's editor
// changes it or the record carries it as stored (a number, the history, what
// a quotation agreed, the stock the record holds). Another tool may leave any
// member holding anything; what reads a member through `memberValue` sees a
// value of its kind or nothing.
import { isIsoDate, isTimeOfDay } from "../values/dates";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import type { CollectionName } from "./workspaceState";

/** The kind of value the program writes in a member. */
export type MemberKind = "id" | "text" | "number" | "boolean" | "date" | "time" | "list" | "object" | "link" | "links";

/** One member of a record family. */
export interface MemberSchema {
  kind: MemberKind;
  /** How a refusal and a screen name it. */
  caption: string;
  /** For a link or links: the list of the records it names. */
  target?: CollectionName;
  /** True when no editor of the record changes it: the record carries it as stored. */
  carried?: boolean;
  /**
   * True when the screens give an older record that lacks it one (a client's
   * number, a zone's name, a layout marker), which the next save of its
   * catalog stores.
   */
  given?: boolean;
}

/** A record family: how a refusal names one record, where the owner corrects it, and its members. */
export interface RecordSchema {
  list: CollectionName;
  label: (record: JsonRecord) => string;
  where: string;
  members: Readonly<Record<string, MemberSchema>>;
}

const member = (kind: MemberKind, caption: string, more: Partial<MemberSchema> = {}): MemberSchema => ({ kind, caption, ...more });
const carried = (kind: MemberKind, caption: string, target?: CollectionName): MemberSchema => ({ kind, caption, carried: true, ...(target ? { target } : {}) });
const linkTo = (target: CollectionName, caption: string, kind: "link" | "links" = "link"): MemberSchema => ({ kind, caption, target });

// When a record was made and last saved: stamped at each save.
const STAMPS = {
  createdAt: carried("text", "Created"),
  updatedAt: carried("text", "Updated"),
};

// A person's or a place's zone, worked out from its city.
const ZONE = {
  zoneId: carried("text", "Zone"),
  zoneName: carried("text", "Zone Name"),
};

// What a service request holds, and a work order made from it keeps.
const REQUEST_MEMBERS = {
  id: carried("id", "Id"),
  number: carried("text", "Number"),
  ...STAMPS,
  clientId: member("link", "Client", { target: "clients" }),
  siteId: member("link", "Site", { target: "sites" }),
  assetId: member("link", "Asset", { target: "assets" }),
  employeeId: linkTo("employees", "Employee"),
  serviceId: linkTo("services", "Service"),
  issue: member("text", "Issue"),
  notes: member("text", "Notes"),
  priority: member("text", "Priority"),
  preferred: member("text", "Preferred Contact"),
  contact: member("text", "Contact"),
  requestedDate: member("date", "Requested Date"),
  requestedTime: member("time", "Requested Time"),
  attachments: member("list", "Documents"),
  quoteVersion: carried("number", "Quotation Version"),
  quotation: carried("object", "Quotation"),
  customerSnapshot: member("object", "Customer"),
  serviceSnapshot: member("object", "Quoted Service"),
  pricingBasis: member("text", "Pricing Basis"),
  durationHundredths: member("number", "Quoted Duration"),
  serviceChargeCents: member("number", "Service Charge"),
  duration: member("number", "Duration"),
  productProvider: member("text", "Product Provider"),
  productLines: member("list", "Quoted Products"),
  equipmentIds: linkTo("equipment", "Equipment", "links"),
  equipmentSnapshot: member("list", "Equipment Details"),
  equipmentChargeCents: member("number", "Equipment Charge"),
  productsSubtotalCents: member("number", "Products Subtotal"),
  grandTotalCents: member("number", "Grand Total"),
  currency: member("text", "Currency"),
  customerEquipmentNotes: member("text", "Customer Equipment Notes"),
  ...ZONE,
};

// What a work order carries of the quotation its request agreed: no editor of the order changes it.
const AGREED_FROM_REQUEST = [
  "clientId", "siteId", "assetId", "serviceId", "customerSnapshot", "serviceSnapshot", "pricingBasis", "durationHundredths", "serviceChargeCents",
  "productProvider", "productLines", "productsSubtotalCents", "grandTotalCents", "currency", "customerEquipmentNotes", "requestedDate", "requestedTime",
] as const;
const AGREED = Object.fromEntries(AGREED_FROM_REQUEST.map((name) => [name, { ...REQUEST_MEMBERS[name], carried: true }]));

/** The members of a work order the agreed quotation is read from: every one carried as stored. */
export const AGREED_QUOTATION_MEMBERS: readonly string[] = [
  ...AGREED_FROM_REQUEST, "number", "requestId", "quoteVersion", "quotation", "intakeVersion", "quotedEquipmentChargeCents",
];

/** A service request: what the client asked for and the quotation agreed. */
export const REQUEST_SCHEMA: RecordSchema = {
  list: "requests",
  label: (request) => textOf(request.number),
  where: "The Request",
  members: { ...REQUEST_MEMBERS, orderId: carried("link", "Work Order", "orders"), intakeVersion: carried("number", "Intake Version") },
};

/** A work order: one visit, from its conversion to its invoice. */
export const WORK_ORDER_SCHEMA: RecordSchema = {
  list: "orders",
  label: (order) => textOf(order.number),
  where: "The Work Order",
  members: {
    ...REQUEST_MEMBERS,
    ...AGREED,
    requestId: carried("link", "Request", "requests"),
    intakeVersion: carried("number", "Intake Version"),
    occurrence: carried("text", "Maintenance Occurrence"),
    status: member("text", "Status"),
    visitStatus: member("text", "Visit Status"),
    date: member("date", "Visit Date"),
    time: member("time", "Visit Time"),
    duration: member("number", "Visit Duration"),
    workServiceId: linkTo("services", "Work Service"),
    serviceName: carried("text", "Service Name"),
    catalogServiceSnapshot: member("object", "Service Details"),
    actionInstructions: member("text", "Action Instructions"),
    checklist: member("list", "Checklist"),
    price: carried("number", "Price"),
    labor: member("number", "Labor Hours"),
    findings: member("text", "Findings"),
    followup: member("text", "Follow-Up"),
    parts: member("list", "Parts"),
    photos: member("list", "Photos"),
    signature: carried("text", "Signature"),
    quotedEquipmentChargeCents: carried("number", "Quoted Equipment Charge"),
    materialLines: member("list", "Products"),
    stockAllocations: carried("list", "Stock Held"),
    audit: carried("list", "History"),
    invoice: carried("object", "Invoice"),
    report: carried("text", "Service Report"),
    reportAt: carried("text", "Service Report Date"),
  },
};

/** A maintenance plan: a visit that comes back every so many days. */
export const MAINTENANCE_SCHEMA: RecordSchema = {
  list: "maintenance",
  label: (plan) => textOf(plan.name),
  where: "The Maintenance Plan",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    name: member("text", "Name"),
    clientId: linkTo("clients", "Client"),
    siteId: linkTo("sites", "Site"),
    assetId: linkTo("assets", "Asset"),
    serviceId: linkTo("services", "Service"),
    employeeId: linkTo("employees", "Employee"),
    equipmentIds: linkTo("equipment", "Equipment", "links"),
    interval: member("number", "Interval"),
    nextDue: member("date", "Next Due"),
    active: member("boolean", "Active"),
    notes: member("text", "Notes"),
    updatedAt: carried("text", "Updated"),
  },
};

// The number and name of a catalog or people record, "PRD-0001 Refrigerant".
const numberAndName = (record: JsonRecord) => `${textOf(record.number)} ${textOf(record.name)}`.trim();

/** A service of the catalog, with the rates it has had. */
export const SERVICE_SCHEMA: RecordSchema = {
  list: "services",
  label: numberAndName,
  where: "The Service",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    name: member("text", "Name"),
    active: member("boolean", "Active"),
    pricingType: member("text", "Pricing Type"),
    standardFeeCents: member("number", "Standard Fee"),
    estimatedDuration: member("number", "Estimated Duration"),
    defaultInstructions: member("text", "Default Instructions"),
    description: member("text", "Description"),
    duration: member("number", "Duration"),
    price: member("number", "Price"),
    catalogVersion: { ...carried("number", "Catalog Version"), given: true },
    revision: carried("text", "Revision"),
    versions: carried("list", "Rate History"),
    updatedAt: carried("text", "Updated"),
  },
};

/** A product of the catalog and the stock kept of it. */
export const PRODUCT_SCHEMA: RecordSchema = {
  list: "products",
  label: numberAndName,
  where: "The Product",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    name: member("text", "Name"),
    sku: member("text", "Product Code"),
    description: member("text", "Description"),
    unitOfMeasure: member("text", "Unit"),
    unitPriceCents: member("number", "Unit Price"),
    purchaseCostCents: member("number", "Purchase Cost"),
    availableStockMillis: member("number", "Available Stock"),
    lowStockAlertMillis: member("number", "Low Stock Alert"),
    stockRevision: carried("number", "Stock Revision"),
    warrantyEnabled: member("boolean", "Warranty"),
    warrantyMonths: member("number", "Warranty Months"),
    warrantyProvider: member("text", "Warranty Provider"),
    warrantyTerms: member("text", "Warranty Terms"),
    active: member("boolean", "Active"),
    image: member("text", "Image"),
    stockSchema: { ...carried("number", "Layout"), given: true },
    updatedAt: carried("text", "Updated"),
  },
};

/** A piece of equipment of the registry. */
export const EQUIPMENT_SCHEMA: RecordSchema = {
  list: "equipment",
  label: numberAndName,
  where: "The Equipment",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    name: member("text", "Name"),
    type: member("text", "Type"),
    manufacturer: member("text", "Manufacturer"),
    model: member("text", "Model"),
    serial: member("text", "Serial"),
    notes: member("text", "Notes"),
    status: member("text", "Status"),
    photo: member("text", "Photo"),
    installationDate: member("date", "Installation Date"),
    warrantyExpiry: member("date", "Warranty Expiry"),
    registryVersion: carried("number", "Layout"),
    ...STAMPS,
  },
};

/** A service zone: the cities the business serves together. */
export const SERVICE_ZONE_SCHEMA: RecordSchema = {
  list: "serviceZones",
  label: numberAndName,
  where: "The Zone",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    name: member("text", "Name", { given: true }),
    cities: member("list", "Cities"),
    notes: member("text", "Notes"),
    active: member("boolean", "Active"),
    registryVersion: carried("number", "Layout"),
    ...STAMPS,
  },
};

// What a client and an employee both hold.
const PERSON_MEMBERS = {
  id: carried("id", "Id"),
  number: carried("text", "Number"),
  profileVersion: carried("number", "Layout"),
  name: member("text", "Name"),
  nic: member("text", "NIC"),
  gender: member("text", "Gender"),
  phone: member("text", "Phone"),
  secondaryPhone: member("text", "Secondary Phone"),
  email: member("text", "Email"),
  addressLine1: member("text", "Address Line 1"),
  addressLine2: member("text", "Address Line 2"),
  city: member("text", "City"),
  profilePhoto: member("text", "Photo"),
  ...ZONE,
  updatedAt: carried("text", "Updated"),
};

/** A client of the business. */
export const CLIENT_SCHEMA: RecordSchema = {
  list: "clients",
  label: numberAndName,
  where: "The Client",
  members: {
    ...PERSON_MEMBERS,
    clientType: member("text", "Client Type"),
    companyName: member("text", "Company Name"),
    mobile: member("text", "Mobile"),
    sameAsMain: member("boolean", "Same As Main Address"),
    serviceAddress: member("object", "Service Address"),
    contacts: member("list", "Contacts"),
    number: { ...PERSON_MEMBERS.number, given: true },
    passId: carried("text", "Client Pass"),
  },
};

/** An employee of the business. */
export const EMPLOYEE_SCHEMA: RecordSchema = {
  list: "employees",
  label: numberAndName,
  where: "The Employee",
  members: {
    ...PERSON_MEMBERS,
    postalCode: member("text", "Postal Code"),
    homeAddress: member("text", "Home Address"),
    roles: member("list", "Roles"),
    role: member("text", "Role"),
    active: member("boolean", "Active"),
    skills: member("list", "Skills"),
    certification: member("text", "Certification"),
    certificationExpiry: member("date", "Certification Expiry"),
    hourlyLaborCostCents: member("number", "Hourly Labor Cost"),
    emergencyName: member("text", "Emergency Contact"),
    emergencyPhone: member("text", "Emergency Phone"),
    emergencyRelationship: member("text", "Emergency Relationship"),
  },
};

/** A site of a client, where the work is done. */
export const SITE_SCHEMA: RecordSchema = {
  list: "sites",
  label: (site) => textOf(site.name),
  where: "The Client",
  members: {
    id: carried("id", "Id"),
    clientId: linkTo("clients", "Client"),
    name: member("text", "Name"),
    address: member("text", "Address"),
    addressLine1: member("text", "Address Line 1"),
    addressLine2: member("text", "Address Line 2"),
    city: member("text", "City"),
    postalCode: member("text", "Postal Code"),
    ...ZONE,
  },
};

/** An asset of a client's site. */
export const ASSET_SCHEMA: RecordSchema = {
  list: "assets",
  label: (asset) => textOf(asset.name),
  where: "The Client",
  members: {
    id: carried("id", "Id"),
    siteId: linkTo("sites", "Site"),
    name: member("text", "Name"),
  },
};

/** The record families whose members are described. */
export const RECORD_SCHEMAS: readonly RecordSchema[] = [
  REQUEST_SCHEMA, WORK_ORDER_SCHEMA, MAINTENANCE_SCHEMA, SERVICE_SCHEMA, PRODUCT_SCHEMA, EQUIPMENT_SCHEMA, SERVICE_ZONE_SCHEMA,
  CLIENT_SCHEMA, EMPLOYEE_SCHEMA, SITE_SCHEMA, ASSET_SCHEMA,
];

/** Whether a stored value is of the kind the program writes in a member of that kind. */
export function isOfKind(kind: MemberKind, value: unknown): boolean {
  switch (kind) {
    case "id":
    case "text":
    case "link":
      return typeof value === "string";
    case "number":
      return typeof value === "number" && Number.isFinite(value);
    case "boolean":
      return typeof value === "boolean";
    case "date":
      return isIsoDate(value);
    case "time":
      return isTimeOfDay(value);
    case "list":
      return Array.isArray(value);
    case "links":
      return Array.isArray(value) && value.every((id) => typeof id === "string");
    case "object":
      return isRecord(value);
  }
}

/** A member of a record as its readers take it: the stored value when it is of the member's kind, else undefined. */
export function memberValue(schema: RecordSchema, record: unknown, name: string): unknown {
  const value = isRecord(record) ? record[name] : undefined;
  const kind = schema.members[name]?.kind;
  return kind !== undefined && isOfKind(kind, value) ? value : undefined;
}

/** The refusal of a record's save that still holds, in `name`, a value not of its kind: the member's caption, the record and where to correct it. */
export function oddMemberRefusal(schema: RecordSchema, record: JsonRecord, name: string): string {
  const caption = schema.members[name]?.caption ?? name;
  return `${caption} Of ${schema.label(record)} Is Not Valid. Open ${schema.where} And Save It To Correct It.`;
}

/** A member as a page draws it: its text when it is of its kind (a number written out), else the empty text. */
export function shownMember(schema: RecordSchema, record: unknown, name: string): string {
  const value = memberValue(schema, record, name);
  return typeof value === "string" ? value : typeof value === "number" ? String(value) : "";
}

/** A list member as a page reads it: its entries that are texts, none when it is no list. */
export function shownTexts(schema: RecordSchema, record: unknown, name: string): string[] {
  const value = memberValue(schema, record, name);
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : [];
}
