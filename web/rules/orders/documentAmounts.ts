// The numbers a quotation or an invoice prints, each read the one way of its
// kind. The program stores only numbers of their kind, but another tool may
// have written anything into the store, and a document is never printed with
// a figure made up from such a value: it is refused, naming the field, the
// document and where the owner corrects it, in the words the program refuses
// it with.
import { divideHalfUp, isAmountSet, oddAmountRefusal } from "../values/amounts";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { oddNumberRefusal, readStored, type NumberKindName } from "../values/storedNumbers";

/** One number a document prints; an optional one may also be missing or null (the document then prints its fallback, or nothing). */
export interface PrintedNumber {
  label: string;
  value: unknown;
  kind: NumberKindName;
  optional?: boolean;
}

// A member of a stored entry that may be anything, as the program reads it: nothing unless the entry is an object.
const memberOf = (entry: unknown, key: string): unknown => (isRecord(entry) ? entry[key] : undefined);
const entriesOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

/** The first number that is not one of its kind, or undefined when every one is. */
export function firstOddNumber(numbers: readonly PrintedNumber[]): PrintedNumber | undefined {
  return numbers.find((number) => !(number.optional && !isAmountSet(number.value)) && readStored(number.kind, number.value) === null);
}

/** The refusal naming a number that is not one of its kind, its record and where it is corrected. */
export function printedNumberRefusal(number: PrintedNumber, record: string, where: string): string {
  return oddNumberRefusal(number.label, record, number.kind, where);
}

/** A product line's quantity, unit price and total, and its warranty's months when it has one. */
export function printedLineNumbers(line: unknown, index: number): PrintedNumber[] {
  const product = `Product ${index + 1}`;
  const numbers: PrintedNumber[] = [
    { label: `${product} Quantity`, value: memberOf(line, "quantityMillis"), kind: "quantity" },
    { label: `${product} Unit Price`, value: memberOf(line, "unitPriceCents"), kind: "amount" },
    { label: `${product} Total`, value: memberOf(line, "lineTotalCents"), kind: "amount" },
  ];
  const warranty = memberOf(line, "warranty");
  if (isRecord(warranty)) numbers.push({ label: `${product} Warranty`, value: warranty.months, kind: "months" });
  return numbers;
}

/**
 * The numbers the quotation of a request prints, the amounts in the order
 * the request editor asks for them; a work order made from the request
 * carries them too.
 */
export function quotedNumbers(request: JsonRecord): PrintedNumber[] {
  return [
    { label: "Service Charge", value: request.serviceChargeCents, kind: "amount" },
    { label: "Service Duration", value: request.durationHundredths, kind: "minuteHundredths" },
    ...entriesOf(request.productLines).flatMap(printedLineNumbers),
    { label: "Equipment Charge", value: request.equipmentChargeCents, kind: "amount", optional: true },
    { label: "Products Subtotal", value: request.productsSubtotalCents, kind: "amount" },
    { label: "Quotation Total", value: request.grandTotalCents, kind: "amount" },
    { label: "Revision", value: memberOf(request.quotation, "revision"), kind: "quotationRevision", optional: true },
  ];
}

/** The quotation's number as its document prints it: its own text, else the request's number with "QTN-" for "REQ-". */
function printedQuotationNumber(request: JsonRecord): string {
  const own = memberOf(request.quotation, "number");
  if (typeof own === "string") return own;
  const number = textOf(request.number);
  return `QTN-${number.startsWith("REQ-") ? number.slice(4) : number}`;
}

/** Why the saved quotation of a request cannot be printed, as the program words it; the empty text when it can. */
export function quotationPdfRefusal(request: JsonRecord): string {
  const odd = firstOddNumber(quotedNumbers(request));
  return odd ? printedNumberRefusal(odd, printedQuotationNumber(request), "The Request") : "";
}

// The lines an invoice prints: its own materials, else, for an older invoice, the order's company lines.
function invoiceLines(invoice: JsonRecord, order: JsonRecord): unknown[] {
  if (Array.isArray(invoice.materials)) return invoice.materials;
  return order.productProvider === "company" ? entriesOf(order.productLines) : [];
}

function invoiceNumbers(invoice: JsonRecord, order: JsonRecord): PrintedNumber[] {
  const hourly = invoice.pricingType === "Hourly Labor" && isAmountSet(invoice.hourlyCostCents);
  return [
    ...(hourly
      ? [
          // Hours that are not stored print as the word null.
          { label: "Labor Hours", value: invoice.laborHours, kind: "laborHours", optional: true } as const,
          { label: "Hourly Labor Cost", value: invoice.hourlyCostCents, kind: "amount" } as const,
        ]
      : []),
    { label: "Service Charge", value: invoice.serviceChargeCents, kind: "amount" },
    { label: "Equipment Charge", value: invoice.equipmentChargeCents, kind: "amount", optional: true },
    { label: "Products Subtotal", value: invoice.productsSubtotalCents, kind: "amount" },
    { label: "Grand Total", value: invoice.grandTotalCents, kind: "amount" },
    ...invoiceLines(invoice, order).flatMap(printedLineNumbers),
  ];
}

/** Whether an invoice's products are set and are no list: it would print a subtotal of lines it does not show. */
export function holdsOddProducts(invoice: JsonRecord): boolean {
  const materials = invoice.materials;
  return materials !== undefined && materials !== null && !Array.isArray(materials);
}

/** A figure of an invoice by where it is kept, a member of the invoice or of its line at an index, and the label a refusal names it by. */
export interface InvoiceFigure {
  line?: number;
  key: string;
  label: string;
}

// An amount as a whole number of cents; 0 for an optional one that is not set; undefined when it is no amount.
function centsOf(value: unknown, optional = false): bigint | undefined {
  if (optional && !isAmountSet(value)) return 0n;
  const cents = readStored("amount", value);
  return cents === null ? undefined : BigInt(cents);
}

// What a line's quantity at its unit price comes to, rounded half up to the cent; undefined when either is no number of its kind.
function pricedLine(line: unknown): bigint | undefined {
  const quantity = readStored("quantity", memberOf(line, "quantityMillis"));
  const price = centsOf(memberOf(line, "unitPriceCents"));
  return quantity === null || price === undefined ? undefined : divideHalfUp(BigInt(quantity) * price, 1000n);
}

/**
 * The figures of an invoice, each of its kind, that are not what their parts
 * give, in the order they are given: a line total its quantity at its unit
 * price, the subtotal the sum of the invoice's own lines as they are given,
 * the grand total the service charge, that subtotal and the equipment charge.
 * A figure whose parts are not all numbers of their kind is not judged here.
 * The hourly service charge is left alone: an agreed quotation bills its own.
 */
export function unsummedFigures(invoice: JsonRecord): InvoiceFigure[] {
  const unsummed: InvoiceFigure[] = [];
  const differs = (figure: InvoiceFigure, stored: bigint | undefined, given: bigint | undefined): bigint | undefined => {
    if (stored !== undefined && given !== undefined && stored !== given) unsummed.push(figure);
    return stored === undefined ? undefined : given;
  };
  let subtotal = centsOf(invoice.productsSubtotalCents);
  const materials = invoice.materials;
  if (Array.isArray(materials) && materials.every(isRecord)) {
    const totals = materials.map((line, index) =>
      differs({ line: index, key: "lineTotalCents", label: `Product ${index + 1} Total` }, centsOf(line.lineTotalCents), pricedLine(line)),
    );
    const given = totals.every((total) => total !== undefined) ? totals.reduce<bigint>((sum, total) => sum + (total ?? 0n), 0n) : undefined;
    subtotal = differs({ key: "productsSubtotalCents", label: "Products Subtotal" }, subtotal, given);
  }
  const parts = [centsOf(invoice.serviceChargeCents), subtotal, centsOf(invoice.equipmentChargeCents, true)];
  const grand = parts.every((part) => part !== undefined) ? parts.reduce<bigint>((sum, part) => sum + (part ?? 0n), 0n) : undefined;
  differs({ key: "grandTotalCents", label: "Grand Total" }, centsOf(invoice.grandTotalCents), grand);
  return unsummed;
}

/** Why the invoice of a work order cannot be printed, as the program words it; the empty text when it can or there is none. */
export function invoicePdfRefusal(order: JsonRecord): string {
  if (!isRecord(order.invoice)) return "";
  const odd = firstOddNumber(invoiceNumbers(order.invoice, order));
  const number = typeof order.invoice.number === "string" ? order.invoice.number : "INV";
  if (odd) return printedNumberRefusal(odd, number, "The Work Order");
  if (holdsOddProducts(order.invoice)) return oddAmountRefusal("Products", number, "The Work Order", "List");
  const unsummed = unsummedFigures(order.invoice)[0];
  return unsummed ? `${unsummed.label} Of ${number} Does Not Add Up. Open The Work Order And Save It To Correct It.` : "";
}
