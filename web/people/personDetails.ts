// The label and value pairs of the read-only person details.
import { storedMoneyText } from "../rules/values/amounts";
import type { Client, Employee } from "../rules/state/storedRecords";
import { employeeRoles } from "../rules/people/employees";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { formatPhone } from "../rules/values/phones";
import { CLIENT_SCHEMA, EMPLOYEE_SCHEMA, shownMember } from "../rules/state/recordSchemas";

export type Pair = readonly [label: string, value: string];

function joined(parts: readonly unknown[], separator: string): string {
  return parts.map(textOf).filter((part) => part.trim() !== "").join(separator);
}

/** Address line 1, line 2 and city, the filled ones joined with ", ". */
export function addressText(address: unknown): string {
  return isRecord(address) ? joined([address.addressLine1, address.addressLine2, address.city], ", ") : "";
}

export function clientDetailPairs(client: Client): Pair[] {
  const shown = (name: string) => shownMember(CLIENT_SCHEMA, client, name);
  return [
    ["Client ID", shown("number")],
    ["Client Type", shown("clientType")],
    ["Business / Company Name", shown("companyName")],
    ["Full Name", shown("name")],
    ["NIC Number", shown("nic")],
    ["Gender", shown("gender")],
    ["Primary Number", formatPhone(client.phone) || formatPhone(client.mobile)],
    ["Secondary Number", formatPhone(client.secondaryPhone)],
    ["Email Address", shown("email")],
    ["Main Address", addressText(client)],
    ["Service Zone", shown("zoneName")],
    ["Service / Company Address", addressText(client.serviceAddress)],
  ];
}

/** A contact's formatted phone, e-mail and role, the filled ones joined with " · ". */
export function contactLine(contact: JsonRecord): string {
  return joined([formatPhone(contact.phone), contact.email, contact.role], " · ");
}

export function employeeDetailPairs(employee: Employee): Pair[] {
  const skills = Array.isArray(employee.skills) ? joined(employee.skills, ", ") : textOf(employee.skills);
  const cost = storedMoneyText(employee.hourlyLaborCostCents, "LKR");
  const shown = (name: string) => shownMember(EMPLOYEE_SCHEMA, employee, name);
  return [
    ["Employee ID", shown("number")],
    ["Employee Name", shown("name")],
    ["Employee Email", shown("email")],
    ["NIC Number", shown("nic")],
    ["Gender", shown("gender")],
    ["Primary Number", formatPhone(employee.phone)],
    ["Secondary Number", formatPhone(employee.secondaryPhone)],
    ["Address Line 01", shown("addressLine1") || shown("homeAddress")],
    ["Address Line 02", shown("addressLine2")],
    ["City", shown("city")],
    ["Postal Code", shown("postalCode")],
    ["Position / Roles", joined(employeeRoles(employee), ", ")],
    ["Status", employee.active === false ? "Inactive" : "Active"],
    ["Service Zone", shown("zoneName")],
    ["Skills / Specializations", skills],
    ["Certification / Qualification", shown("certification")],
    ["Certification Expiry", shown("certificationExpiry")],
    ["Hourly Labor Cost", cost && `${cost} / Hr`],
  ];
}
