// The workspace state: the one JSON object that holds a business's whole data,
// and the state with which a new business starts.
import type { AttendanceEntry, Asset, Client, Site, Employee, Equipment, RoleCatalogEntry, ServiceZone } from "./storedRecords";
import type { JsonRecord } from "../values/json";
import { newRecordId, type RecordId } from "./recordNumbers";
import {
  DEFAULT_CURRENCY,
  DEFAULT_LANGUAGE,
  DEFAULT_ZOOM,
  defaultHours,
  type BusinessSettings,
} from "./settings";

export const WORKSPACE_SCHEMA = 1;

/** A record of a collection: a JSON object with a text id unique within its collection. */
export interface StoredRecord extends JsonRecord {
  id: RecordId;
}

export interface WorkspaceState extends JsonRecord {
  schema: number;
  settings: BusinessSettings;
  roles: string[];
  roleCatalog?: RoleCatalogEntry[];
  roleSequence?: number;
  attendanceStandardMinutes?: number;
  attendance?: AttendanceEntry[];
  employees: Employee[];
  clients: Client[];
  sites: Site[];
  assets: Asset[];
  requests: StoredRecord[];
  orders: StoredRecord[];
  maintenance: StoredRecord[];
  services: StoredRecord[];
  products: StoredRecord[];
  equipment: Equipment[];
  serviceZones: ServiceZone[];
}

export const COLLECTIONS = [
  "employees", "clients", "sites", "assets", "requests", "orders",
  "maintenance", "services", "products", "equipment", "serviceZones",
] as const;
export type CollectionName = (typeof COLLECTIONS)[number];

/**
 * Adds, in place, the collections that a schema-1 state lacks, empty: those
 * written before they were added, and any another tool left out, as the
 * screens show them.
 */
export function upgradeStateCollections<T>(state: T): T {
  if (typeof state === "object" && state !== null && (state as JsonRecord).schema === WORKSPACE_SCHEMA) {
    const record = state as JsonRecord;
    for (const key of COLLECTIONS) {
      if (record[key] === undefined) record[key] = [];
    }
  }
  return state;
}

export const OWNER_ROLE = "Owner";
export const NEW_BUSINESS_ROLES = [OWNER_ROLE, "Technician", "Dispatcher"];
export const OWNER_EMPLOYEE_NUMBER = "EMP-0001";
export const DEFAULT_BUSINESS_NAME = "My service business";
export const DEFAULT_BUSINESS_TYPE = "Field Service";

/** The five texts from which a new business's state is built. */
export interface NewBusinessDetails {
  businessName: string;
  businessType: string;
  email: string;
  phone: string;
  ownerName: string;
}

function orDefault(value: string, fallback: string): string {
  return value.trim() === "" ? fallback : value;
}

/**
 * The state with which a new business starts. The native side builds the same
 * state when it creates a business; a blank name or type takes the sign-in
 * default and a blank owner name the e-mail, so that the state passes its checks.
 */
export function defaultWorkspaceState(details: NewBusinessDetails, ownerId: RecordId = newRecordId()): WorkspaceState {
  return {
    schema: WORKSPACE_SCHEMA,
    roles: [...NEW_BUSINESS_ROLES],
    settings: {
      name: orDefault(details.businessName, DEFAULT_BUSINESS_NAME),
      type: orDefault(details.businessType, DEFAULT_BUSINESS_TYPE),
      email: details.email,
      phone: details.phone,
      address: "",
      website: "",
      currency: DEFAULT_CURRENCY,
      enforceHours: false,
      hours: defaultHours(),
      defaultStatus: "Scheduled",
      language: DEFAULT_LANGUAGE,
      direction: "auto",
      zoom: DEFAULT_ZOOM,
      shortcuts: true,
    },
    employees: [{ id: ownerId, number: OWNER_EMPLOYEE_NUMBER, name: orDefault(details.ownerName, details.email), role: OWNER_ROLE }],
    clients: [],
    sites: [],
    assets: [],
    requests: [],
    orders: [],
    maintenance: [],
    services: [],
    products: [],
    equipment: [],
    serviceZones: [],
  };
}
