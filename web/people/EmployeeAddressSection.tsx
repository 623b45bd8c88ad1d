import { useMemo } from "react";
import type { Employee } from "../rules/employees";
import type { ServiceZone } from "../rules/serviceZones";
import { DetectedZone } from "../shell/DetectedZone";
import { SearchSelect } from "../shell/SearchSelect";
import { fieldId } from "./clientForm";
import { employeeCityOptions } from "./employeeForm";
import { TextField } from "./FormField";
import type { SectionedEditor } from "./useSectionedEditor";

type AddressProps = { editor: SectionedEditor; state: { employees?: readonly Employee[]; serviceZones?: readonly ServiceZone[] } };

/** Address: lines, city, postal code and the zone the city falls in. */
export function EmployeeAddressSection({ editor, state }: AddressProps) {
  const { form, setField, isMarked } = editor;
  const employees = state.employees;
  const cities = useMemo(() => employeeCityOptions(employees ?? []), [employees]);
  const city = typeof form.city === "string" ? form.city : "";
  return (
    <div className="people-form-grid">
      <TextField label="Address Line 01" fieldKey="addressLine1" value={form.addressLine1} change={(v) => setField("addressLine1", v)} invalid={isMarked("addressLine1")} maxLength={500} required placeholder="ex: 11A, Main Road" />
      <TextField label="Address Line 02 (Optional)" fieldKey="addressLine2" value={form.addressLine2} change={(v) => setField("addressLine2", v)} invalid={isMarked("addressLine2")} maxLength={500} placeholder="ex: Apartment 2B" />
      <SearchSelect
        label="City"
        id={fieldId("city")}
        value={city}
        options={cities}
        renderOption={(option) => option.name}
        onChange={(v) => setField("city", v)}
        onSelect={(option) => setField("city", option.name)}
        placeholder="Select or type a city"
        empty="Use the city you typed"
        maxLength={80}
        invalid={isMarked("city")}
        searchIcon={false}
      />
      <TextField label="Postal Code" fieldKey="postalCode" value={form.postalCode} change={(v) => setField("postalCode", v)} invalid={isMarked("postalCode")} maxLength={500} required placeholder="ex: 10230" />
      <DetectedZone state={state} city={city} />
    </div>
  );
}
