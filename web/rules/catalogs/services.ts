// The service catalog: what the business sells as work. Every change of a
// service's name, duration or price opens a new rate version, and every
// earlier version stays in the service for the quotations priced with it.
import { formatFixed, isAmountSet, isFixedUnits, parseFixed, recordLabel, storedAmount, type MoneyCents } from "../values/amounts";
import { timestampOf } from "../values/dates";
import { asFieldCheck, fail } from "../values/failure";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { newRecordId, nextRecordNumber, type RecordId, type RecordNumber, storedOrNextNumber } from "../state/recordNumbers";
import { judgeAgainst, type StoredJudge } from "../values/storedJudge";
import { LEGACY_REVISION, serviceRateSnapshot, storedServiceRate, type ServiceRateSnapshot } from "./serviceRates";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";

export const SERVICE_PRICING_TYPES = ["", "Fixed Rate", "Hourly Labor"] as const;
export const SERVICE_CATALOG_VERSION = 1;
export const DEFAULT_SERVICE_DURATION = 60;
export const MAX_SERVICE_NAME_LENGTH = 180;
export const MAX_INSTRUCTIONS_LENGTH = 10_000;
export const MAX_ESTIMATED_DURATION_HUNDREDTHS = 144_000;
export const MAX_CATALOG_SERVICES = 10_000;
const SERVICE_NUMBER_PATTERN = /^SRV-\d{4,}$/;

export interface Service extends JsonRecord {
  id: RecordId;
  number?: RecordNumber;
  name: string;
  active?: boolean;
  pricingType?: string;
  standardFeeCents?: MoneyCents | null;
  estimatedDuration?: number | null;
  defaultInstructions?: string;
  description?: string;
  duration: number;
  price: number;
  catalogVersion?: number;
  revision?: string;
  versions?: ServiceRateSnapshot[];
  updatedAt?: string;
}

/** What a work order keeps of the catalog service it was worked with. */
export interface CatalogServiceSnapshot {
  id: RecordId;
  name: string;
  number: string;
  pricingType: string;
  standardFeeCents: MoneyCents | null;
  defaultInstructions: string;
  estimatedDuration: number | null;
}

export interface ChecklistItem {
  /** Its own id, which a reworded item keeps. */
  id: string;
  text: string;
  done: boolean;
}

export interface WorkServiceFields {
  workServiceId: RecordId;
  serviceName: string;
  actionInstructions: string;
  catalogServiceSnapshot: CatalogServiceSnapshot;
  checklist: ChecklistItem[];
}

function formValue(form: JsonRecord, stored: JsonRecord | null | undefined, key: string): unknown {
  return form[key] !== undefined ? form[key] : stored?.[key];
}

function standardFeeOf(form: JsonRecord, stored: Service | null | undefined): MoneyCents | null {
  const text = "standardFee" in form ? form.standardFee : feeText(stored);
  return isBlank(text) ? null : asFieldCheck("standardFee", () => parseFixed(text, 2, "Standard Fee"));
}

// The stored fee as the editor writes it; a save that carries a fee that is not an amount is refused, naming the service.
function feeText(service: Service | null | undefined): string {
  const fee = service?.standardFeeCents;
  if (!isAmountSet(fee)) return "";
  if (!isFixedUnits(fee)) fail(oddNumberRefusal("Standard Fee", recordLabel(service as Service), "amount", "The Service"), ["standardFee"]);
  return formatFixed(fee, 2);
}

function estimatedDurationOf(value: unknown): number | null {
  if (isBlank(value)) return null;
  const hundredths = asFieldCheck("estimatedDuration", () => parseFixed(value, 2, "Estimated Duration"));
  if (hundredths === 0 || hundredths > MAX_ESTIMATED_DURATION_HUNDREDTHS) {
    fail("Estimated Duration Must Be Between 0.01 And 1440 Minutes.", ["estimatedDuration"]);
  }
  return Number(formatFixed(hundredths, 2));
}

// The rate version of a stored service that was saved before versions were
// kept: none when its duration or price is not one, which no version can hold.
function oldRateVersions(stored: Service): ServiceRateSnapshot[] {
  if (readStored("duration", stored.duration) === null || readStored("servicePrice", stored.price) === null) return [];
  return [{ id: stored.id, name: textOf(stored.name), version: textOf(stored.revision) || LEGACY_REVISION, ...storedServiceRate(stored) }];
}

/** The versions of a service with its new rate added: the stored history, else the stored service's own rate. */
export function extendedRateVersions(stored: Service | null | undefined, current: ServiceRateSnapshot): ServiceRateSnapshot[] {
  const history = Array.isArray(stored?.versions) && stored.versions.length > 0
    ? [...stored.versions]
    : stored ? oldRateVersions(stored) : [];
  return history.some((version) => version?.version === current.version) ? history : [...history, current];
}

/** The stored service of a form; fails with the first problem. */
export function buildService(form: JsonRecord, stored: Service | null | undefined, services: readonly Service[]): Service {
  const name = textOf(form.name).trim();
  if (name === "" || name.length > MAX_SERVICE_NAME_LENGTH) fail("Enter A Service Name Of Up To 180 Characters.", ["name"]);
  const pricingType = formValue(form, stored, "pricingType") ?? "";
  if (!(SERVICE_PRICING_TYPES as readonly unknown[]).includes(pricingType)) fail("Choose A Valid Pricing Type.", ["pricingType"]);
  if (form.active !== undefined && typeof form.active !== "boolean") fail("Choose A Valid Status.", ["active"]);
  const standardFeeCents = standardFeeOf(form, stored);
  const estimatedDuration = estimatedDurationOf(formValue(form, stored, "estimatedDuration"));
  const defaultInstructions = textOf(formValue(form, stored, "defaultInstructions")).trim();
  if (defaultInstructions.length > MAX_INSTRUCTIONS_LENGTH) fail("Default Instructions Are Too Long.", ["defaultInstructions"]);
  const duration = estimatedDuration ?? DEFAULT_SERVICE_DURATION;
  const price = standardFeeCents === null ? 0 : Number(formatFixed(standardFeeCents, 2));
  const rateChanged = !stored || stored.name !== name || stored.duration !== duration || stored.price !== price;
  const service: Service = {
    ...stored,
    id: stored?.id ?? newRecordId(),
    number: storedOrNextNumber(stored, services, "SRV"),
    name,
    active: formValue(form, stored, "active") !== false,
    pricingType: pricingType as string,
    standardFeeCents,
    estimatedDuration,
    defaultInstructions,
    description: defaultInstructions,
    duration,
    price,
    catalogVersion: SERVICE_CATALOG_VERSION,
    revision: rateChanged ? newRecordId() : textOf(stored?.revision) || LEGACY_REVISION,
    updatedAt: timestampOf(),
  };
  service.versions = extendedRateVersions(stored, serviceRateSnapshot(service));
  return service;
}

// The standard fee of a service written before catalog version 1: its price,
// none when it had none, and none for a price that is not one, which its
// editor asks for again; the price itself stays as stored.
function legacyFee(price: unknown): MoneyCents | null {
  if (price === undefined || price === null) return 0;
  const units = readStored("servicePrice", price);
  return units === null ? null : parseFixed(units, 2, "Standard Fee");
}

/**
 * Services written before the catalog kept a version (no `catalogVersion`),
 * upgraded: each is given the version, a number when it has none and each
 * member of that version it lacks, worked out from its older ones, keeping
 * those it holds; the others kept as they are, in a new list.
 */
export function migrateServices(services: readonly Service[]): Service[] {
  const upgraded: Service[] = [...services];
  upgraded.forEach((service, index) => {
    // A marker another tool wrote oddly is left for the owner to see, never read as an earlier layout.
    if (service.catalogVersion !== undefined) return;
    const versioned: Partial<Service> = {
      standardFeeCents: legacyFee(service.price),
      estimatedDuration: readStored("duration", service.duration),
      pricingType: "Fixed Rate",
      defaultInstructions: textOf(service.description),
    };
    upgraded[index] = {
      ...versioned,
      ...service,
      number: service.number || nextRecordNumber(upgraded, "SRV"),
      catalogVersion: SERVICE_CATALOG_VERSION,
    };
  });
  return upgraded;
}

// Every rate version the stored service holds stays; an entry another tool
// left that is no version holds no rate to keep.
function checkRatesKept(service: Service, stored: Service): void {
  const versions = Array.isArray(service.versions) ? service.versions : [];
  for (const old of Array.isArray(stored.versions) ? stored.versions : []) {
    if (!isRecord(old)) continue;
    const kept = versions.find((version) => isRecord(version) && version.version === old?.version);
    if (!kept || kept.basePriceCents !== old.basePriceCents || kept.baseDurationHundredths !== old.baseDurationHundredths) {
      fail("Historical Service Rates Must Be Preserved.");
    }
  }
}

/**
 * Checks a whole service catalog against the stored services and gives it
 * back. The rules of a service left as stored do not refuse it (see storedJudge).
 */
export function checkServiceCatalog(
  catalog: unknown,
  stored: readonly Service[],
  judge: StoredJudge = judgeAgainst({ services: stored }),
): Service[] {
  if (!Array.isArray(catalog) || catalog.length > MAX_CATALOG_SERVICES || !catalog.every(isRecord)) {
    fail("Invalid Service Catalog.");
  }
  const services = catalog as Service[];
  judge.unique("services", services, "id", {}, "Duplicate Service IDs.");
  judge.unique("services", services, "number", {}, "Duplicate Service IDs.");
  if (stored.some((old) => !services.some((service) => service.id === old.id))) fail("Existing Services Cannot Be Removed.");
  for (const service of services) {
    judge.field("services", service, "id", () => (typeof service.id !== "string" || service.id === "") && fail("Invalid Service ID."));
    judge.field("services", service, "number", () => !SERVICE_NUMBER_PATTERN.test(textOf(service.number)) && fail("Invalid Service ID."));
    judge.record("services", service, () => {
      const rebuilt = buildService({ ...service, standardFee: feeText(service) }, service, services);
      if (rebuilt.duration !== service.duration || rebuilt.price !== service.price) fail("Invalid Service Rate.");
    });
    const old = stored.find((candidate) => candidate.id === service.id);
    if (old) judge.record("services", service, () => checkRatesKept(service, old));
  }
  return services;
}

// The id of a checklist item given by its place in the list of `owner` (the
// record it belongs to): every copy of the program gives the same item the
// same id.
const checklistItemId = (owner: string, index: number) => `${owner}-item-${index + 1}`;

/** The checklist of a service's default instructions: one unchecked item per line or semicolon-separated phrase. */
export function checklistOf(instructions: string, serviceId: string): ChecklistItem[] {
  return instructions
    .split(/\r\n|\r|\n|;/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "")
    .map((text, index) => ({ id: checklistItemId(serviceId, index), text, done: false }));
}

/**
 * A stored checklist whose items each carry an id: an item stored without one
 * (before items had them) takes the id of its place in the list of the
 * record `owner`, the same in every copy of the program. Anything that is no
 * list is left as it is.
 */
export function withChecklistIds(checklist: unknown, owner: string): unknown {
  if (!Array.isArray(checklist)) return checklist;
  return checklist.map((item, index) => (isRecord(item) && (typeof item.id !== "string" || item.id === "") ? { ...item, id: checklistItemId(owner, index) } : item));
}

/**
 * What a new work order copies of its service: the duration (the default
 * visit length for one that is not a duration) and the price (none for one
 * that is not an amount); a stored value that is not a number is never copied.
 */
export function serviceVisitFields(service: Service | undefined, defaultMinutes: number): { duration: number; price: number | null } {
  if (!service) return { duration: defaultMinutes, price: 0 };
  return { duration: readStored("duration", service.duration) ?? defaultMinutes, price: readStored("servicePrice", service.price) };
}

/** The work-order fields that a service brings. */
export function workServiceFields(service: Service): WorkServiceFields {
  const defaultInstructions = textOf(service.defaultInstructions);
  return {
    workServiceId: service.id,
    serviceName: textOf(service.name),
    actionInstructions: defaultInstructions,
    catalogServiceSnapshot: {
      id: service.id,
      name: textOf(service.name),
      number: textOf(service.number),
      pricingType: textOf(service.pricingType),
      standardFeeCents: storedAmount(service.standardFeeCents),
      defaultInstructions,
      estimatedDuration: readStored("duration", service.estimatedDuration),
    },
    checklist: checklistOf(defaultInstructions, textOf(service.id)),
  };
}
