// The client search of the request editor: what it matches and what each
// suggestion and the chosen client's card show.
import { nextRecordNumber } from "../../rules/state/recordNumbers";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { formatPhone } from "../../rules/values/phones";
import type { CustomerSnapshot } from "../../rules/requests/customers";

const SEARCHED_FIELDS = ["number", "name", "mobile", "phone", "nic", "email"] as const;

/** The text a client is found by: its number, name, phones, identification number and e-mail. */
export function clientSearchText(client: JsonRecord): string {
  return SEARCHED_FIELDS.map((key) => textOf(client[key])).join(" ");
}

// A suggestion's phone: the mobile, else the phone, formatted.
function suggestionPhone(client: JsonRecord): string {
  const phone = textOf(client.mobile) || textOf(client.phone);
  return phone ? formatPhone(phone) : "";
}

/** The second line of a suggestion: the number, then " · " and the formatted mobile or phone. */
export function clientSuggestionDetail(client: JsonRecord): string {
  return [textOf(client.number), suggestionPhone(client)].filter(Boolean).join(" · ");
}

/** What a client suggestion is read as: "Sea View Hotel, CLT-0101, +94 77 123 4567". */
export function clientSuggestionName(client: JsonRecord): string {
  return [textOf(client.name), textOf(client.number), suggestionPhone(client)].filter(Boolean).join(", ");
}

/** The chosen client's contact line: the formatted mobile, then " · " and the e-mail when there is one. */
export function customerContactLine(customer: CustomerSnapshot): string {
  const mobile = formatPhone(customer.mobile);
  return customer.email ? `${mobile} · ${customer.email}` : mobile;
}

/** The customer's address lines and city joined with ", ". */
export function customerAddressLine(customer: CustomerSnapshot): string {
  return [customer.addressLine1, customer.addressLine2, customer.city].filter((part) => part !== "").join(", ");
}

/** The number a client shows in its editor: its own, else the next "CLT" number. */
export function clientNumberFor(clients: readonly JsonRecord[], id: unknown): string {
  return textOf(clients.find((client) => client.id === id)?.number) || nextRecordNumber(clients, "CLT");
}
