import { zoneForCity } from "../../rules/catalogs/serviceZones";import type { ServiceZone } from "../../rules/state/storedRecords";
import { SearchSelect } from "../SearchSelect";
import { clientCityOptions, type CityOption } from "./cityOptions";

type ClientCityPickerProps = {
  label: string;
  value: string;
  change: (value: string) => void;
  state: { serviceZones?: readonly ServiceZone[] };
  id: string;
};

const NO_ZONES: readonly ServiceZone[] = [];

/** A city field with the towns and zone cities as suggestions; any typed text stays as the value. */
export function ClientCityPicker({ label, value, change, state, id }: ClientCityPickerProps) {
  const zones = state.serviceZones ?? NO_ZONES;
  const options = clientCityOptions(zones);
  const zone = zoneForCity(zones, value);
  return (
    <div className="people-city">
      <SearchSelect<CityOption>
        textKind="city"
        label={label}
        value={value}
        options={options}
        renderOption={(option) => option.name}
        onChange={change}
        onSelect={(option) => change(option.name)}
        empty="Use the city you typed"
        placeholder="Select or type a city"
        id={id}
        browseAll
        maxLength={80}
        searchIcon={false}
      />
      {zone && <span className="people-zone-pill">{zone.name}</span>}
    </div>
  );
}
