import { useMemo } from "react";
import { Plus } from "lucide-react";
import { SRI_LANKA_CITIES } from "../rules/values/cities";
import { byEnglishName } from "../rules/values/nameOrder";
import { normalizeCity } from "../rules/catalogs/serviceZones";
import { SearchSelect } from "./SearchSelect";
import "./cityListEntry.css";

const MAX_CITY_LENGTH = 80;

type CityOption = { id: string; name: string };

/** The Sri Lankan towns with the known names, one per city form (a known spelling wins), sorted by name. */
export function citySuggestions(known: readonly string[]): CityOption[] {
  const byForm = new Map<string, string>();
  for (const city of SRI_LANKA_CITIES) byForm.set(normalizeCity(city), city);
  for (const city of known) {
    const form = normalizeCity(city);
    if (form) byForm.set(form, city.trim());
  }
  return [...byForm.entries()]
    .map(([id, name]) => ({ id, name }))
    .sort(byEnglishName);
}

type CityListEntryProps = {
  value: string;
  change: (text: string) => void;
  add: (city: string) => void;
  known: readonly string[];
  label?: string;
  id?: string;
};

/** The entry that adds one city or town at a time: a suggestion, Enter on the typed text, or "Add". */
export function CityListEntry({ value, change, add, known, label = "Mapped Cities / Towns", id = "zone-city-options" }: CityListEntryProps) {
  const options = useMemo(() => citySuggestions(known), [known]);
  return (
    <div className="zone-city-entry">
      <SearchSelect
        id={`${id}-input`}
        textKind="city"
        label={label}
        value={value}
        options={options}
        searchText={(option) => option.id}
        renderOption={(option) => option.name}
        onChange={change}
        onSelect={(option) => add(option.name)}
        onEnterText={add}
        empty="Type a city and choose Add"
        placeholder="Select or type a city"
        browseAll
        maxLength={MAX_CITY_LENGTH}
        searchIcon={false}
      />
      <button type="button" className="zone-city-add" onClick={() => add(value)}>
        <Plus size={16} aria-hidden="true" />
        Add
      </button>
    </div>
  );
}
