// The amounts a quotation or an invoice prints. The program stores only
// amounts it can write, but another tool may have written anything into the
// store, and a document is never printed with a figure made up from such a
// value: it is refused with what to mend instead.
import { INVALID_STORED_AMOUNT, invalidAmountMessage, isAmountSet, isFixedUnits } from "./amounts";
import { isRecord, type JsonRecord } from "./json";

type AmountCheck = readonly [value: unknown, message: string];

function firstIssue(checks: readonly AmountCheck[]): string {
  for (const [value, message] of checks) if (!isFixedUnits(value)) return message;
  return "";
}

const recordsOf = (value: unknown): JsonRecord[] => (Array.isArray(value) ? value.filter(isRecord) : []);

/**
 * Why the saved quotation of a request (or of the work order made from it)
 * cannot be printed or agreed to: the editor's message for the first amount
 * the owner enters that is not one, else the stored-amount message for a total
 * the editor works out again on save; the empty text when every amount is one.
 */
export function quotationAmountIssue(record: JsonRecord): string {
  const lines = recordsOf(record.productLines).flatMap((line, index): AmountCheck[] => [
    [line.quantityMillis, invalidAmountMessage(`Product ${index + 1} quantity`)],
    [line.unitPriceCents, invalidAmountMessage(`Product ${index + 1} unit price`)],
    [line.lineTotalCents, INVALID_STORED_AMOUNT],
  ]);
  return firstIssue([
    [record.serviceChargeCents, invalidAmountMessage("Service charge")],
    [record.durationHundredths, invalidAmountMessage("Service duration")],
    ...lines,
    [!isAmountSet(record.equipmentChargeCents) ? 0 : record.equipmentChargeCents, invalidAmountMessage("Equipment Charge")],
    [record.productsSubtotalCents, INVALID_STORED_AMOUNT],
    [record.grandTotalCents, INVALID_STORED_AMOUNT],
  ]);
}

/** Why the invoice of a work order cannot be printed: the stored-amount message when an amount it prints is not one, else the empty text. */
export function invoiceAmountIssue(order: JsonRecord): string {
  const invoice = isRecord(order.invoice) ? order.invoice : {};
  // An older invoice without its own materials prints the order's company lines.
  const materials = Array.isArray(invoice.materials)
    ? recordsOf(invoice.materials)
    : order.productProvider === "company"
      ? recordsOf(order.productLines)
      : [];
  const hourly = invoice.pricingType === "Hourly Labor" && isAmountSet(invoice.hourlyCostCents);
  return firstIssue(
    [
      hourly ? invoice.hourlyCostCents : 0,
      invoice.serviceChargeCents,
      !isAmountSet(invoice.equipmentChargeCents) ? 0 : invoice.equipmentChargeCents,
      invoice.productsSubtotalCents,
      invoice.grandTotalCents,
      ...materials.flatMap((line) => [line.quantityMillis, line.unitPriceCents, line.lineTotalCents]),
    ].map((value): AmountCheck => [value, INVALID_STORED_AMOUNT]),
  );
}
