// @vitest-environment jsdom
import { validateText } from "../rules/values/textValidation";
import { controlRule } from "./textControlRule";

/** A box built from its markup, captioned as a settings field is: a label whose first span is the caption. */
function box(markup: string, caption: string): HTMLInputElement | HTMLTextAreaElement {
  const label = document.createElement("label");
  label.innerHTML = `<span>${caption}</span>${markup}`;
  return label.querySelector("input, textarea")!;
}

describe("the kind of text a box takes goes by the box, whatever language its caption is in", () => {
  it.each([
    ["a box that names a phone", '<input type="tel" data-text-kind="phone">', "Phone number", "رقم الهاتف", "phone"],
    ["a telephone box its form checks itself", '<input type="tel">', "Contact number", "رقم الاتصال", "text"],
    ["an e-mail box", '<input type="email">', "Contact email", "البريد الإلكتروني", "email"],
    ["a box with a web address keyboard", '<input inputmode="url">', "Website", "الموقع الإلكتروني", "website"],
    ["a box that names a postal code", '<input data-text-kind="postal">', "Postal Code", "الرمز البريدي", "postal"],
    ["a city box", '<input data-text-kind="city">', "City", "المدينة", "city"],
    ["a plain box captioned as a phone", "<input>", "Phone number", "رقم الهاتف", "text"],
    ["a box naming a kind there is not", '<input data-text-kind="colour">', "Colour", "اللون", "text"],
  ])("%s", (_name, markup, english, arabic, kind) => {
    expect([controlRule(box(markup, english)).kind, controlRule(box(markup, arabic)).kind]).toEqual([kind, kind]);
  });

  it("a phone box captioned in Arabic refuses two digits, saying its caption", () => {
    const phone = box('<input type="tel" data-text-kind="phone">', "رقم الهاتف");
    expect(validateText("12", controlRule(phone))).toBe("رقم الهاتف Must Contain 7–15 Digits And Valid Phone Characters.");
  });
});
