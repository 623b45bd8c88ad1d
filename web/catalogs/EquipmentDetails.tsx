import { equipmentWarrantyStatus } from "../rules/catalogs/equipment";import type { Equipment } from "../rules/state/storedRecords";
import { isBlank } from "../rules/values/json";
import { EQUIPMENT_SCHEMA, shownMember } from "../rules/state/recordSchemas";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { equipmentStatusText, equipmentWarrantyId } from "./equipmentRows";

type EquipmentDetailsProps = { equipment: Equipment; warrantyView: boolean; today: string; close: () => void };

/** The saved details of one piece of equipment, or of its warranty. */
export function EquipmentDetails({ equipment, warrantyView, today, close }: EquipmentDetailsProps) {
  const shown = (name: string) => shownMember(EQUIPMENT_SCHEMA, equipment, name);
  const photo = shown("photo") ? <img className="equipment-details-photo" src={shown("photo")} alt="Equipment Photo" /> : "";
  const fields = [
    ["Equipment Photo", photo],
    ["Warranty ID", warrantyView ? equipmentWarrantyId(shown("number")) : ""],
    ["Equipment ID", shown("number")],
    ["Equipment Name", shown("name")],
    ["Type", shown("type")],
    ["Manufacturer", shown("manufacturer")],
    ["Model", shown("model")],
    ["Serial Number", shown("serial")],
    ["Status", equipmentStatusText(equipment.status)],
    ["Installation Date", shown("installationDate")],
    ["Warranty Expiry", shown("warrantyExpiry")],
    ["Warranty Status", isBlank(equipment.warrantyExpiry) ? "" : equipmentWarrantyStatus(equipment, today)],
    ["Technical Notes", shown("notes")],
  ] as const;
  return <SavedDetailsCard title={warrantyView ? "Equipment Warranty Details" : "Equipment Details"} fields={fields} close={close} />;
}
