// The label and value pairs of the read-only person details.
import { storedMoneyText } from "../rules/values/amounts";
import type { Client } from "../rules/people/clients";
import { employeeRoles, type Employee } from "../rules/people/employees";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { formatPhone } from "../rules/values/phones";

export type Pair = readonly [label: string, value: string];

function joined(parts: readonly unknown[], separator: string): string {
  return parts.map(textOf).filter((part) => part.trim() !== "").join(separator);
}

/** Address line 1, line 2 and city, the filled ones joined with ", ". */
export function addressText(address: unknown): string {
  return isRecord(address) ? joined([address.addressLine1, address.addressLine2, address.city], ", ") : "";
}

export function clientDetailPairs(client: Client): Pair[] {
  return [
    ["Client ID", textOf(client.number)],
    ["Client Type", textOf(client.clientType)],
    ["Business / Company Name", textOf(client.companyName)],
    ["Full Name", textOf(client.name)],
    ["NIC Number", textOf(client.nic)],
    ["Gender", textOf(client.gender)],
    ["Primary Number", formatPhone(client.phone) || formatPhone(client.mobile)],
    ["Secondary Number", formatPhone(client.secondaryPhone)],
    ["Email Address", textOf(client.email)],
    ["Main Address", addressText(client)],
    ["Service Zone", textOf(client.zoneName)],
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
  return [
    ["Employee ID", textOf(employee.number)],
    ["Employee Name", textOf(employee.name)],
    ["Employee Email", textOf(employee.email)],
    ["NIC Number", textOf(employee.nic)],
    ["Gender", textOf(employee.gender)],
    ["Primary Number", formatPhone(employee.phone)],
    ["Secondary Number", formatPhone(employee.secondaryPhone)],
    ["Address Line 01", textOf(employee.addressLine1) || textOf(employee.homeAddress)],
    ["Address Line 02", textOf(employee.addressLine2)],
    ["City", textOf(employee.city)],
    ["Postal Code", textOf(employee.postalCode)],
    ["Position / Roles", joined(employeeRoles(employee), ", ")],
    ["Status", employee.active === false ? "Inactive" : "Active"],
    ["Service Zone", textOf(employee.zoneName)],
    ["Skills / Specializations", skills],
    ["Certification / Qualification", textOf(employee.certification)],
    ["Certification Expiry", textOf(employee.certificationExpiry)],
    ["Hourly Labor Cost", cost && `${cost} / Hr`],
  ];
}
