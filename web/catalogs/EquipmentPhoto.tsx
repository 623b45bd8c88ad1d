import { CatalogPicture } from "./CatalogPicture";

type EquipmentPhotoProps = { value: string; change: (value: string) => void; label: string; reading: (busy: boolean) => void };

/** The equipment's photo picker. */
export function EquipmentPhoto({ value, change, label, reading }: EquipmentPhotoProps) {
  return (
    <CatalogPicture
      label={label}
      subject="Equipment Photo"
      previewName="Equipment Preview"
      value={value}
      change={change}
      reading={reading}
      fieldKey="photo"
    />
  );
}
