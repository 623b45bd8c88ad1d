import { useMemo } from "react";
import type { Employee, ServiceZone } from "../rules/state/storedRecords";
import { textOf } from "../rules/values/json";
import { DetectedZone } from "../widgets/DetectedZone";
import { CityListEntry } from "../widgets/CityListEntry";
import { fieldId } from "../widgets/personEditor/clientForm";
import { checkedCity } from "./employeeForm";
import { TextField } from "../widgets/personEditor/FormField";
import type { SectionedEditor } from "../widgets/personEditor/useSectionedEditor";

type AddressProps = { editor: SectionedEditor; state: { employees?: readonly Employee[]; serviceZones?: readonly ServiceZone[] } };

/** Address: lines, city, postal code and the zone the city falls in. */
export function EmployeeAddressSection({ editor, state }: AddressProps) {
  const { form, setField, setMessage } = editor;
  const employees = state.employees;
  const known = useMemo(() => (employees ?? []).map((employee) => textOf(employee.city)).filter(Boolean), [employees]);
  const city = typeof form.city === "string" ? form.city : "";
  const add = (text: string) => {
    const message = checkedCity(text);
    if (message) setMessage(message);
    else setField("city", text.trim());
  };
  return (
    <div className="people-form-grid">
      <TextField label="Address Line 01" fieldKey="addressLine1" value={form.addressLine1} change={(v) => setField("addressLine1", v)} maxLength={500} required placeholder="ex: 11A, Main Road" />
      <TextField label="Address Line 02 (Optional)" fieldKey="addressLine2" value={form.addressLine2} change={(v) => setField("addressLine2", v)} maxLength={500} placeholder="ex: Apartment 2B" />
      <div id={fieldId("city")} className="people-city-entry">
        <CityListEntry label="City" id="employee-city" value={city} change={(text) => setField("city", text)} add={add} known={known} />
      </div>
      <TextField label="Postal Code" fieldKey="postalCode" value={form.postalCode} change={(v) => setField("postalCode", v)} maxLength={500} required placeholder="ex: 10230" data-text-kind="postal" />
      <DetectedZone state={state} city={city} />
    </div>
  );
}
