import { describe, expect, it } from "vitest";
import { applyPricingBasis, parseServiceRate, ratePerMinuteText, serviceRateSnapshot } from "./serviceRates";

const rate4500For90 = { baseDurationHundredths: 9000, basePriceCents: 450000 };

describe("parseServiceRate", () => {
  it.each([
    ["90", "4500.00", { baseDurationHundredths: 9000, basePriceCents: 450000 }],
    [60, 0, { baseDurationHundredths: 6000, basePriceCents: 0 }],
    ["0.005", "1", { baseDurationHundredths: 1, basePriceCents: 100 }],
  ])("reads %s minutes at %s", (duration, price, expected) => {
    expect(parseServiceRate(duration, price)).toEqual(expected);
  });

  it.each([
    ["0", "10", "Base duration must be at least 0.01 minutes."],
    ["0.004", "10", "Base duration must be at least 0.01 minutes."],
    ["-5", "10", "Base duration must be a valid non-negative number."],
    ["60", "ten", "Base service price must be a valid non-negative number."],
  ])("refuses %s minutes at %s", (duration, price, message) => {
    expect(() => parseServiceRate(duration, price)).toThrow(message);
  });
});

describe("ratePerMinuteText", () => {
  it.each([
    [9000, 450000, "50"],
    [700, 100, "0.142857"],
    [6000, 0, "0"],
    [300, 1, "0.003333"],
    [100, 1, "0.01"],
    // 1 cent over 10,000 minutes is 0.000001 exactly; over 30,000 minutes it rounds to nothing.
    [1_000_000, 1, "0.000001"],
    [3_000_000, 1, "< 0.000001"],
    [200, 1, "0.005"],
    [3, 2, "0.666667"],
  ])("%s hundredths at %s cents", (duration, price, expected) => {
    expect(ratePerMinuteText({ baseDurationHundredths: duration, basePriceCents: price })).toBe(expected);
  });

  it("refuses a rate without a duration", () => {
    expect(() => ratePerMinuteText({ baseDurationHundredths: 0, basePriceCents: 5 })).toThrow("Base duration must be greater than zero.");
  });
});

describe("applyPricingBasis", () => {
  it.each([
    ["duration", { duration: "45" }, { durationHundredths: 4500, serviceChargeCents: 225000 }],
    ["duration", { duration: "0.01" }, { durationHundredths: 1, serviceChargeCents: 50 }],
    ["charge", { serviceCharge: "1000.00" }, { durationHundredths: 2000, serviceChargeCents: 100000 }],
    ["charge", { serviceCharge: "0.25" }, { durationHundredths: 1, serviceChargeCents: 25 }],
    ["charge", { serviceCharge: "0.24" }, { durationHundredths: 0, serviceChargeCents: 24 }],
  ])("with 4500.00 for 90 minutes, by %s", (basis, entered, expected) => {
    expect(applyPricingBasis(rate4500For90, entered, basis)).toEqual(expected);
  });

  // Ties round half up: 1.00 for 2 minutes is half a cent per hundredth of a minute.
  it.each([
    ["duration", { duration: "0.01" }, { durationHundredths: 1, serviceChargeCents: 1 }],
    ["duration", { duration: "0.03" }, { durationHundredths: 3, serviceChargeCents: 2 }],
    ["charge", { serviceCharge: "0.01" }, { durationHundredths: 2, serviceChargeCents: 1 }],
  ])("rounds ties half up by %s", (basis, entered, expected) => {
    expect(applyPricingBasis({ baseDurationHundredths: 200, basePriceCents: 100 }, entered, basis)).toEqual(expected);
  });

  it("prices by duration unless told", () => {
    expect(applyPricingBasis(rate4500For90, { duration: "90", serviceCharge: "1" })).toEqual({ durationHundredths: 9000, serviceChargeCents: 450000 });
  });

  it("keeps a free service's charge at zero and still takes its duration", () => {
    const free = { baseDurationHundredths: 6000, basePriceCents: 0 };
    expect(applyPricingBasis(free, { duration: "30", serviceCharge: "0" }, "charge")).toEqual({ durationHundredths: 3000, serviceChargeCents: 0 });
    expect(() => applyPricingBasis(free, { duration: "30", serviceCharge: "5" }, "charge")).toThrow(
      "This service is free. Its service charge must remain zero; duration is still editable.",
    );
  });

  it.each([
    [{ baseDurationHundredths: 0, basePriceCents: 100 }, { duration: "1" }, "duration", "Invalid service rate."],
    [{ baseDurationHundredths: 1.5, basePriceCents: 100 }, { duration: "1" }, "duration", "Invalid service rate."],
    [{ baseDurationHundredths: 100, basePriceCents: -1 }, { duration: "1" }, "duration", "Invalid service rate."],
    [rate4500For90, { duration: "1" }, "hours", "Choose a valid pricing basis."],
    [rate4500For90, { duration: "abc" }, "duration", "Service duration must be a valid non-negative number."],
    [rate4500For90, { serviceCharge: "" }, "charge", "Service charge must be a valid non-negative number."],
    [{ baseDurationHundredths: 1, basePriceCents: 9_000_000_000_000 }, { duration: "1" }, "duration", "Calculated amount is too large."],
  ])("refuses %j with %j by %s", (rate, entered, basis, message) => {
    expect(() => applyPricingBasis(rate, entered, basis)).toThrow(message);
  });
});

describe("serviceRateSnapshot", () => {
  it("records the current rate with its revision", () => {
    expect(serviceRateSnapshot({ id: "s1", name: "AC Repair", revision: "r1", description: "Clean", duration: 90, price: 4500 })).toEqual({
      id: "s1",
      name: "AC Repair",
      version: "r1",
      description: "Clean",
      baseDurationHundredths: 9000,
      basePriceCents: 450000,
      rate: { numerator: 450000, denominator: 9000, unit: "currency/minute" },
    });
    expect(serviceRateSnapshot({ id: "s1", name: "x", duration: 60, price: 0 }).version).toBe("legacy");
  });
});
