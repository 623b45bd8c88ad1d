import { CURRENCY_CHOICES, CURRENCY_CODES, currencyName } from "./currencies";

describe("currency choices", () => {
  it("hold the 162 codes once each, the four common ones first, the rest in alphabetical order", () => {
    expect(CURRENCY_CODES).toHaveLength(162);
    expect(CURRENCY_CHOICES).toHaveLength(162);
    expect(new Set(CURRENCY_CHOICES).size).toBe(162);
    expect(CURRENCY_CHOICES.slice(0, 5)).toEqual(["LKR", "USD", "EUR", "GBP", "AED"]);
    const rest = CURRENCY_CHOICES.slice(4);
    expect(rest).toEqual([...rest].sort());
  });

  it.each([
    ["LKR", "en", "Sri Lankan Rupee"],
    ["EUR", "de", "Euro"],
    ["XSU", "en", "Sucre"],
    ["ABC", "en", ""],
    ["USD", "xx", "US Dollar"],
  ])("names %s in %s as %j", (code, language, name) => {
    expect(currencyName(code, language)).toBe(name);
  });
});
