// The towns a client city picker offers: the city list with the active zones' cities.
import { SRI_LANKA_CITIES } from "../../rules/values/cities";
import { byEnglishName } from "../../rules/values/nameOrder";
import { zoneCityOptions } from "../../rules/catalogs/serviceZones";
import type { ServiceZone } from "../../rules/state/storedRecords";

export interface CityOption {
  id: string;
  name: string;
}

let listOptions: Map<string, CityOption> | null = null;

function cityListOptions(): Map<string, CityOption> {
  listOptions ??= new Map(SRI_LANKA_CITIES.map((name) => [name.toLowerCase(), { id: `city:${name}`, name }]));
  return listOptions;
}

// By the zones they were made from: every editor opened on the same zones shares one list.
const optionsByZones = new WeakMap<readonly ServiceZone[], readonly CityOption[]>();

/** One entry per lower-cased name, a zone's city in place of the list's, sorted by name. */
export function clientCityOptions(zones: readonly ServiceZone[]): readonly CityOption[] {
  const known = optionsByZones.get(zones);
  if (known) return known;
  const byName = new Map(cityListOptions());
  for (const option of zoneCityOptions(zones)) byName.set(option.name.toLowerCase(), { id: option.id, name: option.name });
  const options = [...byName.values()].sort(byEnglishName);
  optionsByZones.set(zones, options);
  return options;
}
