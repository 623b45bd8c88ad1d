// The towns a client city picker offers: the city list with the active zones' cities.
import { SRI_LANKA_CITIES } from "../rules/cities";
import { zoneCityOptions, type ServiceZone } from "../rules/serviceZones";

export interface CityOption {
  id: string;
  name: string;
}

let listOptions: Map<string, CityOption> | null = null;

function cityListOptions(): Map<string, CityOption> {
  listOptions ??= new Map(SRI_LANKA_CITIES.map((name) => [name.toLowerCase(), { id: `city:${name}`, name }]));
  return listOptions;
}

/** One entry per lower-cased name, a zone's city in place of the list's, sorted by name. */
export function clientCityOptions(zones: readonly ServiceZone[]): CityOption[] {
  const byName = new Map(cityListOptions());
  for (const option of zoneCityOptions(zones)) byName.set(option.name.toLowerCase(), { id: option.id, name: option.name });
  return [...byName.values()].sort((a, b) => a.name.localeCompare(b.name, "en"));
}
