import type { WorkspaceState } from "../../rules/state/workspaceState";
import { EquipmentPicker } from "../widgets/EquipmentPicker";
import { FIELD_ID, type ReadOnlyField, type WorkOrderForm } from "./workOrderForm";

type EquipmentCardProps = { state: WorkspaceState; form: WorkOrderForm; change: (form: WorkOrderForm) => void; readOnly: ReadOnlyField };

/** Whether the visit needs company equipment, and which with its charge. */
export function EquipmentCard({ state, form, change, readOnly }: EquipmentCardProps) {
  const needed = form.equipmentNeeded === true;
  const choiceReadOnly = readOnly("equipmentIds");
  return (
    <section className="resource-card" aria-label="Equipment">
      <h3>Equipment</h3>
      <p className="request-help">Tools and equipment required for this visit.</p>
      <div className="provider-options" role="radiogroup" aria-label="Company equipment">
        <label className="settings-radio-card">
          <input
            type="radio"
            id={FIELD_ID.equipmentNeeded}
            name="work-order-equipment"
            checked={!needed}
            disabled={choiceReadOnly}
            onChange={() => change({ ...form, equipmentNeeded: false, equipmentIds: [], equipmentCharge: "" })}
          />
          <span>No company equipment</span>
        </label>
        <label className="settings-radio-card">
          <input type="radio" name="work-order-equipment" checked={needed} disabled={choiceReadOnly} onChange={() => change({ ...form, equipmentNeeded: true })} />
          <span>Company equipment needed</span>
        </label>
      </div>
      {needed && <EquipmentPicker state={state} draft={form} change={change} readOnly={choiceReadOnly} chargeReadOnly={readOnly("equipmentChargeCents")} charge ids={{ picker: FIELD_ID.equipmentIds, charge: FIELD_ID.equipmentCharge }} />}
    </section>
  );
}
