// Service rates: a rate version is a base price for a base duration, and a
// quotation is priced from it either by duration or by charge.
import { divideHalfUp, isFixedUnits, parseFixed, recordLabel, scaledAmount, storedAmount, type MinuteHundredths, type MoneyCents } from "../values/amounts";
import { asFieldCheck, fail } from "../values/failure";
import { textOf, type JsonRecord } from "../values/json";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";

export const RATE_UNIT = "currency/minute";
export const LEGACY_REVISION = "legacy";
export const PRICING_BASES = ["duration", "charge"] as const;
export type PricingBasis = (typeof PRICING_BASES)[number];
const PER_MINUTE_DECIMALS = 6;

export interface ServiceRate {
  numerator: MoneyCents;
  denominator: MinuteHundredths;
  unit: typeof RATE_UNIT;
}

export interface BaseRate {
  baseDurationHundredths: MinuteHundredths;
  basePriceCents: MoneyCents;
}

/** One rate version of a service, as a quotation records it. */
export interface ServiceRateSnapshot extends JsonRecord, BaseRate {
  id: string;
  name: string;
  version: string;
  description?: string;
  rate?: ServiceRate;
}

export interface PricedService {
  durationHundredths: MinuteHundredths;
  serviceChargeCents: MoneyCents;
}

/** The base duration and price of a rate from a duration in minutes and a price. */
export function parseServiceRate(duration: unknown, price: unknown): BaseRate {
  const baseDurationHundredths = parseFixed(duration, 2, "Base duration");
  const basePriceCents = parseFixed(price, 2, "Base service price");
  if (baseDurationHundredths === 0) fail("Base duration must be at least 0.01 minutes.");
  return { baseDurationHundredths, basePriceCents };
}

/**
 * The base rate of a stored service: its duration and price read the one
 * way, never a rounding of what another tool left there; one that is not a
 * number of its kind is refused, naming the service.
 */
export function storedServiceRate(service: { number?: unknown; name?: unknown; duration?: unknown; price?: unknown }): BaseRate {
  const duration = readStored("duration", service.duration);
  if (duration === null) fail(oddNumberRefusal("Duration", recordLabel(service), "duration", "The Service"));
  const price = readStored("servicePrice", service.price);
  if (price === null) fail(oddNumberRefusal("Price", recordLabel(service), "servicePrice", "The Service"));
  return parseServiceRate(duration, price);
}

/** The rate version of a stored service's current duration, price and revision. */
export function serviceRateSnapshot(service: {
  id?: unknown;
  name?: unknown;
  revision?: unknown;
  description?: unknown;
  duration?: unknown;
  price?: unknown;
  number?: unknown;
}): ServiceRateSnapshot {
  const base = storedServiceRate(service);
  return {
    id: textOf(service.id),
    name: textOf(service.name),
    version: textOf(service.revision) || LEGACY_REVISION,
    description: textOf(service.description),
    ...base,
    rate: { numerator: base.basePriceCents, denominator: base.baseDurationHundredths, unit: RATE_UNIT },
  };
}

/** Whether a saved rate's base price and duration are amounts the program stores, the duration above zero. */
export function isAmountRate(rate: { baseDurationHundredths?: unknown; basePriceCents?: unknown }): boolean {
  const duration = storedAmount(rate.baseDurationHundredths);
  return duration !== null && duration > 0 && storedAmount(rate.basePriceCents) !== null;
}

/** The price per minute of a rate as a decimal text: 4500.00 for 90 minutes gives "50". */
export function ratePerMinuteText(rate: { baseDurationHundredths?: unknown; basePriceCents?: unknown }): string {
  const duration = rate.baseDurationHundredths;
  if (typeof duration !== "number" || !(duration > 0)) fail("Base duration must be greater than zero.");
  if (!isFixedUnits(duration) || !isFixedUnits(rate.basePriceCents)) fail("Invalid service rate.");
  const price = BigInt(rate.basePriceCents);
  const perMinute = divideHalfUp(price * 10n ** BigInt(PER_MINUTE_DECIMALS), BigInt(duration));
  if (price > 0n && perMinute === 0n) return "< 0.000001";
  const digits = perMinute.toString().padStart(PER_MINUTE_DECIMALS + 1, "0");
  const text = `${digits.slice(0, -PER_MINUTE_DECIMALS)}.${digits.slice(-PER_MINUTE_DECIMALS)}`;
  return text.replace(/0+$/, "").replace(/\.$/, "") || "0";
}

type RateFields = { baseDurationHundredths?: unknown; basePriceCents?: unknown };

// How the duration and charge are read from a source, each only when the basis needs it.
interface UnitReader<S> {
  duration(source: S): MinuteHundredths;
  serviceCharge(source: S): MoneyCents;
}

function priceAtRate<S>(rate: RateFields, read: UnitReader<S>, source: S, basis: unknown): PricedService {
  if (!isAmountRate(rate)) fail("Invalid service rate.");
  const duration = rate.baseDurationHundredths as number;
  const price = rate.basePriceCents as number;
  if (basis === "duration") {
    const durationHundredths = read.duration(source);
    return { durationHundredths, serviceChargeCents: scaledAmount(durationHundredths, price, duration) };
  }
  if (basis === "charge") {
    const serviceChargeCents = read.serviceCharge(source);
    if (price > 0) {
      return { durationHundredths: scaledAmount(serviceChargeCents, duration, price), serviceChargeCents };
    }
    if (serviceChargeCents !== 0) {
      fail("This service is free. Its service charge must remain zero; duration is still editable.", ["serviceCharge"]);
    }
    return { durationHundredths: read.duration(source), serviceChargeCents };
  }
  return fail("Choose a valid pricing basis.", ["pricingBasis"]);
}

type EnteredTexts = { duration?: unknown; serviceCharge?: unknown };

const ENTERED_TEXTS: UnitReader<EnteredTexts> = {
  duration: (entered) => asFieldCheck("duration", () => parseFixed(entered.duration, 2, "Service duration")),
  serviceCharge: (entered) => asFieldCheck("serviceCharge", () => parseFixed(entered.serviceCharge, 2, "Service charge")),
};

/** The quoted duration and charge from the entered texts, one following from the other by the rate. */
export function applyPricingBasis(rate: RateFields, entered: EnteredTexts, basis: unknown = "duration"): PricedService {
  return priceAtRate(rate, ENTERED_TEXTS, entered, basis);
}

type SavedUnits = { durationHundredths?: unknown; serviceChargeCents?: unknown };

const savedUnit = (value: unknown): number => (isFixedUnits(value) ? value : fail("Invalid saved service calculation."));

const SAVED_UNITS: UnitReader<SavedUnits> = {
  duration: (saved) => savedUnit(saved.durationHundredths),
  serviceCharge: (saved) => savedUnit(saved.serviceChargeCents),
};

/**
 * The duration and charge priced again from saved units, as applyPricingBasis
 * prices them written out as decimal texts: each must be a stored amount
 * within the fixed-point limit.
 */
export function repriceSavedService(rate: RateFields, saved: SavedUnits, basis: unknown = "duration"): PricedService {
  return priceAtRate(rate, SAVED_UNITS, saved, basis);
}
