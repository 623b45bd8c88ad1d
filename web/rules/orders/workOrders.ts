// The work-order record: one visit of the business to a client, with its
// statuses, its audit trail and the fields every new visit starts with.
import type { MoneyCents } from "../values/amounts";
import type { Attachment } from "../values/attachments";
import type { EquipmentSnapshot } from "../catalogs/equipment";
import { isRecord, type JsonRecord } from "../values/json";
import type { MaterialLine } from "../catalogs/productLines";
import type { RecordId, RecordNumber } from "../state/recordNumbers";
import type { CatalogServiceSnapshot, ChecklistItem } from "../catalogs/services";
import type { StockAllocation } from "../catalogs/stock";
import type { Invoice } from "./invoices";

export const ORDER_STATUSES = ["Unscheduled", "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled"] as const;
export type OrderStatus = (typeof ORDER_STATUSES)[number];
/** Statuses that need a visit date. */
export const DATED_STATUSES: readonly string[] = ["Scheduled", "In Progress", "Completed"];
export const MISSED_VISIT = "Missed";
export const DEFAULT_VISIT_MINUTES = 60;

export interface AuditEntry {
  at: string;
  by: string;
  status: string;
}

export interface WorkOrder extends JsonRecord {
  id: RecordId;
  number: RecordNumber;
  requestId?: RecordId;
  occurrence?: string;
  status: string;
  visitStatus?: string;
  date: string;
  time: string;
  duration: number;
  employeeId?: string;
  serviceId?: string;
  workServiceId?: string;
  serviceName: string;
  actionInstructions?: string;
  catalogServiceSnapshot?: CatalogServiceSnapshot;
  checklist: ChecklistItem[];
  price: number;
  labor: number | string;
  issue?: string;
  findings: string;
  followup: string;
  notes?: string;
  parts: JsonRecord[];
  photos: string[];
  signature?: string;
  equipmentIds?: string[];
  equipmentSnapshot?: EquipmentSnapshot[];
  equipmentChargeCents?: MoneyCents;
  quotedEquipmentChargeCents?: MoneyCents;
  materialLines?: MaterialLine[];
  stockAllocations?: StockAllocation[];
  attachments?: Attachment[];
  audit: AuditEntry[];
  invoice?: Invoice;
  report?: string;
  reportAt?: string;
}

export function isOrderStatus(value: unknown): value is OrderStatus {
  return (ORDER_STATUSES as readonly unknown[]).includes(value);
}

/** A work order is final once it is completed or invoiced. */
export function isFinalOrder(order: JsonRecord): boolean {
  return order.status === "Completed" || isRecord(order.invoice);
}

export function auditEntry(at: string, by: string, status: string): AuditEntry {
  return { at, by, status };
}

/** The fields of a visit that has just been made and not yet worked or scheduled. */
export function unscheduledVisitFields(at: string, by: string): Pick<WorkOrder, "status" | "date" | "time" | "labor" | "parts" | "checklist" | "photos" | "findings" | "followup" | "audit"> {
  return {
    status: "Unscheduled",
    date: "",
    time: "",
    labor: 0,
    parts: [],
    checklist: [],
    photos: [],
    findings: "",
    followup: "",
    audit: [auditEntry(at, by, "Unscheduled")],
  };
}
