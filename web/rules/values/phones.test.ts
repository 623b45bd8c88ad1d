import { describe, expect, it } from "vitest";
import { formatPhone, nationalDigits, phoneFieldIssue, storedPhone } from "./phones";

describe("phone numbers", () => {
  it.each([
    ["0771234567", "771234567", "+94771234567", "+94 77 123 4567"],
    ["771234567", "771234567", "+94771234567", "+94 77 123 4567"],
    ["+94 77 123 4567", "771234567", "+94771234567", "+94 77 123 4567"],
    ["+94 (0)77-123-4567", "771234567", "+94771234567", "+94 77 123 4567"],
    ["0112345678", "112345678", "+94112345678", "+94 11 234 5678"],
    ["77", "77", "+9477", "+94 77"],
    ["", "", "", ""],
    [undefined, "", "", ""],
  ])("%j has the national digits %j, is stored as %j and shown as %j", (phone, digits, stored, shown) => {
    expect(nationalDigits(phone)).toBe(digits);
    expect(storedPhone(phone)).toBe(stored);
    expect(formatPhone(phone)).toBe(shown);
  });

  it("reads a stored number back to the same digits", () => {
    expect(nationalDigits(storedPhone("0771234567"))).toBe("771234567");
  });

  it.each<[unknown, boolean, string]>([
    ["0771234567", true, ""],
    ["+94 77 123 4567", true, ""],
    ["(077) 123-4567", true, ""],
    ["", false, ""],
    ["   ", false, ""],
    [undefined, false, ""],
    ["", true, "Enter A Valid Primary Number."],
    ["1234567", true, "Enter A Valid Primary Number."],
    ["07712345678", true, "Enter A Valid Primary Number."],
    ["077 CALL 4567", true, "Enter A Valid Primary Number."],
    [771234567, true, "Enter A Valid Primary Number."],
  ])("the primary number %j (required: %s) gives %j", (value, required, message) => {
    expect(phoneFieldIssue(value, "Primary Number", required)).toBe(message);
  });
});
