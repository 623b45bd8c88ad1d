// The client directory's rows: search over the clients' own values, the zone filter, the zone pill.
import type { Client } from "../rules/clients";
import { isRecord, textOf } from "../rules/json";
import { nationalDigits } from "../rules/phones";
import { zoneFinder, type ServiceZone } from "../rules/serviceZones";

const PHONE_LIKE = /^[\d\s+()-]*\d[\d\s+()-]*$/;

function searchedTexts(client: Client): string[] {
  const contacts = Array.isArray(client.contacts) ? client.contacts.filter(isRecord) : [];
  return [
    client.number, client.name, client.companyName, client.nic, client.phone, client.mobile, client.email,
    ...contacts.flatMap((contact) => [contact.name, contact.phone, contact.email, contact.role]),
  ].map(textOf);
}

function phonesOf(client: Client): string[] {
  const contacts = Array.isArray(client.contacts) ? client.contacts.filter(isRecord) : [];
  return [client.phone, client.mobile, ...contacts.map((contact) => contact.phone)].map(nationalDigits).filter(Boolean);
}

/**
 * Whether a client matches the search text: one of its values contains it,
 * ignoring case; a number typed in any form (077 123 4567, +94 77...) also
 * matches by its national digits.
 */
export function clientMatches(client: Client, search: string): boolean {
  if (search === "") return true;
  const needle = search.toLowerCase();
  if (searchedTexts(client).some((text) => text.toLowerCase().includes(needle))) return true;
  const digits = PHONE_LIKE.test(search) ? nationalDigits(search) : "";
  return digits !== "" && phonesOf(client).some((phone) => phone.includes(digits));
}

export interface ClientFilters {
  search: string;
  zoneId: string;
}

/** The clients the directory lists, in stored order. */
export function clientDirectoryRows(clients: readonly Client[], { search, zoneId }: ClientFilters): Client[] {
  return clients.filter((client) => clientMatches(client, search) && (zoneId === "" || client.zoneId === zoneId));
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
