import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { buildClient, clientFormIssues, clientToForm, type ClientForm } from "./clients";
import type { Client, ServiceZone } from "../state/storedRecords";

const validForm = (overrides: ClientForm = {}): ClientForm => ({
  clientType: "Individual / Residential",
  name: "Nimal Perera",
  companyName: "",
  nic: "199512345678",
  gender: "",
  phone: "771234567",
  secondaryPhone: "",
  email: "",
  addressLine1: "No. 42, Galle Road",
  addressLine2: "",
  city: "Colombo 03",
  sameAsMain: false,
  serviceAddress: { addressLine1: "", addressLine2: "", city: "" },
  contacts: [],
  profilePhoto: "",
  ...overrides,
});

const zones: ServiceZone[] = [
  { id: "z-west", number: "ZON-0001", name: "Zone A", cities: ["colombo 3", "Dehiwala"], active: true },
];

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-02-01T06:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

describe("clientFormIssues", () => {
  it("finds nothing wrong with a complete form", () => {
    expect(clientFormIssues(validForm())).toEqual([]);
  });

  it.each<[ClientForm, string, string, number]>([
    [{ clientType: "" }, "clientType", "Select Client Type.", 0],
    [{ name: "  " }, "name", "Full Name Is Required.", 0],
    [{ companyName: "x".repeat(181) }, "companyName", "Business / Company Name Must Be 180 Characters Or Fewer.", 0],
    [{ nic: "" }, "nic", "NIC Number Is Required.", 0],
    [{ nic: "12345678901" }, "nic", "Enter A Valid NIC Number.", 0],
    [{ nic: "951234567A" }, "nic", "Enter A Valid NIC Number.", 0],
    [{ gender: "Unknown" }, "gender", "Select A Valid Gender.", 0],
    [{ phone: "" }, "phone", "Enter A Valid Primary Number.", 0],
    [{ phone: "7712345" }, "phone", "Enter A Valid Primary Number.", 0],
    [{ secondaryPhone: "12" }, "secondaryPhone", "Enter A Valid Secondary Number.", 0],
    [{ email: "nimal@" }, "email", "Enter A Valid Email Address.", 0],
    [{ email: "nimal@example.lk\n" }, "email", "Email Address Contains Invalid Characters.", 0],
    [{ addressLine1: "" }, "addressLine1", "Address Line 01 Is Required.", 1],
    [{ addressLine2: "x".repeat(501) }, "addressLine2", "Address Line 02 Must Be 500 Characters Or Fewer.", 1],
    [{ city: "" }, "city", "City Is Required.", 1],
    [{ city: "123" }, "city", "Enter A Valid City / Town Name.", 1],
    [{ sameAsMain: "yes" }, "sameAsMain", "Choose A Valid Address Option.", 1],
    [{ serviceAddress: "Kandy" }, "serviceAddress.addressLine1", "Enter A Valid Service Address.", 1],
    [{ serviceAddress: { addressLine1: "", addressLine2: "", city: "Kandy" } }, "serviceAddress.addressLine1", "Service Address Line 01 Is Required.", 1],
    [{ serviceAddress: { addressLine1: "1 Hill St", addressLine2: "", city: "" } }, "serviceAddress.city", "Service City Is Required.", 1],
    [{ contacts: "none" }, "contacts", "Keep Up To 50 Additional Contacts.", 2],
    [{ contacts: Array(51).fill({ name: "A", phone: "771234567" }) }, "contacts", "Keep Up To 50 Additional Contacts.", 2],
    [{ contacts: ["Sunil"] }, "contacts.0", "Enter A Valid Contact.", 2],
    [{ contacts: [{ name: "", phone: "771234567" }] }, "contacts.0.name", "Contact Name Is Required.", 2],
    [{ contacts: [{ name: "Sunil", phone: "" }] }, "contacts.0.phone", "Enter A Valid Mobile Phone.", 2],
    [{ contacts: [{ name: "Sunil", phone: "771234567", email: "x" }] }, "contacts.0.email", "Enter A Valid Email Address.", 2],
    [{ contacts: [{ name: "Sunil", phone: "771234567", role: "Site\nManager" }] }, "contacts.0.role", "Contact Role Contains Invalid Characters.", 2],
    [{ contacts: [{ name: "Sunil", phone: "771234567", email: "sunil@example.lk\n" }] }, "contacts.0.email", "Contact Email Address Contains Invalid Characters.", 2],
    [{ profilePhoto: 7 }, "profilePhoto", "Choose A Valid Profile Picture.", 0],
    [{ profilePhoto: "data:image/png;base64,/9j/" }, "profilePhoto", "The Image Content Does Not Match Its File Type.", 0],
  ])("%j gives one issue", (overrides, key, message, section) => {
    expect(clientFormIssues(validForm(overrides))).toEqual([{ key, message, section }]);
  });

  it("accepts what the rules allow", () => {
    for (const overrides of [
      { nic: "951234567v" },
      { nic: "951234567X" },
      { gender: "Female" },
      { phone: "+94 77 123 4567", secondaryPhone: "0112345678" },
      { addressLine1: "No. 42,\nGalle Road" },
      { serviceAddress: { addressLine1: "1 Hill St", addressLine2: "", city: "Kandy" } },
      { addressLine2: "Near the\nclock tower", serviceAddress: { addressLine1: "1 Hill St,\nUpper Lake Rd", addressLine2: "", city: "Kandy" } },
      { contacts: [{ name: "Sunil", phone: "0779876543", email: "", role: "Site Manager" }] },
    ]) {
      expect(clientFormIssues(validForm(overrides))).toEqual([]);
    }
  });

  it("checks the main address as the service address when they are the same", () => {
    const issues = clientFormIssues(validForm({ sameAsMain: true, city: "" }));
    expect(issues.map((issue) => issue.key)).toEqual(["city", "serviceAddress.city"]);
  });

  it("lists every issue in the editor's order", () => {
    const issues = clientFormIssues(validForm({ clientType: "", city: "", contacts: [{}], name: "" }));
    expect(issues.map((issue) => issue.key)).toEqual(["clientType", "name", "city", "contacts.0.name", "contacts.0.phone"]);
  });
});

describe("clientToForm", () => {
  it("gives national digits and empty texts", () => {
    const form = clientToForm({ id: "c1", name: "Nimal", phone: "+94771234567", secondaryPhone: "+94112345678", contacts: [{ id: "k", name: "Sunil", phone: "+94779876543", email: "", role: "" }] });
    expect(form).toMatchObject({
      phone: "771234567",
      secondaryPhone: "112345678",
      companyName: "",
      nic: "",
      sameAsMain: false,
      serviceAddress: { addressLine1: "", addressLine2: "", city: "" },
      contacts: [{ id: "k", name: "Sunil", phone: "779876543", email: "", role: "" }],
    });
  });

  it("falls back to the mobile and to the first site's address", () => {
    const state = {
      sites: [
        { id: "s0", clientId: "other", name: "Other", address: "Elsewhere" },
        { id: "s1", clientId: "c1", name: "Home", address: "7 Lake Rd", city: "Kandy" },
        { id: "s2", clientId: "c1", name: "Shop", addressLine1: "9 Main St", city: "Galle" },
      ],
    };
    const form = clientToForm({ id: "c1", name: "Old Client", mobile: "0771234567" }, state);
    expect(form).toMatchObject({ phone: "771234567", addressLine1: "7 Lake Rd", addressLine2: "", city: "Kandy" });
  });
});

describe("buildClient", () => {
  const existing: Client[] = [{ id: "c1", number: "CLT-0007" }, { id: "c2", number: "legacy" }];

  it("builds a new client with its number, stored phones and zone", () => {
    const client = buildClient(
      validForm({ name: " Nimal Perera ", nic: " 951234567v ", phone: "0771234567", secondaryPhone: "+94 11 234 5678", email: " nimal@example.lk " }),
      null,
      existing,
      { serviceZones: zones },
    );
    expect(client).toMatchObject({
      number: "CLT-0008",
      profileVersion: 1,
      name: "Nimal Perera",
      nic: "951234567V",
      phone: "+94771234567",
      mobile: "+94771234567",
      secondaryPhone: "+94112345678",
      email: "nimal@example.lk",
      zoneId: "z-west",
      zoneName: "Zone A",
      updatedAt: "2025-02-01T06:00:00.000Z",
    });
    expect(client.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it("keeps the stored id, number and other fields", () => {
    const stored: Client = { id: "c1", number: "CLT-0007", passId: "QUORIN-0A1B2C3D", name: "Old" };
    const client = buildClient(validForm({ city: "Kandy" }), stored, existing, { serviceZones: zones });
    expect(client).toMatchObject({ id: "c1", number: "CLT-0007", passId: "QUORIN-0A1B2C3D", name: "Nimal Perera", zoneId: "", zoneName: "" });
  });

  it("copies the main address when the service address is the same", () => {
    const client = buildClient(
      validForm({ sameAsMain: true, addressLine2: " Flat 2 ", serviceAddress: { addressLine1: "Other", addressLine2: "", city: "Galle" } }),
      null,
      [],
      {},
    );
    expect(client.serviceAddress).toEqual({ addressLine1: "No. 42, Galle Road", addressLine2: "Flat 2", city: "Colombo 03" });
    expect(client.number).toBe("CLT-0001");
  });

  it("gives each contact an id and a stored phone", () => {
    const client = buildClient(validForm({ contacts: [{ id: "k1", name: " Sunil ", phone: "0779876543" }, { name: "Kamal", phone: "779876540", email: " k@x.lk " }] }), null, [], {});
    expect(client.contacts?.[0]).toEqual({ id: "k1", name: "Sunil", phone: "+94779876543", email: "", role: "" });
    expect(client.contacts?.[1]).toMatchObject({ name: "Kamal", phone: "+94779876540", email: "k@x.lk" });
    expect(client.contacts?.[1].id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it("fails with the first issue", () => {
    expect(() => buildClient(validForm({ phone: "12345", nic: "x" }), null, [], {})).toThrow("Enter A Valid NIC Number.");
  });

  it("builds a client whose form passes its own check", () => {
    const client = buildClient(validForm({ contacts: [{ name: "Sunil", phone: "0779876543" }] }), null, [], {});
    expect(clientFormIssues(clientToForm(client))).toEqual([]);
  });
});
