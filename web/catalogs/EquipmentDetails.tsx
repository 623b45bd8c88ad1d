import { equipmentWarrantyStatus, type Equipment } from "../rules/catalogs/equipment";
import { isBlank } from "../rules/values/json";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { equipmentStatusText, equipmentWarrantyId } from "./equipmentRows";

type EquipmentDetailsProps = { equipment: Equipment; warrantyView: boolean; today: string; close: () => void };

/** The saved details of one piece of equipment, or of its warranty. */
export function EquipmentDetails({ equipment, warrantyView, today, close }: EquipmentDetailsProps) {
  const photo = equipment.photo ? <img className="equipment-details-photo" src={equipment.photo} alt="Equipment Photo" /> : "";
  const fields = [
    ["Equipment Photo", photo],
    ["Warranty ID", warrantyView ? equipmentWarrantyId(equipment.number) : ""],
    ["Equipment ID", equipment.number],
    ["Equipment Name", equipment.name],
    ["Type", equipment.type],
    ["Manufacturer", equipment.manufacturer],
    ["Model", equipment.model],
    ["Serial Number", equipment.serial],
    ["Status", equipmentStatusText(equipment.status)],
    ["Installation Date", equipment.installationDate],
    ["Warranty Expiry", equipment.warrantyExpiry],
    ["Warranty Status", isBlank(equipment.warrantyExpiry) ? "" : equipmentWarrantyStatus(equipment, today)],
    ["Technical Notes", equipment.notes],
  ] as const;
  return <SavedDetailsCard title={warrantyView ? "Equipment Warranty Details" : "Equipment Details"} fields={fields} close={close} />;
}
