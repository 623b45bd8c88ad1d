// The services directory's rows and the service editor's form.
import { storedFixedText } from "../rules/values/amounts";
import type { JsonRecord } from "../rules/values/json";
import { readStored, storedNumberText } from "../rules/values/storedNumbers";
import type { Service } from "../rules/catalogs/services";
import { matchesActive, matchesSearch } from "./catalogRows";

export interface ServiceFilters {
  search: string;
  status: string;
}

/** The services whose number or name hold the search, with the chosen status. */
export function serviceRows(services: readonly Service[], filters: ServiceFilters): Service[] {
  return services.filter((service) => matchesSearch([service.number, service.name], filters.search) && matchesActive(service.active, filters.status));
}

/** A new service's form: active, every text empty. */
export function newServiceForm(): JsonRecord {
  return { active: true, name: "", pricingType: "", standardFee: "", estimatedDuration: "", defaultInstructions: "" };
}

/** A service's length as its directory and details show it: "90 mins", or empty for a stored length that is not one. */
export function serviceDurationText(duration: unknown): string {
  return storedNumberText("duration", duration, " mins");
}

/** A stored service as the editor holds it: the fee as a decimal text (empty without one, or for one that is not an amount) and the duration as stored. */
export function serviceToForm(service: Service): JsonRecord {
  return {
    ...service,
    standardFee: storedFixedText(service.standardFeeCents, 2),
    estimatedDuration: String(readStored("duration", service.estimatedDuration) ?? ""),
  };
}
