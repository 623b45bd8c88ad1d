import { EquipmentPicker } from "../widgets/EquipmentPicker";
import { requestFieldId } from "./sectionChecks";
import type { SectionProps } from "./sectionProps";

export function EquipmentCard({ form, change, state }: Pick<SectionProps, "form" | "change" | "state">) {
  const options = [
    { needed: false, title: "No company equipment" },
    { needed: true, title: "Company equipment needed" },
  ];
  return (
    <div className="resource-card" id={requestFieldId("equipment")} tabIndex={-1}>
      <h4>Company equipment</h4>
      <p className="request-help">Choose the tools or equipment your team needs for this visit.</p>
      <div className="provider-options">
        {options.map((option) => (
          <label key={option.title} className={form.equipmentNeeded === option.needed ? "settings-radio-card is-selected" : "settings-radio-card"}>
            <input
              type="radio"
              name="request-equipment-needed"
              checked={form.equipmentNeeded === option.needed}
              onChange={() =>
                change(option.needed ? { ...form, equipmentNeeded: true } : { ...form, equipmentNeeded: false, equipmentIds: [], equipmentCharge: "" })
              }
            />
            <span>
              <strong>{option.title}</strong>
            </span>
          </label>
        ))}
      </div>
      {form.equipmentNeeded && (
        <EquipmentPicker state={state} draft={form} change={(draft) => change({ ...form, ...draft })} charge ids={{ charge: requestFieldId("equipment-charge") }} />
      )}
    </div>
  );
}
