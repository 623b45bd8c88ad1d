// The customer as a quotation keeps it: typed by hand, or taken from a saved
// client with its service address.
import { fail } from "../values/failure";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { plainText, type PlainTextRule } from "../values/plainTexts";
import { EMAIL_PATTERN, validateText, type TextRule } from "../values/textValidation";

const MAX_CUSTOMER_TEXT = 500;

export interface CustomerSnapshot {
  name: string;
  nic: string;
  mobile: string;
  secondaryPhone: string;
  email: string;
  city: string;
  addressLine1: string;
  addressLine2: string;
  postalCode: string;
}

type CustomerKey = keyof CustomerSnapshot;

const TYPED_LABELS: ReadonlyArray<[CustomerKey, string]> = [
  ["name", "Customer name"],
  ["nic", "Identification number"],
  ["mobile", "Mobile number"],
  ["secondaryPhone", "Secondary phone"],
  ["email", "Customer email"],
  ["city", "City"],
  ["addressLine1", "Address line 1"],
  ["addressLine2", "Address line 2"],
  ["postalCode", "Postal code"],
];
const MAIN_FIELDS: readonly CustomerKey[] = ["name", "mobile", "city", "addressLine1"];

const SAVED_CLIENT_RULES: ReadonlyArray<[CustomerKey, Partial<TextRule> & { label: string }]> = [
  ["name", { label: "Client Name", required: true, maxLength: 180 }],
  ["mobile", { label: "Primary Number", required: true, kind: "phone", maxLength: 40 }],
  ["secondaryPhone", { label: "Secondary Number", kind: "phone", maxLength: 40 }],
  ["email", { label: "Email", kind: "email", maxLength: 254 }],
  ["addressLine1", { label: "Saved Address Line 01", required: true, maxLength: 500, multiline: true }],
  ["addressLine2", { label: "Saved Address Line 02", maxLength: 500, multiline: true }],
  ["city", { label: "Saved City", required: true, kind: "city", maxLength: 80 }],
  ["postalCode", { label: "Saved Postal Code", kind: "postal" }],
];

// The text rules of the typed fields for each choice of what is required.
function typedRules(mainRequired: boolean, postalRequired: boolean): ReadonlyArray<[CustomerKey, PlainTextRule]> {
  return TYPED_LABELS.map(([key, label]) => {
    const required = (mainRequired && MAIN_FIELDS.includes(key)) || (postalRequired && key === "postalCode");
    return [key, { label, max: MAX_CUSTOMER_TEXT, required }];
  });
}

const TYPED_RULES = [[typedRules(false, false), typedRules(false, true)], [typedRules(true, false), typedRules(true, true)]];

/** The snapshot of typed customer fields, trimmed; the main fields and the postal code required as told. */
export function typedCustomerSnapshot(fields: unknown, mainRequired: boolean, postalRequired: boolean): CustomerSnapshot {
  const source = isRecord(fields) ? fields : {};
  // Made in its final shape, so that filling it in adds no keys.
  const snapshot: CustomerSnapshot = { name: "", nic: "", mobile: "", secondaryPhone: "", email: "", city: "", addressLine1: "", addressLine2: "", postalCode: "" };
  for (const [key, rule] of TYPED_RULES[mainRequired ? 1 : 0][postalRequired ? 1 : 0]) {
    snapshot[key] = plainText(source[key], rule);
  }
  if (snapshot.email !== "" && !EMAIL_PATTERN.test(snapshot.email)) fail("Enter a valid customer email address.");
  return snapshot;
}

/** The snapshot of a saved client, its address from its service address, else from itself or its first site. */
export function savedClientSnapshot(state: { clients?: readonly JsonRecord[]; sites?: readonly JsonRecord[] }, clientId: unknown): CustomerSnapshot {
  const client = (state.clients ?? []).find((candidate) => candidate.id === clientId);
  if (!client || clientId === undefined || clientId === "") fail("Select A Saved Client.");
  const site = (state.sites ?? []).find((candidate) => candidate.clientId === client.id) ?? {};
  const service = isRecord(client.serviceAddress) ? client.serviceAddress : {};
  const address = textOf(service.addressLine1).trim()
    ? { addressLine1: textOf(service.addressLine1), addressLine2: textOf(service.addressLine2), city: textOf(service.city) }
    : {
        addressLine1: textOf(client.addressLine1) || textOf(site.addressLine1) || textOf(site.address),
        addressLine2: textOf(client.addressLine1) ? textOf(client.addressLine2) : textOf(site.addressLine2),
        city: textOf(client.city) || textOf(site.city),
      };
  const snapshot: CustomerSnapshot = {
    name: textOf(client.name),
    nic: textOf(client.nic),
    mobile: textOf(client.mobile) || textOf(client.phone),
    secondaryPhone: textOf(client.secondaryPhone),
    email: textOf(client.email),
    ...address,
    postalCode: textOf(client.postalCode) || textOf(site.postalCode),
  };
  for (const [key, rule] of SAVED_CLIENT_RULES) {
    const message = validateText(snapshot[key], rule);
    if (message) fail(`${message} Update The Client Profile.`);
  }
  return snapshot;
}

/** The service address of a customer on one line: the non-empty address lines, city and postal code, joined with ", ". */
export function joinAddress(customer: JsonRecord | null | undefined): string {
  const source = customer ?? {};
  return ["addressLine1", "addressLine2", "city", "postalCode"].map((key) => textOf(source[key])).filter((part) => part !== "").join(", ");
}
