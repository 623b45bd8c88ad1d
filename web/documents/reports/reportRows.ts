// The category reports: every saved record of a category as one flat row with
// its whole detail, computed from the workspace state and never stored.
import { formatFixed, scaledAmount, storedAmount, storedMoneyText, storedQuantityText } from "../../rules/values/amounts";
import { clockTotals, isClockEntry, storedMinutes } from "../../rules/people/attendance";
import type { AttendanceEntry, ClockSession } from "../../rules/state/storedRecords";
import { colomboDate, type Moment } from "../../rules/values/dates";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { numberMaintenancePlans } from "../../rules/schedule/maintenance";
import { materialProfit } from "../../rules/orders/materials";
import { stockStatus } from "../../rules/catalogs/products";
import { makeWarrantyId } from "../../rules/state/recordNumbers";
import { storedNumberText } from "../../rules/values/storedNumbers";
import { clientProductWarranties, warrantyMonthsText } from "../../rules/catalogs/warranties";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { MAINTENANCE_SCHEMA, shownMember, WORK_ORDER_SCHEMA } from "../../rules/state/recordSchemas";

// A work order's member as the reports show it: a value not of its kind (a date that is no day, a time past 23:59) shows empty.
const orderShown = (order: JsonRecord, name: string) => shownMember(WORK_ORDER_SCHEMA, order, name);

export const REPORT_CATEGORIES = [
  "Work Orders",
  "Invoiced Sales",
  "Material Profit",
  "Inventory",
  "Attendance",
  "Maintenance",
  "Warranties",
  "Service Reports",
] as const;

export type ReportCategory = (typeof REPORT_CATEGORIES)[number];

export type ReportField = readonly [label: string, value: string];

export interface ReportRow {
  id: string;
  number: string;
  name: string;
  date?: string;
  status?: string;
  amount?: string;
  quantity?: string;
  sourceOrderId?: string;
  fields: ReportField[];
}

const DEFAULT_CURRENCY = "LKR";
const MINUTES_PER_HOUR = 60;

/**
 * "LKR -1,234.50": a worked-out figure that may be negative (a profit), with a
 * minus for a negative one; empty when missing or past the limit of an amount
 * either way. Stored amounts are never negative and are written with
 * storedMoneyText, so a stored -1 shows empty.
 */
export function signedMoneyText(cents: unknown, currency: string = DEFAULT_CURRENCY): string {
  if (typeof cents !== "number") return "";
  const grouped = storedMoneyText(Math.abs(cents), currency);
  return cents < 0 && grouped ? grouped.replace(`${currency} `, `${currency} -`) : grouped;
}

// The Asia/Colombo date of a stored timestamp, or empty when it is none.
function businessDateOf(value: unknown): string {
  const text = textOf(value);
  const time = Date.parse(text);
  return text && !Number.isNaN(time) ? colomboDate(time) : "";
}

function hoursText(minutes: number | null): string {
  return minutes === null ? "" : formatFixed(scaledAmount(Math.max(0, minutes), 100, MINUTES_PER_HOUR), 2);
}

// Records looked up by id, each collection indexed once per report.
class RecordLookup {
  private readonly indexes = new Map<string, Map<unknown, JsonRecord>>();

  constructor(private readonly state: WorkspaceState) {}

  field(collection: "employees" | "services" | "products" | "clients", id: unknown, field = "name"): string {
    let index = this.indexes.get(collection);
    if (!index) {
      index = new Map();
      for (const record of (this.state[collection] ?? []) as JsonRecord[]) if (isRecord(record) && !index.has(record.id)) index.set(record.id, record);
      this.indexes.set(collection, index);
    }
    return textOf(index.get(id)?.[field]);
  }

  /** A record's customer: its snapshot's name, else its client's, else empty. */
  clientName(record: JsonRecord): string {
    const snapshot = isRecord(record.customerSnapshot) ? textOf(record.customerSnapshot.name) : "";
    return snapshot || this.field("clients", record.clientId);
  }
}

function workOrderRow(lookup: RecordLookup, order: JsonRecord, date: string): ReportRow {
  const client = lookup.clientName(order);
  return {
    id: textOf(order.id),
    number: textOf(order.number),
    name: client,
    date,
    status: textOf(order.status),
    sourceOrderId: textOf(order.id),
    fields: [
      ["Work Order ID", textOf(order.number)],
      ["Client", client],
      ["Service", textOf(order.serviceName)],
      ["Visit Date", orderShown(order, "date")],
      ["Start Time", orderShown(order, "time")],
      ["Employee", lookup.field("employees", order.employeeId)],
      ["Status", textOf(order.status)],
      ["Reported Issue", textOf(order.issue)],
      ["Work Completed", textOf(order.findings)],
      ["Notes", textOf(order.notes)],
      ["Report Prepared", textOf(order.reportAt)],
    ],
  };
}

function invoiceRow(lookup: RecordLookup, order: JsonRecord): ReportRow {
  const invoice = order.invoice as JsonRecord;
  const currency = textOf(invoice.currency) || DEFAULT_CURRENCY;
  const money = (cents: unknown) => storedMoneyText(cents, currency);
  const client = lookup.clientName(order);
  const date = businessDateOf(invoice.createdAt);
  const hasMaterials = Array.isArray(invoice.materials) && invoice.materials.length > 0;
  return {
    id: textOf(order.id),
    number: textOf(invoice.number),
    name: client,
    date,
    amount: money(invoice.grandTotalCents),
    sourceOrderId: textOf(order.id),
    fields: [
      ["Invoice ID", textOf(invoice.number)],
      ["Work Order ID", textOf(order.number)],
      ["Client", client],
      ["Date", date],
      ["Service Charge", money(invoice.serviceChargeCents)],
      ["Equipment Charge", storedAmount(invoice.equipmentChargeCents) ? money(invoice.equipmentChargeCents) : ""],
      ["Products Total", hasMaterials ? money(invoice.productsSubtotalCents) : ""],
      ["Invoice Total", money(invoice.grandTotalCents)],
    ],
  };
}

function materialProfitRows(state: WorkspaceState): ReportRow[] {
  const settingsCurrency = textOf(state.settings?.currency) || DEFAULT_CURRENCY;
  return materialProfit(state).rows.map((line) => {
    const order: JsonRecord = state.orders.find((candidate) => candidate.id === line.orderId) ?? {};
    const currency = textOf(order.currency) || settingsCurrency;
    const money = (cents: unknown) => storedMoneyText(cents, currency);
    const profit = signedMoneyText(line.profitCents, currency);
    return {
      id: `${line.orderId}:${textOf(line.id)}`,
      number: line.orderNumber,
      name: textOf(line.name),
      date: orderShown(order, "date"),
      amount: profit,
      sourceOrderId: line.orderId,
      fields: [
        ["Work Order ID", line.orderNumber],
        ["Client", line.clientName],
        ["Product", textOf(line.name)],
        ["Visit Date", orderShown(order, "date")],
        ["Quantity", storedQuantityText(line.quantityMillis)],
        ["Unit", textOf(line.unitOfMeasure)],
        ["Selling Price", money(line.unitPriceCents)],
        ["Purchase Cost", money(line.purchaseCostCents)],
        ["Material Profit", profit],
      ],
    };
  });
}

function inventoryRow(product: JsonRecord): ReportRow {
  const status = stockStatus(product);
  const available = storedQuantityText(product.availableStockMillis);
  return {
    id: textOf(product.id),
    number: textOf(product.number),
    name: textOf(product.name),
    status,
    quantity: available,
    fields: [
      ["Product ID", textOf(product.number)],
      ["Product", textOf(product.name)],
      ["Unit", textOf(product.unitOfMeasure)],
      ["Available Stock", available],
      ["Low Stock Alert", storedQuantityText(product.lowStockAlertMillis)],
      ["Stock Status", status],
    ],
  };
}

function attendanceStatus(entry: AttendanceEntry, sessions: readonly ClockSession[]): string {
  const last = sessions[sessions.length - 1];
  if (isClockEntry(entry) && last && (last.end === null || last.end === undefined)) return "Clocked In";
  return entry.status === "Present" ? "Clocked Out" : textOf(entry.status);
}

function attendanceRow(lookup: RecordLookup, entry: AttendanceEntry, now: Moment): ReportRow {
  const sessions = Array.isArray(entry.sessions) ? entry.sessions.filter(isRecord) : [];
  const totals = isClockEntry(entry)
    ? clockTotals({ ...entry, sessions }, now)
    : { totalMinutes: storedMinutes(entry.totalMinutes), overtimeMinutes: storedMinutes(entry.overtimeMinutes) };
  const worked = hoursText(totals.totalMinutes);
  const name = lookup.field("employees", entry.employeeId);
  const number = lookup.field("employees", entry.employeeId, "number");
  return {
    id: textOf(entry.id),
    number,
    name,
    date: textOf(entry.date),
    status: attendanceStatus(entry, sessions),
    quantity: worked && `${worked} h`,
    fields: [
      ["Employee ID", number],
      ["Employee", name],
      ["Date", textOf(entry.date)],
      ["Status", textOf(entry.status)],
      ["Clock In", textOf(sessions[0]?.start) || textOf(entry.checkIn)],
      ["Clock Out", textOf(sessions[sessions.length - 1]?.end) || textOf(entry.checkOut)],
      ["Worked Hours", worked],
      ["Overtime Hours", hoursText(totals.overtimeMinutes)],
    ],
  };
}

function planStatus(plan: JsonRecord, today: string): string {
  if (plan.active === false) return "Inactive";
  const due = shownMember(MAINTENANCE_SCHEMA, plan, "nextDue");
  if (due < today) return "Overdue";
  return due === today ? "Due Today" : "Upcoming";
}

function maintenanceRow(lookup: RecordLookup, plan: JsonRecord, today: string): ReportRow {
  const nextDue = shownMember(MAINTENANCE_SCHEMA, plan, "nextDue");
  return {
    id: textOf(plan.id),
    number: textOf(plan.number),
    name: textOf(plan.name),
    date: nextDue,
    status: planStatus(plan, today),
    fields: [
      ["Plan ID", textOf(plan.number)],
      ["Plan", textOf(plan.name)],
      ["Client", lookup.clientName(plan)],
      ["Service", lookup.field("services", plan.serviceId)],
      ["Next Due", nextDue],
      ["Repeat Every", storedNumberText("interval", plan.interval, " Days")],
      ["Notes", textOf(plan.notes)],
    ],
  };
}

function warrantyRows(state: WorkspaceState, lookup: RecordLookup, today: string): ReportRow[] {
  return clientProductWarranties(state, today).map((warranty) => {
    const { order, line } = warranty;
    const id = makeWarrantyId(order, line);
    const policy: JsonRecord = isRecord(line.warranty) ? line.warranty : {};
    return {
      id: warranty.key,
      number: id,
      name: warranty.productName,
      date: textOf(line.warrantyStartDate),
      status: warranty.status,
      sourceOrderId: textOf(order.id),
      fields: [
        ["Warranty ID", id],
        ["Product ID", lookup.field("products", warranty.productId, "number")],
        ["Product", warranty.productName],
        ["Client", warranty.clientName],
        ["Work Order", textOf(order.number)],
        ["Duration", warrantyMonthsText(policy.months)],
        ["Provider", textOf(policy.provider)],
        ["Supplied On", textOf(line.warrantyStartDate)],
        ["Expiry", textOf(line.warrantyExpiry)],
        ["Terms", textOf(policy.terms)],
      ],
    };
  });
}

/** The rows of one category, in the state's stored order; "today" is the Asia/Colombo date of `now`. */
export function reportRows(state: WorkspaceState, category: ReportCategory, now: Moment = Date.now()): ReportRow[] {
  const today = colomboDate(now);
  const lookup = new RecordLookup(state);
  const orders = (state.orders ?? []).filter(isRecord);
  switch (category) {
    case "Work Orders":
      return orders.map((order) => workOrderRow(lookup, order, orderShown(order, "date")));
    case "Service Reports":
      return orders.filter((order) => !!order.report).map((order) => workOrderRow(lookup, order, businessDateOf(order.reportAt)));
    case "Invoiced Sales":
      return orders.filter((order) => isRecord(order.invoice)).map((order) => invoiceRow(lookup, order));
    case "Material Profit":
      return materialProfitRows(state);
    case "Inventory":
      return (state.products ?? []).filter(isRecord).map(inventoryRow);
    case "Attendance":
      return (state.attendance ?? []).filter(isRecord).map((entry) => attendanceRow(lookup, entry, now));
    case "Maintenance":
      return numberMaintenancePlans((state.maintenance ?? []).filter(isRecord)).map((plan) => maintenanceRow(lookup, plan, today));
    case "Warranties":
      return warrantyRows(state, lookup, today);
  }
}

