import { describe, expect, it } from "vitest";
import { joinAddress, savedClientSnapshot, typedCustomerSnapshot } from "./customers";

const typed = { name: " Kamal ", nic: "", mobile: "0775556666", secondaryPhone: "", email: "k@example.lk", city: "Galle", addressLine1: "5 Beach Rd", addressLine2: "", postalCode: "80000" };

describe("typedCustomerSnapshot", () => {
  it("trims every field", () => {
    expect(typedCustomerSnapshot(typed, true, true)).toEqual({ ...typed, name: "Kamal" });
  });

  it.each([
    [{ name: "" }, true, false, "Customer name is required."],
    [{ mobile: " " }, true, false, "Mobile number is required."],
    [{ city: "" }, true, false, "City is required."],
    [{ addressLine1: "" }, true, false, "Address line 1 is required."],
    [{ postalCode: "" }, true, true, "Postal code is required."],
    [{ nic: 12 }, true, false, "Identification number must be text."],
    [{ addressLine2: "x".repeat(501) }, true, false, "Address line 2 is too long."],
    [{ email: "kamal@" }, true, false, "Enter a valid customer email address."],
  ])("refuses %j", (overrides, mainRequired, postalRequired, message) => {
    expect(() => typedCustomerSnapshot({ ...typed, ...overrides }, mainRequired, postalRequired)).toThrow(message);
  });

  it("needs nothing when the main fields are not required", () => {
    expect(typedCustomerSnapshot({}, false, false)).toEqual({ name: "", nic: "", mobile: "", secondaryPhone: "", email: "", city: "", addressLine1: "", addressLine2: "", postalCode: "" });
  });
});

describe("savedClientSnapshot", () => {
  const client = { id: "c", name: "Nimal", nic: "199012345678", phone: "+94771112223", email: "", addressLine1: "12 Lake Rd", addressLine2: "Flat 2", city: "Kandy" };
  const site = { id: "s", clientId: "c", address: "Old address", addressLine1: "", addressLine2: "Rear", city: "Matale", postalCode: "21000" };

  it("takes the client's own address, the postal code from its site", () => {
    expect(savedClientSnapshot({ clients: [client], sites: [site] }, "c")).toEqual({
      name: "Nimal", nic: "199012345678", mobile: "+94771112223", secondaryPhone: "", email: "",
      addressLine1: "12 Lake Rd", addressLine2: "Flat 2", city: "Kandy", postalCode: "21000",
    });
  });

  it("prefers the service address when it has a first line", () => {
    const withService = { ...client, serviceAddress: { addressLine1: "9 Hill St", addressLine2: "", city: "Nuwara Eliya" } };
    expect(savedClientSnapshot({ clients: [withService], sites: [] }, "c")).toMatchObject({ addressLine1: "9 Hill St", addressLine2: "", city: "Nuwara Eliya" });
  });

  it("falls back to the first site for an older client without an address", () => {
    const older = { id: "c", name: "Nimal", phone: "+94771112223" };
    expect(savedClientSnapshot({ clients: [older], sites: [site] }, "c")).toMatchObject({ addressLine1: "Old address", addressLine2: "Rear", city: "Matale" });
  });

  it.each([
    [{}, "missing", "Select A Saved Client."],
    [{ phone: "" }, "c", "Primary Number Is Required. Update The Client Profile."],
    [{ email: "nimal" }, "c", "Enter A Valid Email Address. Update The Client Profile."],
    [{ city: "123" }, "c", "Enter A Valid City / Town Name. Update The Client Profile."],
  ])("refuses %j", (overrides, id, message) => {
    expect(() => savedClientSnapshot({ clients: [{ ...client, ...overrides }], sites: [] }, id)).toThrow(message);
  });
});

describe("joinAddress", () => {
  it.each([
    ["every part", { addressLine1: "5 Beach Rd", addressLine2: "Flat 2", city: "Galle", postalCode: "80000" }, "5 Beach Rd, Flat 2, Galle, 80000"],
    ["empty parts left out", { addressLine1: "5 Beach Rd", addressLine2: "", city: "Galle" }, "5 Beach Rd, Galle"],
    ["nothing", undefined, ""],
  ])("joins %s", (_name, customer, joined) => {
    expect(joinAddress(customer)).toBe(joined);
  });
});
