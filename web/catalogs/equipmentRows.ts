// The equipment directory's rows: the search, the status and warranty filters,
// and the warranty identifier shown in the warranty view.
import { equipmentWarrantyStatus } from "../rules/catalogs/equipment";
import type { Equipment } from "../rules/state/storedRecords";
import { isBlank } from "../rules/values/json";
import { matchesSearch } from "./catalogRows";

export const EQUIPMENT_TABS = ["Equipment", "Warranty"] as const;
export type EquipmentTab = (typeof EQUIPMENT_TABS)[number];
export const WARRANTY_FILTERS = ["All Warranty", "Under Warranty", "Expiring Soon", "Expired"] as const;

/** The status an item shows: "Active" when none is stored (older records), "Unknown" for a stored value that is not text. */
export function equipmentStatusText(status: unknown): string {
  if (status === undefined || status === null || status === "") return "Active";
  return typeof status === "string" ? status : "Unknown";
}

export interface EquipmentFilters {
  tab: EquipmentTab;
  search: string;
  status: string;
  warranty: string;
}

export const NO_EQUIPMENT_FILTERS: Omit<EquipmentFilters, "tab"> = { search: "", status: "All", warranty: "All Warranty" };

/** EQP-0007 shows as EWR-0007 in the warranty view; the identifier is never stored. */
export function equipmentWarrantyId(number: string): string {
  return `EWR-${number.replace(/^EQP-/, "")}`;
}

function matchesWarranty(item: Equipment, filter: string, today: string): boolean {
  if (filter === "All Warranty") return true;
  const status = equipmentWarrantyStatus(item, today);
  // Coverage that runs out within the expiring window is still coverage.
  if (filter === "Under Warranty") return status === "Under Warranty" || status === "Expiring Soon";
  return status === filter;
}

/** The items the directory lists: on the warranty tab only those with a warranty expiry. */
export function equipmentRows(equipment: readonly Equipment[], filters: EquipmentFilters, today: string): Equipment[] {
  return equipment.filter((item) => {
    if (!matchesSearch([item.number, item.name, item.model, item.serial], filters.search)) return false;
    if (filters.status !== "All" && item.status !== filters.status) return false;
    if (filters.tab === "Equipment") return true;
    return !isBlank(item.warrantyExpiry) && matchesWarranty(item, filters.warranty, today);
  });
}
