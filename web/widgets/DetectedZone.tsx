import { zoneForCity } from "../rules/catalogs/serviceZones";import type { ServiceZone } from "../rules/state/storedRecords";
import { Field } from "./Field";

type DetectedZoneProps = {
  state: { serviceZones?: readonly ServiceZone[] };
  city: string;
  detected?: boolean;
};

/** The service zone a city falls in: a live pill while detecting, else a read-only field. */
export function DetectedZone({ state, city, detected = false }: DetectedZoneProps) {
  const zone = zoneForCity(state.serviceZones ?? [], city);
  if (!detected) {
    return (
      <Field label="Service Zone">
        <input readOnly aria-label="Service Zone" value={zone?.name ?? ""} placeholder="ex: Zone A - Colombo South" />
      </Field>
    );
  }
  const shown = zone ? (zone.name ?? "") : city.trim() ? "No Matching Zone" : "Select A City";
  return (
    <div className="field detected-zone">
      <span>Service Zone</span>
      <output aria-label="Detected Service Zone" aria-live="polite">
        <span className="people-zone-pill">{shown}</span>
      </output>
    </div>
  );
}
