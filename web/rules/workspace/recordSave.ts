// The generic save of one record into a collection, and the intake of a
// request or maintenance plan for a client and site typed on the spot.
import { parseOptionalFixed } from "../values/amounts";
import { buildCatalogItem } from "../catalogs/catalogItems";
import { buildEquipment } from "../catalogs/equipment";
import type { Equipment, ServiceZone } from "../state/storedRecords";
import { fail } from "../values/failure";
import { isBlank, replacedAt, type JsonRecord } from "../values/json";
import { saveMaintenancePlan } from "../schedule/maintenance";
import { saveWorkOrder } from "../orders/orderSave";
import { newRecordId, storedOrNextNumber } from "../state/recordNumbers";
import { QUOTE_VERSION } from "../requests/requests";
import { assignZones, buildServiceZone } from "../catalogs/serviceZones";
import { COLLECTIONS, type CollectionName, type WorkspaceState } from "../state/workspaceState";

// Fields only the request editor may write, so that an agreed quotation stays as calculated.
const QUOTATION_FIELDS = [
  "quoteVersion", "serviceSnapshot", "customerSnapshot", "serviceChargeCents", "productProvider",
  "productLines", "productsSubtotalCents", "grandTotalCents",
];

export function isCollectionName(value: unknown): value is CollectionName {
  return (COLLECTIONS as readonly unknown[]).includes(value);
}

function listOf(state: WorkspaceState, collection: CollectionName): JsonRecord[] {
  return state[collection] as JsonRecord[];
}

function storedRecord(list: readonly JsonRecord[], data: JsonRecord): JsonRecord | undefined {
  return isBlank(data.id) ? undefined : list.find((record) => record.id === data.id);
}

function put(state: WorkspaceState, collection: CollectionName, record: JsonRecord): void {
  const list = listOf(state, collection);
  const index = list.findIndex((candidate) => candidate.id === record.id);
  const next = index < 0 ? [...list, record] : replacedAt(list, index, record);
  (state as JsonRecord)[collection] = next;
}

function requireStored(list: readonly JsonRecord[], data: JsonRecord, message: string): JsonRecord | undefined {
  const stored = storedRecord(list, data);
  if (!isBlank(data.id) && !stored) fail(message);
  return stored;
}

/** Adds a role name to the offered roles unless it is there in any spelling; gives the name as offered. */
export function offerRole(state: WorkspaceState, name: string): string {
  const roles: string[] = Array.isArray(state.roles) ? state.roles : [];
  const offered = roles.find((role) => typeof role === "string" && role.toLowerCase() === name.toLowerCase());
  if (offered !== undefined) return offered;
  state.roles = [...roles, name];
  return name;
}

function savePerson(state: WorkspaceState, collection: "employees" | "clients", record: JsonRecord, stored: JsonRecord | undefined): void {
  if (collection === "employees") {
    if (record.hourlyLaborCost !== undefined) {
      record.hourlyLaborCostCents = parseOptionalFixed(record.hourlyLaborCost, 2, "Hourly Labor Cost");
      delete record.hourlyLaborCost;
    }
    record.number = storedOrNextNumber(stored, state.employees, "EMP", "afterHyphen");
    if (typeof record.role === "string" && record.role.trim() !== "") offerRole(state, record.role);
    return;
  }
  record.number = storedOrNextNumber(stored, state.clients, "CLT");
  if (stored?.passId === undefined) delete record.passId;
  else record.passId = stored.passId;
  if (record.phone !== stored?.phone) record.mobile = record.phone;
  else if (record.mobile !== stored?.mobile) record.phone = record.mobile;
}

function saveRequest(record: JsonRecord, stored: JsonRecord | undefined, requests: readonly JsonRecord[]): void {
  record.number = storedOrNextNumber(stored, requests, "REQ", "afterHyphen");
  if (stored?.orderId === undefined) delete record.orderId;
  else record.orderId = stored.orderId;
  if (typeof record.issue !== "string" || record.issue.trim() === "") fail("Reported issue is required");
}

// Clients, employees, sites, assets and requests: data without a known id makes a new record.
function savePlainRecord(state: WorkspaceState, collection: CollectionName, data: JsonRecord): JsonRecord {
  const list = listOf(state, collection);
  const stored = storedRecord(list, data);
  if (collection === "requests") {
    if (stored?.quoteVersion === QUOTE_VERSION) fail("Use the service request editor to preserve the agreed calculation.");
    if (QUOTATION_FIELDS.some((key) => key in data)) fail("Use the service request editor for quotation fields.");
  }
  const record: JsonRecord = { ...stored, ...data, id: stored ? stored.id : newRecordId() };
  if (collection === "employees" || collection === "clients") savePerson(state, collection, record, stored);
  if (collection === "requests") saveRequest(record, stored, list);
  put(state, collection, record);
  return record;
}

/** Saves one record into a collection of the state; gives the saved record. The caller checks the state. */
export function saveRecord(state: WorkspaceState, collection: unknown, data: JsonRecord, now: string, owner: string): JsonRecord {
  if (!isCollectionName(collection)) fail("Unknown operation");
  switch (collection) {
    case "maintenance":
      return saveMaintenancePlan(state, data, now);
    case "orders":
      return saveWorkOrder(state, data, now, owner);
    case "serviceZones": {
      const stored = requireStored(state.serviceZones, data, "Service Zone Not Found.") as ServiceZone | undefined;
      const zone = buildServiceZone({ ...stored, ...data }, stored, state.serviceZones);
      put(state, collection, zone);
      Object.assign(state, assignZones(state));
      return zone;
    }
    case "equipment": {
      const stored = requireStored(state.equipment, data, "Equipment Not Found.") as Equipment | undefined;
      const equipment = buildEquipment({ ...stored, ...data }, stored, state.equipment);
      put(state, collection, equipment);
      return equipment;
    }
    case "services":
    case "products": {
      const list = listOf(state, collection);
      const stored = requireStored(list, data, "Catalog item not found");
      const item = buildCatalogItem(collection, data, stored, list);
      put(state, collection, item);
      return item;
    }
    default:
      return savePlainRecord(state, collection, data);
  }
}
