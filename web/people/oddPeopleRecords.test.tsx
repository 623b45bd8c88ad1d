// @vitest-environment jsdom
import { buildClient, clientToForm } from "../rules/people/clients";
import type { Client, Employee } from "../rules/state/storedRecords";
import { buildEmployee } from "../rules/people/employees";
import { CLIENT_SCHEMA, EMPLOYEE_SCHEMA } from "../rules/state/recordSchemas";
import { describeOddRecordPages } from "../screenContract/oddRecordPages.fixture";
import { ClientsScreen } from "./ClientsScreen";
import { EmployeesScreen } from "./EmployeesScreen";

// Two people of each kind as their editors store them.
function clients(): Client[] {
  const people: Client[] = [];
  for (const [name, nic] of [["Nimal Perera", "199012345678"], ["Kamala Silva", "198812345678"]]) {
    const form = { ...clientToForm({}), clientType: "Individual / Residential", name, nic, phone: "771234567", email: "home@mail.lk", addressLine1: "12 Lake Rd", city: "Kandy", contacts: [{ name: "Sita", phone: "771112223", email: "", role: "Wife" }] };
    people.push(buildClient(form, null, people, {}));
  }
  return people;
}

function employees(): Employee[] {
  const people: Employee[] = [];
  for (const [name, nic] of [["Kavi Silva", "199512345678"], ["Ruwan Dias", "199212345678"]]) {
    const form = { name, email: "kavi@lankacool.lk", nic, gender: "Male", phone: "771234567", addressLine1: "11A, Main Road", city: "Dehiwala", postalCode: "10350", roles: ["Technician"], skills: ["AC Repair"], hourlyLaborCost: "1500", profilePhoto: "", certification: "NVQ", certificationExpiry: "2027-01-31" };
    people.push(buildEmployee(form, null, people, {}));
  }
  return people;
}

describeOddRecordPages([
  { page: "Clients", Screen: ClientsScreen, schema: CLIENT_SCHEMA, records: clients, sound: "CLT-0002" },
  { page: "Employees", Screen: EmployeesScreen, schema: EMPLOYEE_SCHEMA, records: employees, sound: "EMP-0002" },
]);
