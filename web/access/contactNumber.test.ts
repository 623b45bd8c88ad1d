import { CALLING_COUNTRIES, CONTACT_NUMBER_MESSAGE, initialContact, parseContactNumber } from "./contactNumber";

function formOf(number: string, country = "LK"): FormData {
  const form = new FormData();
  form.set("contactNumber", number);
  form.set("callingCountry", country);
  return form;
}

describe("parseContactNumber", () => {
  it.each([
    ["", "LK", ""],
    ["   ", "LK", ""],
    ["077 123 4567", "LK", "+94771234567"],
    [" 0112 345 678 ", "LK", "+94112345678"],
    ["+44 20 7946 0958", "LK", "+442079460958"],
    ["(212) 555-0123", "US", "+12125550123"],
  ])("reads %j in %s as %j", (number, country, expected) => {
    expect(parseContactNumber(formOf(number, country))).toBe(expected);
  });

  it.each([["12"], ["077 123 4567 ext. 12"], ["call me on 0771234567"], ["0771234567890123"]])(
    "refuses %j",
    (number) => {
      expect(() => parseContactNumber(formOf(number))).toThrow(CONTACT_NUMBER_MESSAGE);
    },
  );
});

describe("initialContact", () => {
  it.each([
    ["+94771234567", { country: "LK", number: "077 123 4567" }],
    ["0771234567", { country: "LK", number: "0771234567" }],
    ["", { country: "LK", number: "" }],
    ["+44 20 7946 0958", { country: "GB", number: "020 7946 0958" }],
  ])("starts %j at %j", (initial, expected) => {
    expect(initialContact(initial)).toEqual(expected);
  });
});

describe("CALLING_COUNTRIES", () => {
  it("lists Sri Lanka with its calling code, sorted by name", () => {
    expect(CALLING_COUNTRIES.find((country) => country.code === "LK")).toEqual({ code: "LK", name: "Sri Lanka", dial: "94" });
    const names = CALLING_COUNTRIES.map((country) => country.name);
    expect([...names].sort((a, b) => a.localeCompare(b))).toEqual(names);
  });
});
