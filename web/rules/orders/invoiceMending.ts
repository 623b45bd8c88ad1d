// An invoice is issued once and never recomputed, but another tool may leave
// one of its figures as something that is not a number of its kind, and
// such an invoice can be neither printed nor shown. The order's next save
// issues such a figure again from the invoice's own sound figures, which tie
// together: the grand total is the service charge, the products subtotal and
// the equipment charge; the subtotal is the sum of the line totals; an hourly
// service charge is the hours at the hourly cost; a line total is its
// quantity at its unit price. A figure they do not give one way (two odd
// figures of one sum, an hourly cost no single amount gives) stays as stored,
// and the invoice's document keeps refusing it by name. Figures that are
// each of their kind but do not add up are issued again from their parts,
// down to the lines: a total follows what it is the total of. Today's employee
// rate or service never reissue a figure: the invoice says what was billed.
// Products that are no list are taken again from the order's lines, which
// the finality of an invoiced order keeps as billed, when they come to the
// invoice's own subtotal, given first by its other figures when it is odd
// too: one save mends both.
import { divideHalfUp } from "../values/amounts";
import { holdsOddProducts, unsummedFigures } from "./documentAmounts";
import { invoiceMaterials } from "./invoices";
import { isRecord, type JsonRecord } from "../values/json";
import { LABOR_UNITS_PER_HOUR } from "../values/laborHours";
import { isOddNumber, readStored, type NumberKindName } from "../values/storedNumbers";

// Where a figure is kept: a member of the invoice, or of its line at an index.
interface Place {
  line?: number;
  key: string;
  kind: NumberKindName;
}

// One tie between figures: `whole` given by `parts`, and each of them by the others.
interface Tie {
  whole: Place;
  parts: Place[];
  give: (values: ReadonlyArray<bigint | undefined>) => ReadonlyArray<bigint | undefined>;
}

const HOUR_UNITS = BigInt(LABOR_UNITS_PER_HOUR);
const QUANTITY_UNITS = 1000n;

// Hours are read and written in ten-thousandths of an hour, the other figures in their own units.
const UNITS_OF: Partial<Record<NumberKindName, bigint>> = { laborHours: HOUR_UNITS };

const invoiceFigure = (key: string, kind: NumberKindName = "amount"): Place => ({ key, kind });
const lineFigure = (line: number, key: string): Place => ({ line, key, kind: key === "quantityMillis" ? "quantity" : "amount" });

function storedAt(invoice: JsonRecord, place: Place): unknown {
  const holder = place.line === undefined ? invoice : (invoice.materials as unknown[])[place.line];
  return isRecord(holder) ? holder[place.key] : undefined;
}

// The figure as a whole number of its units, 0 when an optional one is not set, or undefined when it is no number of its kind.
function readFigure(value: unknown, kind: NumberKindName, optional: boolean): bigint | undefined {
  const number = optional && !isOddNumber(kind, value) ? (readStored(kind, value) ?? 0) : readStored(kind, value);
  return number === null ? undefined : BigInt(Math.round(number * Number(UNITS_OF[kind] ?? 1n)));
}

// The sum of parts: any one of the figures from the others, never below 0.
function sumTie(whole: Place, parts: Place[]): Tie {
  return {
    whole,
    parts,
    give: ([total, ...terms]) => {
      const missing = [total, ...terms].filter((value) => value === undefined).length;
      if (missing !== 1) return [total, ...terms];
      const known = terms.reduce<bigint>((sum, value) => sum + (value ?? 0n), 0n);
      if (total === undefined) return [known, ...terms];
      const rest = total - known;
      return [total, ...terms.map((value) => (value === undefined && rest >= 0n ? rest : value))];
    },
  };
}

// The one `factor` whose product with `known`, in `scale`ths, rounds half up to `product`; none when several or none do.
function soleFactor(product: bigint, known: bigint, scale: bigint): bigint | undefined {
  if (known <= 0n) return undefined;
  const ceilOf = (numerator: bigint) => (numerator <= 0n ? 0n : (numerator + 2n * known - 1n) / (2n * known));
  const lowest = ceilOf((2n * product - 1n) * scale);
  const highest = ceilOf((2n * product + 1n) * scale) - 1n;
  return lowest === highest ? lowest : undefined;
}

// A product in `scale`ths rounded half up: either factor from the product and the other one.
function productTie(whole: Place, first: Place, second: Place, scale: bigint): Tie {
  return {
    whole,
    parts: [first, second],
    give: ([product, a, b]) => {
      if (product === undefined && a !== undefined && b !== undefined) return [divideHalfUp(a * b, scale), a, b];
      if (product === undefined) return [product, a, b];
      if (a === undefined && b !== undefined) return [product, soleFactor(product, b, scale), b];
      if (b === undefined && a !== undefined) return [product, a, soleFactor(product, a, scale)];
      return [product, a, b];
    },
  };
}

function tiesOf(invoice: JsonRecord): Tie[] {
  const service = invoiceFigure("serviceChargeCents");
  const subtotal = invoiceFigure("productsSubtotalCents");
  const ties = [sumTie(invoiceFigure("grandTotalCents"), [service, subtotal, invoiceFigure("equipmentChargeCents")])];
  // Hours and an hourly cost are kept only when the service charge was worked out from them.
  const hourly = [invoice.laborHours, invoice.hourlyCostCents].every((value) => value !== undefined && value !== null);
  if (hourly) ties.push(productTie(service, invoiceFigure("laborHours", "laborHours"), invoiceFigure("hourlyCostCents"), HOUR_UNITS));
  if (Array.isArray(invoice.materials)) {
    const lines = invoice.materials.map((_line, index) => index).filter((index) => isRecord((invoice.materials as unknown[])[index]));
    if (lines.length === invoice.materials.length) ties.push(sumTie(subtotal, lines.map((index) => lineFigure(index, "lineTotalCents"))));
    for (const index of lines) {
      ties.push(productTie(lineFigure(index, "lineTotalCents"), lineFigure(index, "quantityMillis"), lineFigure(index, "unitPriceCents"), QUANTITY_UNITS));
    }
  }
  return ties;
}

const OPTIONAL_FIGURES = ["equipmentChargeCents", "hourlyCostCents", "laborHours"];
const nameOf = (place: Place): string => `${place.line ?? ""}.${place.key}`;

// The figure written back as the invoice keeps it: hours as a number of hours, the others in their units.
function keptNumber(value: bigint, kind: NumberKindName): number | null {
  const number = Number(value) / Number(UNITS_OF[kind] ?? 1n);
  return readStored(kind, number) === null ? null : number;
}

// The order's lines as the invoice's products, when they come to its subtotal; none otherwise.
function productsOfOrder(invoice: JsonRecord, order: JsonRecord): unknown[] | undefined {
  const subtotal = readStored("amount", invoice.productsSubtotalCents);
  try {
    const lines = invoiceMaterials(order);
    return lines.reduce((sum, line) => sum + line.lineTotalCents, 0) === subtotal ? lines : undefined;
  } catch {
    return undefined;
  }
}

// The invoice with each odd figure issued again from its other figures, where they give it one way.
function mendedFigures(invoice: JsonRecord): JsonRecord {
  const ties = tiesOf(invoice);
  const values = new Map<string, bigint | undefined>();
  const odd: Place[] = [];
  for (const place of ties.flatMap((tie) => [tie.whole, ...tie.parts])) {
    if (values.has(nameOf(place))) continue;
    const value = readFigure(storedAt(invoice, place), place.kind, place.line === undefined && OPTIONAL_FIGURES.includes(place.key));
    values.set(nameOf(place), value);
    if (value === undefined) odd.push(place);
  }
  for (const { line, key } of unsummedFigures(invoice)) {
    const place = line === undefined ? invoiceFigure(key) : lineFigure(line, key);
    values.set(nameOf(place), undefined);
    odd.push(place);
  }
  if (odd.length === 0) return invoice;
  for (let changed = true; changed; ) {
    changed = false;
    for (const tie of ties) {
      const places = [tie.whole, ...tie.parts];
      const given = tie.give(places.map((place) => values.get(nameOf(place))));
      places.forEach((place, index) => {
        const value = given[index];
        if (values.get(nameOf(place)) !== undefined || value === undefined || keptNumber(value, place.kind) === null) return;
        values.set(nameOf(place), value);
        changed = true;
      });
    }
  }
  const mended: JsonRecord = { ...invoice };
  if (Array.isArray(invoice.materials)) mended.materials = invoice.materials.map((line: unknown) => (isRecord(line) ? { ...line } : line));
  for (const place of odd) {
    const value = values.get(nameOf(place));
    if (value === undefined) continue;
    const holder = place.line === undefined ? mended : ((mended.materials as JsonRecord[])[place.line]);
    holder[place.key] = keptNumber(value, place.kind);
  }
  return mended;
}

/**
 * The invoice a save of an invoiced order keeps: the stored one with each odd
 * figure issued again from what it holds itself, and products that are no
 * list taken again from the order's lines when they come to its subtotal,
 * which the other figures may first have had to give; their figures then
 * tie in too.
 */
export function mendedInvoice(stored: unknown, order: JsonRecord): unknown {
  if (!isRecord(stored)) return stored;
  const figures = mendedFigures(stored);
  if (!holdsOddProducts(stored)) return figures;
  const products = productsOfOrder(figures, order);
  return products === undefined ? figures : mendedFigures({ ...figures, materials: products });
}
