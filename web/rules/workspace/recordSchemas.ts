// What a record of each family holds: every member the rules, the screens and
// the reports read, the kind of value the program writes there, the caption a
// refusal gives it, the list a link points to, and whether the record's editor
// changes it or the record carries it as stored (a number, the history, what
// a quotation agreed, the stock the record holds). Another tool may leave any
// member holding anything; what reads a member through `memberValue` sees a
// value of its kind or nothing.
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

/** A work order: one visit, from its conversion to its invoice. */
export const WORK_ORDER_SCHEMA: RecordSchema = {
  list: "orders",
  label: (order) => textOf(order.number),
  where: "The Work Order",
  members: {
    id: carried("id", "Id"),
    number: carried("text", "Number"),
    requestId: carried("link", "Request", "requests"),
    occurrence: carried("text", "Maintenance Occurrence"),
    clientId: carried("link", "Client", "clients"),
    siteId: carried("link", "Site", "sites"),
    assetId: carried("link", "Asset", "assets"),
    status: member("text", "Status"),
    visitStatus: member("text", "Visit Status"),
    date: member("date", "Visit Date"),
    time: member("time", "Visit Time"),
    duration: member("number", "Visit Duration"),
    employeeId: linkTo("employees", "Employee"),
    serviceId: carried("link", "Service", "services"),
    workServiceId: linkTo("services", "Work Service"),
    serviceName: carried("text", "Service Name"),
    catalogServiceSnapshot: member("object", "Service Details"),
    actionInstructions: member("text", "Action Instructions"),
    checklist: member("list", "Checklist"),
    price: carried("number", "Price"),
    labor: member("number", "Labor Hours"),
    issue: member("text", "Issue"),
    findings: member("text", "Findings"),
    followup: member("text", "Follow-Up"),
    notes: member("text", "Notes"),
    parts: member("list", "Parts"),
    photos: member("list", "Photos"),
    signature: carried("text", "Signature"),
    equipmentIds: linkTo("equipment", "Equipment", "links"),
    equipmentSnapshot: member("list", "Equipment Details"),
    equipmentChargeCents: member("number", "Equipment Charge"),
    quotedEquipmentChargeCents: carried("number", "Quoted Equipment Charge"),
    materialLines: member("list", "Products"),
    stockAllocations: carried("list", "Stock Held"),
    attachments: member("list", "Documents"),
    audit: carried("list", "History"),
    invoice: carried("object", "Invoice"),
    report: carried("text", "Service Report"),
    reportAt: carried("text", "Service Report Date"),
    quoteVersion: carried("number", "Quotation Version"),
    quotation: carried("object", "Quotation"),
    customerSnapshot: carried("object", "Customer"),
    serviceSnapshot: carried("object", "Quoted Service"),
    pricingBasis: carried("text", "Pricing Basis"),
    durationHundredths: carried("number", "Quoted Duration"),
    serviceChargeCents: carried("number", "Service Charge"),
    productProvider: carried("text", "Product Provider"),
    productLines: carried("list", "Quoted Products"),
    productsSubtotalCents: carried("number", "Products Subtotal"),
    grandTotalCents: carried("number", "Grand Total"),
    currency: carried("text", "Currency"),
    priority: member("text", "Priority"),
    requestedDate: carried("date", "Requested Date"),
    requestedTime: carried("time", "Requested Time"),
    zoneId: carried("text", "Zone"),
    zoneName: carried("text", "Zone Name"),
  },
};

/** The record families whose members are described, by list. */
export const RECORD_SCHEMAS: readonly RecordSchema[] = [WORK_ORDER_SCHEMA];

const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;
const TIME_FORM = /^([01]\d|2[0-3]):[0-5]\d$/;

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
      return typeof value === "string" && DATE_FORM.test(value);
    case "time":
      return typeof value === "string" && TIME_FORM.test(value);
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
