// Registered equipment with its warranty, and the equipment that requests,
// work orders and plans attach by snapshot.
import { sameJson } from "../values/canonicalJson";
import { colomboToday, isIsoDate, timestampOf } from "../values/dates";
import { fail } from "../values/failure";
import { IssueList, failOnFirstIssue, type FieldIssue } from "../values/fieldIssues";
import { imageDataUrlIssue } from "../values/imageDataUrl";
import { isBlank, textOf, type JsonRecord } from "../values/json";
import { newRecordId, type RecordId, type RecordNumber, storedOrNextNumber } from "../state/recordNumbers";
import { REGISTRY_VERSION } from "./serviceZones";
import { holdsInvalidCharacters, validateText } from "../values/textValidation";
import { warrantyStanding, type WarrantyStanding } from "../values/warrantyStanding";
import type { Equipment } from "../state/storedRecords";

export const EQUIPMENT_TYPES = [
  "Air Conditioner", "CCTV & Security", "Solar & Inverter", "Electrical Panel", "Generator", "Plumbing & Pump", "Other",
] as const;
export const EQUIPMENT_STATUSES = ["Active", "Under Maintenance", "Retired"] as const;
export const IMMUTABLE_IDENTITY_FIELDS = ["id", "number"] as const;
export const MAX_ATTACHED_EQUIPMENT = 100;

export interface EquipmentSnapshot {
  id: RecordId;
  number: RecordNumber;
  name: string;
  model: string;
  serial: string;
}

export type EquipmentWarrantyStatus = "—" | WarrantyStanding;

interface EquipmentTextField {
  key: "name" | "type" | "manufacturer" | "model" | "serial" | "notes";
  label: string;
  section: number;
  maxLength: number;
  multiline: boolean;
}

const TEXT_FIELDS: readonly EquipmentTextField[] = [
  { key: "name", label: "Equipment Name", section: 0, maxLength: 180, multiline: false },
  { key: "type", label: "Equipment Type", section: 0, maxLength: 180, multiline: false },
  { key: "manufacturer", label: "Manufacturer", section: 0, maxLength: 180, multiline: false },
  { key: "model", label: "Model", section: 1, maxLength: 180, multiline: false },
  { key: "serial", label: "Serial Number", section: 1, maxLength: 180, multiline: false },
  { key: "notes", label: "Technical Notes", section: 1, maxLength: 10_000, multiline: true },
];

// A missing text counts as empty.
function textIssue(value: unknown, field: EquipmentTextField): string {
  if (value === undefined || value === null) value = "";
  if (typeof value !== "string") return `${field.label} Must Be Text.`;
  if (field.key === "name" && value.trim() === "") return "Enter Equipment Name.";
  if (value.trim().length > field.maxLength) return `${field.label} Is Too Long.`;
  if (holdsInvalidCharacters(value, field.multiline)) {
    return `${field.label} Contains Invalid Characters.`;
  }
  return "";
}

function dateText(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

function dateIssues(list: IssueList, form: JsonRecord): void {
  const dates: Array<["installationDate" | "warrantyExpiry", string]> = [
    ["installationDate", "Installation Date"],
    ["warrantyExpiry", "Warranty Expiry"],
  ];
  for (const [key, label] of dates) {
    if (!isBlank(form[key]) && !isIsoDate(dateText(form[key]))) list.add(key, `Enter A Valid Date For ${label}.`, 1);
  }
  const installed = dateText(form.installationDate);
  const expiry = dateText(form.warrantyExpiry);
  if (isIsoDate(installed) && isIsoDate(expiry) && expiry < installed) {
    list.add("warrantyExpiry", "Warranty Expiry Cannot Precede Installation Date.", 1);
  }
}

/** Every issue of an equipment form (sections: 0 details, 1 technical & warranty). */
export function equipmentFormIssues(form: JsonRecord, stored?: Equipment | null): FieldIssue[] {
  const list = new IssueList();
  for (const field of TEXT_FIELDS) list.add(field.key, textIssue(form[field.key], field), field.section);
  if (!isBlank(form.status) && !(EQUIPMENT_STATUSES as readonly unknown[]).includes(form.status)) {
    list.add("status", "Choose A Valid Status.", 0);
  }
  const photo = form.photo;
  if (photo !== undefined && photo !== null && typeof photo !== "string") list.add("photo", "Choose A Valid Equipment Photo.", 0);
  else list.add("photo", imageDataUrlIssue(photo), 0);
  dateIssues(list, form);
  if (stored) {
    const changed = IMMUTABLE_IDENTITY_FIELDS.some((key) => form[key] !== undefined && form[key] !== stored[key]);
    if (changed) list.add("id", "Equipment ID Cannot Be Changed After Creation.", 0);
  }
  return list.issues;
}

function checkedText(form: JsonRecord, field: EquipmentTextField): string {
  const message = validateText(form[field.key], { label: field.label, required: field.key === "name", maxLength: field.maxLength, multiline: field.multiline });
  if (message) fail(message);
  return textOf(form[field.key]).trim();
}

function checkedDate(value: unknown): string {
  const text = dateText(value);
  if (text !== "" && !isIsoDate(text)) fail("Enter A Valid Date.");
  return text;
}

/** The stored equipment of a checked form; fails with the first issue. */
export function buildEquipment(form: JsonRecord, stored: Equipment | null | undefined, equipment: readonly Equipment[]): Equipment {
  failOnFirstIssue(equipmentFormIssues(form, stored));
  const [name, type, manufacturer, model, serial, notes] = TEXT_FIELDS.map((field) => checkedText(form, field));
  const installationDate = checkedDate(form.installationDate);
  const warrantyExpiry = checkedDate(form.warrantyExpiry);
  if (installationDate && warrantyExpiry && warrantyExpiry < installationDate) fail("Warranty Expiry Cannot Precede Installation Date.");
  const now = timestampOf();
  return {
    id: stored?.id ?? newRecordId(),
    number: storedOrNextNumber(stored, equipment, "EQP"),
    name,
    type,
    manufacturer,
    model,
    serial,
    notes,
    status: isBlank(form.status) ? "Active" : (form.status as string),
    photo: textOf(form.photo),
    installationDate,
    warrantyExpiry,
    registryVersion: REGISTRY_VERSION,
    createdAt: stored?.createdAt || now,
    updatedAt: now,
  };
}

/** The warranty state of equipment on a day (today in Asia/Colombo unless given). */
export function equipmentWarrantyStatus(equipment: { warrantyExpiry?: unknown }, today: string = colomboToday()): EquipmentWarrantyStatus {
  if (isBlank(equipment.warrantyExpiry)) return "—";
  return warrantyStanding(textOf(equipment.warrantyExpiry).trim(), today);
}

export interface EquipmentHolder extends JsonRecord {
  equipmentIds?: unknown;
  equipmentSnapshot?: unknown;
}

function snapshotOf(equipment: Equipment): EquipmentSnapshot {
  const { id, number, name, model, serial } = equipment;
  return { id, number, name, model, serial };
}

/** Sets the target's equipmentIds and equipmentSnapshot, keeping the snapshots the stored record took. */
export function attachEquipment<T extends EquipmentHolder>(
  state: { equipment?: readonly Equipment[] },
  target: T,
  stored?: EquipmentHolder | null,
): T {
  const ids = target.equipmentIds ?? stored?.equipmentIds ?? [];
  // Equipment a save leaves as stored stays so with its snapshots, whatever another tool left there.
  if (stored && stored.equipmentIds !== undefined && stored.equipmentSnapshot !== undefined && sameJson(ids, stored.equipmentIds)) {
    target.equipmentIds = stored.equipmentIds;
    target.equipmentSnapshot = stored.equipmentSnapshot;
    return target;
  }
  if (!Array.isArray(ids) || ids.length > MAX_ATTACHED_EQUIPMENT || new Set(ids).size !== ids.length) {
    fail("Choose Valid Equipment.");
  }
  const storedIds: unknown[] = Array.isArray(stored?.equipmentIds) ? stored.equipmentIds : [];
  const storedSnapshots: EquipmentSnapshot[] = Array.isArray(stored?.equipmentSnapshot) ? stored.equipmentSnapshot : [];
  const snapshots = ids.map((id: unknown) => {
    const registered = (state.equipment ?? []).find((equipment) => equipment.id === id);
    const wasAttached = storedIds.includes(id);
    if (!(registered?.status === "Active" || wasAttached)) fail("Choose Active Equipment.");
    const kept = storedSnapshots.find((snapshot) => snapshot?.id === id);
    if (kept) return kept;
    if (!registered) fail("Choose Active Equipment.");
    return snapshotOf(registered);
  });
  target.equipmentIds = [...ids];
  target.equipmentSnapshot = snapshots;
  return target;
}
