// @vitest-environment jsdom
import { validateText } from "../rules/values/textValidation";
import { LANGUAGE_NAMES } from "../settings/languages";
import { translateLabel } from "../settings/translateLabel";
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

  afterEach(() => {
    document.documentElement.lang = "";
  });

  // The message's words are English: a caption shown in another language goes in as the label it translates.
  it.each(LANGUAGE_NAMES.map(([language]) => language))("a phone box captioned in %s refuses two digits in one language", (language) => {
    document.documentElement.lang = language;
    const phone = box('<input type="tel" data-text-kind="phone">', translateLabel(language, "Phone number"));
    expect(validateText("12", controlRule(phone))).toBe("Phone number Must Contain 7–15 Digits And Valid Phone Characters.");
  });
});
