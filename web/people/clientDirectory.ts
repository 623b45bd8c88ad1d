// The client directory's rows: search over the clients' own values, the zone filter, the zone pill.
import type { Client, ServiceZone } from "../rules/state/storedRecords";
import { isRecord, textOf } from "../rules/values/json";
import { nationalDigits } from "../rules/values/phones";
import { zoneFinder } from "../rules/catalogs/serviceZones";
import { narrowingSearch } from "../widgets/narrowingSearch";

const PHONE_LIKE = /^[\d\s+()-]*\d[\d\s+()-]*$/;

interface SearchedValues {
  /** The client's own values and its contacts', lower-cased, the empty ones left out. */
  texts: readonly string[];
  /** The national digits of its phones and its contacts'. */
  phones: readonly string[];
}

// A client's searched values are read once per stored record (a saved client
// is a new record): each keystroke then only compares texts.
const searchedValues = new WeakMap<Client, SearchedValues>();

function valuesOf(client: Client): SearchedValues {
  let values = searchedValues.get(client);
  if (!values) {
    const contacts = Array.isArray(client.contacts) ? client.contacts.filter(isRecord) : [];
    const texts = [
      client.number, client.name, client.companyName, client.nic, client.phone, client.mobile, client.email,
      ...contacts.flatMap((contact) => [contact.name, contact.phone, contact.email, contact.role]),
    ].map((value) => textOf(value).toLowerCase());
    const phones = [client.phone, client.mobile, ...contacts.map((contact) => contact.phone)].map(nationalDigits);
    values = { texts: texts.filter(Boolean), phones: phones.filter(Boolean) };
    searchedValues.set(client, values);
  }
  return values;
}

const clientsHoldingText = narrowingSearch<Client>((client, needle) => valuesOf(client).texts.some((text) => text.includes(needle)));

export interface ClientFilters {
  search: string;
  zoneId: string;
}

/**
 * The clients the directory lists, in stored order: those of the zone that
 * match the search text, where one of its values contains it, ignoring case;
 * a number typed in any form (077 123 4567, +94 77...) also matches by its
 * national digits.
 */
export function clientDirectoryRows(clients: readonly Client[], { search, zoneId }: ClientFilters): readonly Client[] {
  const byText = clientsHoldingText(clients, search.toLowerCase());
  const digits = PHONE_LIKE.test(search) ? nationalDigits(search) : "";
  let found = byText;
  if (digits !== "") {
    const holdingText = new Set(byText);
    found = clients.filter((client) => holdingText.has(client) || valuesOf(client).phones.some((phone) => phone.includes(digits)));
  }
  return zoneId === "" ? found : found.filter((client) => client.zoneId === zoneId);
}

/** The zones the filter offers: every zone not switched off. */
export function filterZones(zones: readonly ServiceZone[]): ServiceZone[] {
  return zones.filter((zone) => zone.active !== false);
}

/** The name on a client's zone pill: its stored zone, else the zone of its city; empty for none. */
export function zonePillName(client: Client, zoneOf: ReturnType<typeof zoneFinder>): string {
  return textOf(client.zoneName) || textOf(zoneOf(client.city)?.name);
}

/** Address lines 1 and 2 joined with ", ". */
export function addressLines(record: { addressLine1?: unknown; addressLine2?: unknown }): string {
  return [record.addressLine1, record.addressLine2].map(textOf).filter((line) => line.trim() !== "").join(", ");
}
