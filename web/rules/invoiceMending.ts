// An invoice is issued once and never recomputed, but another tool may leave
// one of its figures as something that is not a number of its kind, and
// such an invoice can be neither printed nor shown. The order's next save
// issues those figures again from the order, which the finality of an
// invoiced order keeps as it was billed; every sound figure stays as issued.
import { firstOddNumber, invoicePdfRefusal, printedLineNumbers } from "./documentAmounts";
import { buildInvoice, type InvoiceState } from "./invoices";
import { isRecord, type JsonRecord } from "./json";
import { isOddNumber, readStored, type NumberKindName } from "./storedNumbers";

// The invoice's own figures, each with its kind and whether it may be left out.
const INVOICE_FIGURES: ReadonlyArray<[key: string, kind: NumberKindName, optional: boolean]> = [
  ["serviceChargeCents", "amount", false],
  ["equipmentChargeCents", "amount", true],
  ["productsSubtotalCents", "amount", false],
  ["grandTotalCents", "amount", false],
  ["hourlyCostCents", "amount", true],
  ["laborHours", "laborHours", true],
];

const isOddFigure = (value: unknown, kind: NumberKindName, optional: boolean): boolean =>
  optional ? isOddNumber(kind, value) : readStored(kind, value) === null;

const holdsOddLine = (materials: unknown): boolean =>
  Array.isArray(materials) && materials.some((line, index) => firstOddNumber(printedLineNumbers(line, index)) !== undefined);

/** The invoice a save of an invoiced order keeps: the stored one, its odd figures issued again from `order`. */
export function mendedInvoice(state: InvoiceState, stored: JsonRecord, order: JsonRecord): unknown {
  if (!isRecord(stored.invoice) || invoicePdfRefusal(stored) === "") return stored.invoice;
  const issued = buildInvoice(state, { ...order, invoice: undefined }, true) as unknown as JsonRecord;
  const invoice: JsonRecord = { ...stored.invoice };
  for (const [key, kind, optional] of INVOICE_FIGURES) if (isOddFigure(invoice[key], kind, optional)) invoice[key] = issued[key];
  if (holdsOddLine(invoice.materials)) invoice.materials = issued.materials;
  return invoice;
}
