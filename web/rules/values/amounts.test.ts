import { describe, expect, it } from "vitest";
import {
  MAX_FIXED_UNITS,
  checkedAmount,
  compactAmount,
  divideHalfUp,
  formatFixed,
  formatMoney,
  formatQuantity,
  grandTotal,
  parseFixed,
  parseOptionalFixed,
  plainDecimalText,
  priceProductLines,
  scaledAmount,
  storedFixedText,
  storedMoneyText,
  storedQuantityText,
} from "./amounts";

describe("parseFixed", () => {
  it.each([
    ["12.", 2, 1200],
    [".5", 2, 50],
    ["  7.25 ", 2, 725],
    ["0.125", 2, 13],
    ["0.1249", 2, 12],
    ["0.0049", 2, 0],
    ["0.995", 2, 100],
    ["90000000000", 2, MAX_FIXED_UNITS],
    ["1.2345", 3, 1235],
    ["0.0005", 3, 1],
    ["42", 0, 42],
    ["42.5", 0, 43],
    [12.5, 2, 1250],
    [0, 3, 0],
    ["8999999999.9995", 3, MAX_FIXED_UNITS],
    ["89999999999.994", 2, 8999999999999],
    ["0000000000000000000012.345", 3, 12345],
    ["000008999999999999.5", 0, MAX_FIXED_UNITS],
  ] as const)("reads %j with %i decimals as %i units", (value, decimals, units) => {
    expect(parseFixed(value, decimals)).toBe(units);
  });

  it.each([
    ["", "Value must be a valid non-negative number."],
    [undefined, "Value must be a valid non-negative number."],
    [null, "Value must be a valid non-negative number."],
    ["-1", "Value must be a valid non-negative number."],
    ["1e3", "Value must be a valid non-negative number."],
    ["1,000", "Value must be a valid non-negative number."],
    ["+1", "Value must be a valid non-negative number."],
    [".", "Value must be a valid non-negative number."],
    ["1".repeat(41), "Value must be a valid non-negative number."],
    ["0".repeat(41), "Value must be a valid non-negative number."],
    [-1, "Value must be a valid non-negative number."],
    [Number.NaN, "Value must be a valid non-negative number."],
    [Number.POSITIVE_INFINITY, "Value must be a valid non-negative number."],
    ["90000000000.01", "Value is too large."],
    ["90000000000.005", "Value is too large."],
  ] as const)("refuses %j", (value, message) => {
    expect(() => parseFixed(value, 2)).toThrow(message);
  });

  it("names the caller's label in its messages", () => {
    expect(() => parseFixed("abc", 2, "Selling Price")).toThrow("Selling Price must be a valid non-negative number.");
    expect(() => parseFixed("1".repeat(20), 2, "Purchase Cost")).toThrow("Purchase Cost is too large.");
  });

  it("reads numbers that JavaScript writes in exponent form as plain decimals", () => {
    expect(String(5e-7)).toBe("5e-7");
    expect(parseFixed(5e-7, 6)).toBe(1);
    expect(parseFixed(4e-7, 6)).toBe(0);
    expect(parseFixed(1.5e-7, 7)).toBe(2);
    expect(() => parseFixed(1e21, 0)).toThrow("Value is too large.");
  });
});

describe("plainDecimalText", () => {
  it.each([
    [5e-7, "0.0000005"],
    [1.25e-8, "0.0000000125"],
    [1e21, "1000000000000000000000"],
    [1.5e22, "15000000000000000000000"],
    [-3e-7, "-0.0000003"],
    [123.45, "123.45"],
  ])("writes %d as %s", (value, text) => {
    expect(plainDecimalText(value)).toBe(text);
  });
});

describe("parseOptionalFixed", () => {
  it.each([[undefined], [null], [""], ["   "]])("stores a missing or blank %j as null", (value) => {
    expect(parseOptionalFixed(value, 2, "Purchase Cost")).toBeNull();
  });
  it("parses a filled value", () => {
    expect(parseOptionalFixed("0", 3)).toBe(0);
    expect(() => parseOptionalFixed("x", 2, "Standard Fee")).toThrow("Standard Fee must be a valid non-negative number.");
  });
});

describe("formatFixed and friends", () => {
  it.each([
    [123456, 2, "1234.56"],
    [5, 2, "0.05"],
    [0, 3, "0.000"],
    [0, 2, "0.00"],
    [1, 4, "0.0001"],
    [42, 0, "42"],
    [MAX_FIXED_UNITS, 2, "90000000000.00"],
  ])("formats %i with %i decimals as %s", (units, decimals, text) => {
    expect(formatFixed(units, decimals)).toBe(text);
  });

  it("uses 2 decimals unless told", () => {
    expect(formatFixed(7)).toBe("0.07");
  });

  it.each([[-1], [1.5], [Number.MAX_SAFE_INTEGER + 1], ["5"], [null]])("refuses the stored amount %j", (units) => {
    expect(() => formatFixed(units)).toThrow("Invalid stored amount.");
  });

  it.each([
    [123456789, "LKR", "LKR 1,234,567.89"],
    [0, "USD", "USD 0.00"],
    [99999, "LKR", "LKR 999.99"],
    [100000, "LKR", "LKR 1,000.00"],
    [MAX_FIXED_UNITS, "LKR", "LKR 90,000,000,000.00"],
    [225000, null, "2,250.00"],
    [225000, { code: "LKR" }, "2,250.00"],
    [225000, "", "2,250.00"],
  ])("formatMoney(%i, %s) is %s", (cents, currency: unknown, text) => {
    expect(formatMoney(cents, currency)).toBe(text);
  });

  it.each([
    [2500, "2.5"],
    [10000, "10"],
    [1, "0.001"],
    [0, "0"],
    [1230, "1.23"],
  ])("formatQuantity(%i) is %s", (thousandths, text) => {
    expect(formatQuantity(thousandths)).toBe(text);
  });

  it("parses back what it formats", () => {
    for (const units of [0, 1, 9, 10, 99, 100, 123456, 8_999_999_999_999, MAX_FIXED_UNITS]) {
      for (const decimals of [0, 2, 3, 4]) {
        expect(parseFixed(formatFixed(units, decimals), decimals)).toBe(units);
      }
    }
  });
});

describe("stored amounts as text", () => {
  it.each([
    [12550, "125.5"],
    [6000, "60"],
    [5, "0.05"],
    [1, "0.01"],
    [0, "0"],
  ])("compactAmount(%i) is %s", (hundredths, text) => {
    expect(compactAmount(hundredths)).toBe(text);
  });

  it("reads a stored amount the program wrote", () => {
    expect([storedFixedText(250000), storedFixedText(1500, 3), storedQuantityText(1500), storedMoneyText(250000, "LKR")]).toEqual([
      "2500.00",
      "1.500",
      "1.5",
      "LKR 2,500.00",
    ]);
  });

  // Another tool may have written anything where an amount is stored.
  it.each([
    ["a fraction of a unit", 1.5],
    ["a decimal text", "1.5"],
    ["a text of digits", "250000"],
    ["a negative amount", -1],
    ["null", null],
    ["nothing", undefined],
    ["the empty text", ""],
    ["a text that is not a number", "NaN"],
    ["not a number", Number.NaN],
    ["infinity", Number.POSITIVE_INFINITY],
    ["an amount past the limit", MAX_FIXED_UNITS + 1],
    ["a number past the safe integers", Number.MAX_SAFE_INTEGER + 2],
    ["an object", { cents: 250000 }],
    ["a list", [250000]],
    ["true", true],
  ])("reads %s as no amount", (_name, stored) => {
    expect([storedFixedText(stored), storedFixedText(stored, 3), storedQuantityText(stored), compactAmount(stored), storedMoneyText(stored, "LKR")]).toEqual([
      "",
      "",
      "",
      "",
      "",
    ]);
  });
});

describe("checkedAmount", () => {
  it("gives back amounts within the limit", () => {
    expect(checkedAmount(0n)).toBe(0);
    expect(checkedAmount(BigInt(MAX_FIXED_UNITS))).toBe(MAX_FIXED_UNITS);
  });
  it.each([[-1n], [BigInt(MAX_FIXED_UNITS) + 1n]])("refuses %s", (value) => {
    expect(() => checkedAmount(value)).toThrow("Calculated amount is too large.");
  });
});

describe("scaledAmount", () => {
  it.each([
    [333, 1000, 1000, 333],
    [1, 500, 1000, 1],
    [1, 499, 1000, 0],
    [4500, 3000, 9000, 1500],
    [1, 1, 3, 0],
    [2, 1, 3, 1],
    [3_000_000, 3_000_000_000, 1_000, 9_000_000_000_000],
    [Number.MAX_SAFE_INTEGER, 1, 1_000_000_000, 9_007_199],
    [Number.MAX_SAFE_INTEGER, 3, 3_000_000_000, 9_007_199],
    [Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, "Calculated amount is too large."],
  ] as const)("%i x %i / %i is %i", (a, b, divisor, units, message?: string) => {
    if (message) expect(() => scaledAmount(a, b, divisor)).toThrow(message);
    else expect(scaledAmount(a, b, divisor)).toBe(units);
  });

  it("refuses a product over the limit and a divisor that is not positive", () => {
    expect(() => scaledAmount(MAX_FIXED_UNITS + 1, 1, 1)).toThrow("Calculated amount is too large.");
    expect(() => scaledAmount(1, 1, 0)).toThrow("Base duration must be greater than zero.");
  });

  it("agrees with exact BigInt arithmetic on both sides of 2^53", () => {
    const near = [2 ** 53 - 1, 2 ** 53, 2 ** 53 + 2, 2 ** 52 + 1, 2 ** 60, 2 ** 45];
    for (let i = 0; i < 3000; i += 1) {
      const target = near[i % near.length] + Math.floor(Math.random() * 4000) - 2000;
      const a = 1 + Math.floor(Math.random() * 2 ** (10 + (i % 40)));
      const b = Math.max(0, Math.floor(target / a));
      const divisor = 1 + Math.floor(Math.random() * 2 ** (5 + (i % 48)));
      const big = divideHalfUp(BigInt(a) * BigInt(b), BigInt(divisor));
      if (big > BigInt(MAX_FIXED_UNITS)) expect(() => scaledAmount(a, b, divisor)).toThrow("Calculated amount is too large.");
      else expect(scaledAmount(a, b, divisor)).toBe(Number(big));
    }
  });
});

describe("divideHalfUp", () => {
  it.each([
    [0n, 3n, 0n],
    [1n, 2n, 1n],
    [3n, 2n, 2n],
    [5n, 2n, 3n],
    [4n, 3n, 1n],
    [5n, 3n, 2n],
    [499n, 1000n, 0n],
    [500n, 1000n, 1n],
    [333_000n, 1000n, 333n],
  ])("%s / %s is %s", (a, b, q) => {
    expect(divideHalfUp(a, b)).toBe(q);
  });

  it.each([[0n], [-5n]])("refuses the divisor %s", (b) => {
    expect(() => divideHalfUp(10n, b)).toThrow("Base duration must be greater than zero.");
  });

  it("is the nearest quotient with ties rounded up, over random BigInts", () => {
    const randomBig = (bits: number) => {
      let value = 0n;
      for (let i = 0; i < bits; i += 30) value = (value << 30n) | BigInt(Math.floor(Math.random() * 2 ** 30));
      return value;
    };
    for (let i = 0; i < 2000; i += 1) {
      const a = randomBig(1 + (i % 120));
      const b = randomBig(1 + ((i * 7) % 90)) + 1n;
      const q = divideHalfUp(a, b);
      const twiceError = 2n * (a - q * b);
      expect(twiceError <= b && twiceError >= -b).toBe(true);
      if (twiceError === -b) throw new Error(`tie rounded down: ${a} / ${b}`);
    }
  });
});

describe("priceProductLines", () => {
  it("prices every row and keeps its other fields", () => {
    const priced = priceProductLines([
      { id: "a", quantity: "0.333", unitPrice: "10.00" },
      { id: "b", quantity: "2", unitPrice: "1250.5" },
    ]);
    expect(priced.products).toEqual([
      { id: "a", quantity: "0.333", unitPrice: "10.00", quantityMillis: 333, unitPriceCents: 1000, lineTotalCents: 333 },
      { id: "b", quantity: "2", unitPrice: "1250.5", quantityMillis: 2000, unitPriceCents: 125050, lineTotalCents: 250100 },
    ]);
    expect(priced.productsSubtotalCents).toBe(250433);
  });

  it("rounds half a cent up", () => {
    expect(priceProductLines([{ quantity: "0.5", unitPrice: "0.01" }]).productsSubtotalCents).toBe(1);
    expect(priceProductLines([{ quantity: "0.499", unitPrice: "0.01" }]).productsSubtotalCents).toBe(0);
  });

  it("gives an empty subtotal for no rows", () => {
    expect(priceProductLines([])).toEqual({ products: [], productsSubtotalCents: 0 });
  });

  it.each([
    [[{ quantity: "0.0005", unitPrice: "1" }], null],
    [[{ quantity: "0.0004", unitPrice: "1" }], "Product 1 quantity must be at least 0.001."],
    [[{ quantity: "1", unitPrice: "1" }, { quantity: "", unitPrice: "1" }], "Product 2 quantity must be a valid non-negative number."],
    [[{ quantity: "1", unitPrice: "-3" }], "Product 1 unit price must be a valid non-negative number."],
    [[{ quantity: "1000000000", unitPrice: "90000000000" }], "Calculated amount is too large."],
    [[{ quantity: "1", unitPrice: "90000000000" }, { quantity: "1", unitPrice: "0.01" }], "Calculated amount is too large."],
    [[null], "Product 1: choose a registered product or explicitly add a custom item."],
    [[{ quantity: "1", unitPrice: "1" }, "gas"], "Product 2: choose a registered product or explicitly add a custom item."],
  ])("checks the rows %j", (rows, message) => {
    const priced = () => priceProductLines(rows as Array<{ quantity?: unknown; unitPrice?: unknown }>);
    if (message === null) expect(priced).not.toThrow();
    else expect(priced).toThrow(message);
  });

  it("takes at most 100 rows", () => {
    const row = { quantity: "1", unitPrice: "1" };
    expect(priceProductLines(Array(100).fill(row)).productsSubtotalCents).toBe(10000);
    expect(() => priceProductLines(Array(101).fill(row))).toThrow("A request can contain up to 100 product rows.");
  });
});

describe("grandTotal", () => {
  it("adds service, products and equipment", () => {
    expect(grandTotal(500000, 250433)).toBe(750433);
    expect(grandTotal(1, 2, 3)).toBe(6);
  });
  it("refuses a total over the limit and stored amounts that are not whole units", () => {
    expect(() => grandTotal(MAX_FIXED_UNITS, 1)).toThrow("Calculated amount is too large.");
    expect(() => grandTotal(1.5, 0)).toThrow("Invalid stored amount.");
    expect(() => grandTotal(Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER)).toThrow("Calculated amount is too large.");
    expect(() => grandTotal(0, 0, Number.MAX_SAFE_INTEGER + 1)).toThrow("Invalid stored amount.");
  });
});
