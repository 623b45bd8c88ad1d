import { describe, expect, it } from "vitest";
import { clientFormIssues, MAX_CLIENT_CONTACTS } from "../../rules/people/clients";
import { addContact, canAddContact, issueTarget, newClientForm, removeContact, setFormField, withSameAsMain } from "./clientForm";

const validContact = (n: number) => ({ id: `k${n}`, name: `Contact ${n}`, phone: "771234567", email: "", role: "" });

describe("setFormField", () => {
  it("sets top-level, nested and contact fields without touching the original", () => {
    const form = { ...newClientForm(), contacts: [validContact(0)] };
    const next = setFormField(setFormField(setFormField(form, "name", "Nimal"), "serviceAddress.city", "Kandy"), "contacts.0.phone", "77");
    expect(next.name).toBe("Nimal");
    expect(next.serviceAddress).toEqual({ addressLine1: "", addressLine2: "", city: "Kandy" });
    expect((next.contacts as Array<{ phone: string }>)[0].phone).toBe("77");
    expect((form as { name?: unknown }).name).toBe("");
    expect(form.contacts[0].phone).toBe("771234567");
  });
});

describe("withSameAsMain", () => {
  it("copies the main address when ticked and keeps it when unticked", () => {
    const form = { ...newClientForm(), addressLine1: "12 Lake Rd", addressLine2: "Flat 2", city: "Kandy" };
    const ticked = withSameAsMain(form, true);
    expect(ticked.serviceAddress).toEqual({ addressLine1: "12 Lake Rd", addressLine2: "Flat 2", city: "Kandy" });
    expect(withSameAsMain(ticked, false)).toMatchObject({ sameAsMain: false, serviceAddress: ticked.serviceAddress });
  });
});

describe("contacts", () => {
  it("adds up to 50 contacts, each with its own id", () => {
    let form = newClientForm();
    for (let i = 0; i < MAX_CLIENT_CONTACTS; i += 1) [form] = addContact(form);
    const contacts = form.contacts as Array<{ id: string }>;
    expect(contacts).toHaveLength(50);
    expect(new Set(contacts.map((contact) => contact.id)).size).toBe(50);
    expect(canAddContact(form)).toBe(false);
    expect(addContact(form)[0]).toBe(form);
  });

  it.each<[string, number, number, string[]]>([
    ["the middle one shows the one before", 1, 0, ["k0", "k2"]],
    ["the first one shows the new first", 0, 0, ["k1", "k2"]],
    ["the last one shows the one before", 2, 1, ["k0", "k1"]],
  ])("removing %s", (_name, index, shown, ids) => {
    const form = { ...newClientForm(), contacts: [validContact(0), validContact(1), validContact(2)] };
    const [next, show] = removeContact(form, index);
    expect((next.contacts as Array<{ id: string }>).map((contact) => contact.id)).toEqual(ids);
    expect(show).toBe(shown);
  });
});

describe("issueTarget", () => {
  it("sends an invalid phone of the third contact to the Contacts section, contact 3, its phone field", () => {
    const form = {
      ...newClientForm("Nimal Perera"),
      clientType: "Individual / Residential",
      nic: "199512345678",
      phone: "771112223",
      addressLine1: "12 Lake Rd",
      city: "Kandy",
      contacts: [validContact(0), validContact(1), { ...validContact(2), phone: "12" }],
    };
    const issues = clientFormIssues(form);
    expect(issues.map((issue) => issue.key)).toEqual(["contacts.2.phone"]);
    expect(issueTarget(issues[0])).toEqual({ section: 2, contact: 2, fieldId: "person-contacts.2.phone" });
  });

  it.each([
    [{ key: "name", message: "", section: 0 }, { section: 0, contact: null, fieldId: "person-name" }],
    [{ key: "serviceAddress.city", message: "", section: 1 }, { section: 1, contact: null, fieldId: "person-serviceAddress.city" }],
    [{ key: "contacts.12.email", message: "", section: 2 }, { section: 2, contact: 12, fieldId: "person-contacts.12.email" }],
  ])("%j", (issue, target) => {
    expect(issueTarget(issue)).toEqual(target);
  });
});
