// The shapes of the records the workspace state holds in its collections: what
// the state is made of, below the rules that build and check each family.
import type { MoneyCents } from "../values/amounts";
import type { JsonRecord } from "../values/json";
import type { RecordId, RecordNumber } from "./recordNumbers";

/** The records of a list, looked up by id. */
export interface IdIndex {
  get(id: unknown): JsonRecord | undefined;
  has(id: unknown): boolean;
}

export interface ClockSession {
  start: string;
  end: string | null;
}

export interface AttendanceEntry extends JsonRecord {
  id: RecordId;
  employeeId: RecordId;
  date: string;
  status: string;
  checkIn: string;
  checkOut: string;
  totalMinutes: number;
  overtimeMinutes: number;
  rateCents: MoneyCents | null;
  updatedAt: string;
  clockVersion?: number;
  sessions?: ClockSession[];
  standardMinutes?: number;
}

export interface ServiceAddress {
  addressLine1: string;
  addressLine2: string;
  city: string;
}

export interface ClientContact extends JsonRecord {
  id: RecordId;
  name: string;
  phone: string;
  email: string;
  role: string;
}

export interface Client extends JsonRecord {
  id: RecordId;
  number?: RecordNumber;
  profileVersion?: number;
  clientType?: string;
  name?: string;
  companyName?: string;
  nic?: string;
  gender?: string;
  phone?: string;
  mobile?: string;
  secondaryPhone?: string;
  email?: string;
  addressLine1?: string;
  addressLine2?: string;
  city?: string;
  sameAsMain?: boolean;
  serviceAddress?: ServiceAddress;
  contacts?: ClientContact[];
  profilePhoto?: string;
  passId?: string;
  zoneId?: string;
  zoneName?: string;
  updatedAt?: string;
}

export interface Site extends JsonRecord {
  id: RecordId;
  clientId: RecordId;
  name: string;
  address?: string;
  addressLine1?: string;
  addressLine2?: string;
  city?: string;
  postalCode?: string;
  zoneId?: string;
  zoneName?: string;
}

export interface Asset extends JsonRecord {
  id: RecordId;
  siteId: RecordId;
  name: string;
  serial?: string;
}

export interface Employee extends JsonRecord {
  id: RecordId;
  number?: RecordNumber;
  profileVersion?: number;
  name?: string;
  email?: string;
  phone?: string;
  secondaryPhone?: string;
  nic?: string;
  gender?: string;
  addressLine1?: string;
  addressLine2?: string;
  city?: string;
  postalCode?: string;
  homeAddress?: string;
  roles?: string[];
  role?: string;
  active?: boolean;
  skills?: string[] | string;
  certification?: string;
  certificationExpiry?: string;
  hourlyLaborCostCents?: MoneyCents | null;
  emergencyName?: string;
  emergencyPhone?: string;
  emergencyRelationship?: string;
  profilePhoto?: string;
  zoneId?: string;
  zoneName?: string;
  updatedAt?: string;
}

export interface RoleCatalogEntry {
  id: string;
  number: string;
  name: string;
}

export interface Equipment extends JsonRecord {
  id: RecordId;
  number: RecordNumber;
  name: string;
  type: string;
  manufacturer: string;
  model: string;
  serial: string;
  notes: string;
  status: string;
  photo: string;
  installationDate: string;
  warrantyExpiry: string;
  registryVersion: number;
  createdAt: string;
  updatedAt: string;
}

export interface ServiceZone extends JsonRecord {
  id: RecordId;
  number?: RecordNumber;
  name?: string;
  cities?: string[];
  notes?: string;
  active?: boolean;
  registryVersion?: number;
  createdAt?: string;
  updatedAt?: string;
}
