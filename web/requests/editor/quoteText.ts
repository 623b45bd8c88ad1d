// The texts of the quotation review and the live summary, from the live figures.
import { compactAmount, formatMoney } from "../../rules/values/amounts";
import { textOf } from "../../rules/values/json";
import { ratePerMinuteText } from "../../rules/catalogs/serviceRates";
import { chosenEquipmentIds } from "../widgets/equipmentChoices";
import type { LiveQuotation } from "./liveQuotation";
import type { RequestForm } from "../../rules/requests/requestForm";

/** A figure as money in the form's currency; a missing figure is the empty text. */
export function moneyText(cents: number | null, currency: string): string {
  return cents === null ? "" : formatMoney(cents, currency);
}

/** The live duration as compact minutes followed by " min", or the empty text. */
export function minutesText(quote: LiveQuotation): string {
  return quote.durationHundredths === null ? "" : `${compactAmount(quote.durationHundredths)} min`;
}

/** The three pairs of the review strip. */
export function reviewPairs(form: RequestForm, employeeName: string): Array<[string, string]> {
  const products = form.productProvider === "company" ? form.productLines.length : 0;
  const attachments = Array.isArray(form.attachments) ? form.attachments.length : 0;
  const when = `${textOf(form.requestedDate) || "Date not selected"} ${textOf(form.requestedTime)}`.trim();
  return [
    [form.customer.name || "Select a client", (form.serviceId && textOf(form.serviceSnapshot?.name)) || "Select a service"],
    [when, employeeName || "Employee not assigned"],
    [`${chosenEquipmentIds(form).length} equipment · ${products} products`, `${attachments} attachments · ${textOf(form.priority)} priority`],
  ];
}

/** The base and per-minute rate of the chosen service, or null without one. */
export function rateStrip(form: RequestForm, currency: string): [string, string] | null {
  const snapshot = form.serviceSnapshot;
  if (!snapshot || !form.serviceId) return null;
  let perMinute: string;
  try {
    perMinute = ratePerMinuteText(snapshot);
  } catch {
    return null;
  }
  return [
    `Base: ${compactAmount(snapshot.baseDurationHundredths)} min · ${formatMoney(snapshot.basePriceCents, currency)}`,
    `Rate: ${currency} ${perMinute} / minute`,
  ];
}
