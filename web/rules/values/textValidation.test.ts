import { describe, expect, it } from "vitest";
import { checkRecordTexts, textRuleForKey, validateText, type TextRule } from "./textValidation";

describe("validateText", () => {
  const name: Partial<TextRule> = { label: "Name", required: true };
  it.each<[unknown, Partial<TextRule>, string]>([
    [undefined, name, "Name Is Required."],
    ["", name, "Name Is Required."],
    ["   ", name, "Name Is Required."],
    ["   ", { label: "Notes" }, ""],
    [undefined, {}, ""],
    [12, { label: "Phone" }, "Phone Must Be Text."],
    [{}, {}, "Text Must Be Text."],
    [" " + "a".repeat(180), name, "Name Must Be 180 Characters Or Fewer."],
    ["a".repeat(180), name, ""],
    ["a".repeat(11), { label: "Code", maxLength: 10 }, "Code Must Be 10 Characters Or Fewer."],
    ["Line\nbreak", name, "Name Contains Invalid Characters."],
    ["Tab\there", name, "Name Contains Invalid Characters."],
    ["Line\r\nbreak\tand tab", { label: "Notes", multiline: true }, ""],
    ["Bell\u0007", { label: "Notes", multiline: true }, "Notes Contains Invalid Characters."],
    ["Del\u007F", name, "Name Contains Invalid Characters."],
    ["owner@example.lk", { label: "Email", kind: "email" }, ""],
    [" owner@example.lk ", { label: "Email", kind: "email" }, ""],
    ["owner@example", { label: "Email", kind: "email" }, "Enter A Valid Email Address."],
    ["owner @example.lk", { label: "Email", kind: "email" }, "Enter A Valid Email Address."],
    ["+94 (77) 123-4567", { label: "Phone", kind: "phone" }, ""],
    ["12345", { label: "Phone", kind: "phone" }, "Phone Must Contain 7–15 Digits And Valid Phone Characters."],
    ["1234567890123456", { label: "Phone", kind: "phone" }, "Phone Must Contain 7–15 Digits And Valid Phone Characters."],
    ["077 CALL NOW", { label: "Phone", kind: "phone" }, "Phone Must Contain 7–15 Digits And Valid Phone Characters."],
    ["10230", { label: "Postal Code", kind: "postal" }, ""],
    ["1023", { label: "Postal Code", kind: "postal" }, "Enter A Five-Digit Postal Code."],
    ["Colombo 03", { label: "City", kind: "city" }, ""],
    ["කොළඹ", { label: "City", kind: "city" }, ""],
    ["12345", { label: "City", kind: "city" }, "Enter A Valid City / Town Name."],
    ["example.lk", { label: "Website", kind: "website" }, ""],
    ["http://www.example.lk/about", { label: "Website", kind: "website" }, ""],
    ["ftp://example.lk", { label: "Website", kind: "website" }, "Enter A Valid Website Address."],
    ["localhost", { label: "Website", kind: "website" }, "Enter A Valid Website Address."],
    ["https://", { label: "Website", kind: "website" }, "Enter A Valid Website Address."],
  ])("%j with %j gives %j", (value, rule, message) => {
    expect(validateText(value, rule)).toBe(message);
  });
});

describe("textRuleForKey", () => {
  it.each<[string, TextRule]>([
    ["secondaryPhone", { label: "Secondary Phone", required: false, multiline: false, maxLength: 40, kind: "phone" }],
    ["addressLine1", { label: "Address Line1", required: false, multiline: true, maxLength: 10_000, kind: "text" }],
    ["email", { label: "Email", required: false, multiline: false, maxLength: 254, kind: "email" }],
    ["contactEmail", { label: "Contact Email", required: false, multiline: false, maxLength: 254, kind: "email" }],
    ["postalCode", { label: "Postal Code", required: false, multiline: false, maxLength: 180, kind: "postal" }],
    ["cities", { label: "Cities", required: false, multiline: false, maxLength: 80, kind: "city" }],
    ["website", { label: "Website", required: false, multiline: false, maxLength: 500, kind: "website" }],
    ["folder", { label: "Folder", required: false, multiline: false, maxLength: 2_000, kind: "text" }],
    ["customerEquipmentNotes", { label: "Customer Equipment Notes", required: false, multiline: true, maxLength: 10_000, kind: "text" }],
    ["message", { label: "Message", required: false, multiline: true, maxLength: 10_000, kind: "text" }],
    ["brandLogoText", { label: "Brand Logo Text", required: false, multiline: false, maxLength: 2_500_000, kind: "text" }],
    ["name", { label: "Name", required: false, multiline: false, maxLength: 180, kind: "text" }],
    ["", { label: "", required: false, multiline: false, maxLength: 180, kind: "text" }],
  ])("the rule of %s", (key, rule) => {
    expect(textRuleForKey(key)).toEqual(rule);
  });
});

describe("checkRecordTexts", () => {
  const nested = (levels: number): unknown => (levels === 0 ? "leaf" : { meta: nested(levels - 1) });

  it.each<[unknown, string | null]>([
    [{ name: "Kavi", notes: "Line one\nLine two\tend" }, null],
    [{ name: "Line\nbreak" }, "Name Contains Invalid Characters."],
    [{ address: { line: "x" } }, "Address Must Be Text."],
    [{ meta: { note: "ok", inner: { email: "bad" } } }, "Enter A Valid Email Address."],
    [{ phone: 771234567 }, "Phone Must Be Text."],
    [{ phone: null, count: 3, flag: true }, null],
    [{ skills: ["AC Repair", "Wiring\n"] }, "Skills Contains Invalid Characters."],
    [{ roles: [{ name: "Owner" }] }, "Roles Must Be Text."],
    [{ cities: ["Kandy", "42"] }, "Enter A Valid City / Town Name."],
    [{ first: { name: "a".repeat(181) }, second: { email: "bad" } }, "Name Must Be 180 Characters Or Fewer."],
    [{ password: "\u0000 not checked", PASSWORD: { any: 1 }, logo: "x".repeat(3_000_000) }, null],
    [{ pages: ["data:image/jpeg;base64,AAAA"], attachmentData: { bytes: "\u0001" } }, null],
    [{ picture: "data:image/png;base64," + "A".repeat(200_000) }, null],
    [{ picture: "data:text/plain;base64," + "A".repeat(200) }, "Picture Must Be 180 Characters Or Fewer."],
    [nested(30), null],
    [nested(31), "Record Nesting Is Too Deep."],
    ["top\nlevel", " Contains Invalid Characters."],
  ])("%#: checks a body", (body, message) => {
    if (message === null) expect(() => checkRecordTexts(body)).not.toThrow();
    else expect(() => checkRecordTexts(body)).toThrow(message);
  });

  it("fails on a short but deep body even under a skipped key", () => {
    let body: unknown = { logo: "x" };
    for (let i = 0; i < 31; i += 1) body = [body];
    expect(() => checkRecordTexts(body)).toThrow("Record Nesting Is Too Deep.");
  });
});
