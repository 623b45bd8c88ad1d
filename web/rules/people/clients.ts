// Clients with their addresses and additional contacts, and the sites and
// older assets that belong to them.
import { timestampOf } from "../values/dates";
import { IssueList, failOnFirstIssue, type FieldIssue } from "../values/fieldIssues";
import { imageDataUrlIssue } from "../values/imageDataUrl";
import { isBlank, isRecord, textOf, withFields, type JsonRecord } from "../values/json";
import { nationalDigits, phoneFieldIssue, storedPhone } from "../values/phones";
import { newRecordId, storedOrNextNumber } from "../state/recordNumbers";
import { zoneForCity } from "../catalogs/serviceZones";
import type { ServiceZone, Client, ClientContact, Site } from "../state/storedRecords";

export const CLIENT_TYPES = ["Individual / Residential", "Commercial / Business"] as const;
export const GENDERS = ["Male", "Female", "Other"] as const;
export const MAX_CLIENT_CONTACTS = 50;
export const CLIENT_PROFILE_VERSION = 1;
const NIC_PATTERN = /^(?:\d{12}|\d{9}[VX])$/i;

/** What the client editor works on: phones as national digits, every text present. */
export type ClientForm = JsonRecord;

export function isValidNic(value: string): boolean {
  return NIC_PATTERN.test(value.trim());
}

/** The NIC as stored: trimmed and upper-cased. */
export function storedNic(value: unknown): string {
  return textOf(value).trim().toUpperCase();
}

/** The issue of a NIC field: required unless told, and of the NIC form when filled. */
export function nicIssue(list: IssueList, value: unknown, section: number, required: boolean): void {
  const message = list.text("nic", value, section, { label: "NIC Number", required });
  if (!message && typeof value === "string" && value.trim() !== "" && !isValidNic(value)) {
    list.add("nic", "Enter A Valid NIC Number.", section);
  }
}

/** The picture issue shared by the client and employee forms. */
export function profilePhotoIssue(list: IssueList, value: unknown): void {
  const isMissing = value === undefined || value === null;
  if (!isMissing && typeof value !== "string") list.add("profilePhoto", "Choose A Valid Profile Picture.", 0);
  else list.add("profilePhoto", imageDataUrlIssue(value), 0);
}

const FORM_TEXT_KEYS = [
  "clientType", "companyName", "name", "nic", "gender", "email", "addressLine1", "addressLine2", "city", "profilePhoto",
] as const;

function firstSiteOf(client: Client, sites: readonly Site[]): Site | undefined {
  return sites.find((site) => site.clientId === client.id);
}

/** The editable form of a client; an address missing on the client is taken from its first site. */
export function clientToForm(client: Partial<Client>, state: { sites?: readonly Site[] } = {}): ClientForm {
  const texts: JsonRecord = {};
  for (const key of FORM_TEXT_KEYS) texts[key] = textOf(client[key]);
  const form: JsonRecord = withFields(client, texts);
  form.phone = nationalDigits(client.phone || client.mobile);
  form.secondaryPhone = nationalDigits(client.secondaryPhone);
  if (isBlank(client.addressLine1) && isBlank(client.addressLine2) && isBlank(client.city)) {
    const site = firstSiteOf(client as Client, state.sites ?? []);
    if (site) {
      form.addressLine1 = textOf(site.addressLine1) || textOf(site.address);
      form.addressLine2 = textOf(site.addressLine2);
      form.city = textOf(site.city);
    }
  }
  form.sameAsMain = client.sameAsMain ?? false;
  form.serviceAddress = client.serviceAddress ?? { addressLine1: "", addressLine2: "", city: "" };
  form.contacts = Array.isArray(client.contacts)
    ? client.contacts.map((contact) =>
        isRecord(contact)
          ? { ...contact, name: textOf(contact.name), phone: nationalDigits(contact.phone), email: textOf(contact.email), role: textOf(contact.role) }
          : contact,
      )
    : [];
  return form;
}

function mainAddress(form: ClientForm): JsonRecord {
  return { addressLine1: form.addressLine1, addressLine2: form.addressLine2, city: form.city };
}

function serviceAddressIssues(list: IssueList, form: ClientForm): void {
  if (form.sameAsMain !== undefined && typeof form.sameAsMain !== "boolean") {
    list.add("sameAsMain", "Choose A Valid Address Option.", 1);
  }
  if (form.serviceAddress !== undefined && !isRecord(form.serviceAddress)) {
    list.add("serviceAddress.addressLine1", "Enter A Valid Service Address.", 1);
    return;
  }
  const address = form.sameAsMain === true ? mainAddress(form) : (form.serviceAddress as JsonRecord | undefined) ?? {};
  if ([address.addressLine1, address.addressLine2, address.city].every(isBlank)) return;
  list.text("serviceAddress.addressLine1", address.addressLine1, 1, { label: "Service Address Line 01", required: true, maxLength: 500, multiline: true });
  list.text("serviceAddress.addressLine2", address.addressLine2, 1, { label: "Service Address Line 02", maxLength: 500, multiline: true });
  list.text("serviceAddress.city", address.city, 1, { label: "Service City", required: true, kind: "city", maxLength: 80 });
}

function contactIssues(list: IssueList, contacts: unknown): void {
  if (!Array.isArray(contacts) || contacts.length > MAX_CLIENT_CONTACTS) {
    list.add("contacts", "Keep Up To 50 Additional Contacts.", 2);
    return;
  }
  contacts.forEach((contact: unknown, i) => {
    const key = `contacts.${i}`;
    if (!isRecord(contact)) {
      list.add(key, "Enter A Valid Contact.", 2);
      return;
    }
    list.text(`${key}.name`, contact.name, 2, { label: "Contact Name", required: true });
    list.add(`${key}.phone`, phoneFieldIssue(contact.phone, "Mobile Phone", true), 2);
    list.text(`${key}.email`, contact.email, 2, { label: "Contact Email Address", kind: "email", maxLength: 254 });
    list.text(`${key}.role`, contact.role, 2, { label: "Contact Role" });
  });
}

/** Every issue of a client form, in the order the editor shows them. */
export function clientFormIssues(form: ClientForm): FieldIssue[] {
  const list = new IssueList();
  if (!(CLIENT_TYPES as readonly unknown[]).includes(form.clientType)) list.add("clientType", "Select Client Type.", 0);
  list.text("name", form.name, 0, { label: "Full Name", required: true });
  list.text("companyName", form.companyName, 0, { label: "Business / Company Name" });
  nicIssue(list, form.nic, 0, true);
  if (!isBlank(form.gender) && !(GENDERS as readonly unknown[]).includes(form.gender)) {
    list.add("gender", "Select A Valid Gender.", 0);
  }
  list.add("phone", phoneFieldIssue(form.phone, "Primary Number", true), 0);
  list.add("secondaryPhone", phoneFieldIssue(form.secondaryPhone, "Secondary Number", false), 0);
  list.text("email", form.email, 0, { label: "Email Address", kind: "email", maxLength: 254 });
  list.text("addressLine1", form.addressLine1, 1, { label: "Address Line 01", required: true, maxLength: 500, multiline: true });
  list.text("addressLine2", form.addressLine2, 1, { label: "Address Line 02", maxLength: 500, multiline: true });
  list.text("city", form.city, 1, { label: "City", required: true, kind: "city", maxLength: 80 });
  serviceAddressIssues(list, form);
  contactIssues(list, form.contacts);
  profilePhotoIssue(list, form.profilePhoto);
  return list.issues;
}

function trimmed(value: unknown): string {
  return textOf(value).trim();
}

function builtContact(contact: JsonRecord): ClientContact {
  return {
    ...contact,
    id: textOf(contact.id) || newRecordId(),
    name: trimmed(contact.name),
    phone: storedPhone(contact.phone),
    email: trimmed(contact.email),
    role: trimmed(contact.role),
  };
}

/** The zone fields of a city among the zones, or two empty texts. */
export function zoneFieldsOf(zones: readonly ServiceZone[] | undefined, city: unknown): { zoneId: string; zoneName: string } {
  const zone = zoneForCity(zones ?? [], city);
  return zone ? { zoneId: zone.id, zoneName: textOf(zone.name) } : { zoneId: "", zoneName: "" };
}

/** The stored client of a checked form; fails with the first issue. */
export function buildClient(
  form: ClientForm,
  stored: Client | null | undefined,
  clients: readonly Client[],
  state: { serviceZones?: readonly ServiceZone[] },
): Client {
  failOnFirstIssue(clientFormIssues(form));
  const main = { addressLine1: trimmed(form.addressLine1), addressLine2: trimmed(form.addressLine2), city: trimmed(form.city) };
  const service = isRecord(form.serviceAddress)
    ? { addressLine1: trimmed(form.serviceAddress.addressLine1), addressLine2: trimmed(form.serviceAddress.addressLine2), city: trimmed(form.serviceAddress.city) }
    : { addressLine1: "", addressLine2: "", city: "" };
  const primary = storedPhone(form.phone);
  return {
    ...stored,
    ...form,
    id: stored?.id ?? newRecordId(),
    number: storedOrNextNumber(stored, clients, "CLT"),
    profileVersion: CLIENT_PROFILE_VERSION,
    name: trimmed(form.name),
    companyName: trimmed(form.companyName),
    email: trimmed(form.email),
    ...main,
    phone: primary,
    mobile: primary,
    secondaryPhone: storedPhone(form.secondaryPhone),
    nic: storedNic(form.nic),
    contacts: (form.contacts as JsonRecord[]).map(builtContact),
    serviceAddress: form.sameAsMain === true ? { ...main } : service,
    updatedAt: timestampOf(),
    ...zoneFieldsOf(state.serviceZones, main.city),
  };
}

/** The client a checked form saves: the state's client it edits, brought up to the form, or a new one numbered after the others. */
export function clientOfForm(form: ClientForm, state: { clients?: readonly Client[]; serviceZones?: readonly ServiceZone[] }): Client {
  const clients = state.clients ?? [];
  return buildClient(form, clients.find((client) => client.id === form.id), clients, state);
}

/** The editor's form of a stored client of the workspace, if it is there. */
export function clientFormIn(workspace: { state: { clients?: readonly Client[]; sites?: readonly Site[] } }, id: string): ClientForm | undefined {
  const client = (workspace.state.clients ?? []).find((entry) => entry.id === id);
  return client && clientToForm(client, workspace.state);
}
