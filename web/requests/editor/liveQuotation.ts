// The quotation as the editor shows it while the owner types: priced by the
// rules from the saved rate and the product rows, never stored. A figure that
// does not price is missing (null); only the service's failure is explained.
import { grandTotal, parseFixed, priceProductLines, type MinuteHundredths, type MoneyCents } from "../../rules/values/amounts";
import { failureMessage } from "../../rules/values/failure";
import { applyPricingBasis } from "../../rules/catalogs/serviceRates";
import { chosenEquipmentIds } from "../widgets/equipmentChoices";
import type { RequestForm } from "../../rules/requests/requestForm";

export interface LiveQuotation {
  durationHundredths: MinuteHundredths | null;
  serviceChargeCents: MoneyCents | null;
  productsSubtotalCents: MoneyCents | null;
  /** The charge shown beside the chosen equipment; null without equipment or when its text does not parse. */
  equipmentChargeCents: MoneyCents | null;
  grandTotalCents: MoneyCents | null;
  /** Why the service could not be priced, or the empty text. */
  warning: string;
}

function attempt<T>(work: () => T): T | null {
  try {
    return work();
  } catch {
    return null;
  }
}

/** The rows the products subtotal counts: none when the customer provides the products. */
export function billedProductRows(form: RequestForm): RequestForm["productLines"] {
  return form.productProvider === "company" ? form.productLines : [];
}

/** The live quotation of a form. */
export function liveQuotation(form: RequestForm): LiveQuotation {
  let service: { durationHundredths: number; serviceChargeCents: number } | null = null;
  let warning = "";
  if (form.serviceSnapshot && form.serviceId) {
    try {
      service = applyPricingBasis(form.serviceSnapshot, form, form.pricingBasis);
    } catch (failure) {
      warning = failureMessage(failure);
    }
  }
  const productsSubtotalCents = attempt(() => priceProductLines(billedProductRows(form)).productsSubtotalCents);
  const hasEquipment = chosenEquipmentIds(form).length > 0;
  const charge = attempt(() => parseFixed(form.equipmentCharge || "0", 2, "Equipment Charge"));
  const countedCharge = hasEquipment ? charge : 0;
  const grandTotalCents =
    service && productsSubtotalCents !== null && countedCharge !== null
      ? attempt(() => grandTotal(service.serviceChargeCents, productsSubtotalCents, countedCharge))
      : null;
  return {
    durationHundredths: service?.durationHundredths ?? null,
    serviceChargeCents: service?.serviceChargeCents ?? null,
    productsSubtotalCents,
    equipmentChargeCents: hasEquipment ? charge : null,
    grandTotalCents,
    warning,
  };
}
