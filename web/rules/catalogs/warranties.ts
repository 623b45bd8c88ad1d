// Product warranties: the policy a product carries onto every line that sells
// it, the expiry counted from the supply date, and the status of each line.
import { oddAmountRefusal, recordLabel } from "../values/amounts";
import { colomboToday, isIsoDate } from "../values/dates";
import { fail } from "../values/failure";
import type { IssueList } from "../values/fieldIssues";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { orderClientName, orderMaterialLines, type ProductLine, type WarrantyPolicy } from "./productLines";
import { validateText } from "../values/textValidation";
import { storedWarrantyMonths } from "../values/warrantyMonths";
import { warrantyStanding, type WarrantyStanding } from "../values/warrantyStanding";

export const WARRANTY_PROVIDER_RULE = { label: "Warranty Provider", maxLength: 180 } as const;
export const WARRANTY_TERMS_RULE = { label: "Warranty Terms", maxLength: 2_000, multiline: true } as const;
const WARRANTY_SECTION = 2;

export interface LineWarrantyFields {
  warranty?: WarrantyPolicy;
  warrantyStartDate?: string;
  warrantyExpiry?: string;
}

export type ProductWarrantyStatus = "Awaiting Supply" | WarrantyStanding;

export interface ClientProductWarranty {
  key: string;
  order: JsonRecord;
  line: ProductLine;
  productId: string | null;
  productName: string;
  clientName: string;
  status: ProductWarrantyStatus | "Cancelled";
}

const isWarrantyMonths = (value: unknown): boolean => storedWarrantyMonths(value) !== null;

/** Stored months as shown: "12 Months", or the empty text when they are not a warranty's. */
export function warrantyMonthsText(value: unknown): string {
  const months = storedWarrantyMonths(value);
  return months === null ? "" : `${months} Months`;
}

/** Months as typed in a form: a whole number, or a text of digits. */
export function warrantyMonthsOf(value: unknown): number | null {
  const months = typeof value === "string" && /^\s*\d+\s*$/.test(value) ? Number(value) : value;
  return isWarrantyMonths(months) ? (months as number) : null;
}

/** The warranty issues of a product form or record, first among its issues. */
export function warrantyPolicyIssues(list: IssueList, form: JsonRecord): void {
  if (form.warrantyEnabled !== undefined && typeof form.warrantyEnabled !== "boolean") {
    list.add("warrantyEnabled", "Choose A Valid Warranty Option.", WARRANTY_SECTION);
  }
  if (form.warrantyEnabled === true && warrantyMonthsOf(form.warrantyMonths) === null) {
    list.add("warrantyMonths", "Enter A Warranty Duration From 1 To 120 Months.", WARRANTY_SECTION);
  }
  list.add("warrantyProvider", validateText(form.warrantyProvider, WARRANTY_PROVIDER_RULE), WARRANTY_SECTION);
  list.add("warrantyTerms", validateText(form.warrantyTerms, WARRANTY_TERMS_RULE), WARRANTY_SECTION);
}

/** The policy that lines of a product carry, or null when its warranty is off. */
export function productWarrantyPolicy(product: JsonRecord | null | undefined): WarrantyPolicy | null {
  if (!product || product.warrantyEnabled !== true) return null;
  return { months: product.warrantyMonths as number, provider: textOf(product.warrantyProvider), terms: textOf(product.warrantyTerms) };
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** The start date moved on by the months, its day kept within the resulting month. */
export function warrantyExpiryDate(start: unknown, months: unknown): string {
  if (!isIsoDate(start) || !isWarrantyMonths(months)) fail("Invalid Product Warranty Date Or Duration.");
  const [year, month, day] = start.split("-").map(Number);
  const monthIndex = month - 1 + (months as number);
  const expiryYear = year + Math.floor(monthIndex / 12);
  const expiryMonth = (monthIndex % 12) + 1;
  const expiryDay = Math.min(day, daysInMonth(expiryYear, expiryMonth));
  return `${String(expiryYear).padStart(4, "0")}-${String(expiryMonth).padStart(2, "0")}-${String(expiryDay).padStart(2, "0")}`;
}

function isAcceptablePolicy(policy: unknown): policy is WarrantyPolicy {
  return (
    isRecord(policy) &&
    isWarrantyMonths(policy.months) &&
    validateText(policy.provider, WARRANTY_PROVIDER_RULE) === "" &&
    validateText(policy.terms, WARRANTY_TERMS_RULE) === ""
  );
}

/** Whether a stored policy holds months that are not a warranty's. */
export const holdsOddMonths = (policy: unknown): boolean => isRecord(policy) && !isWarrantyMonths(policy.months);

/**
 * The warranty fields of a line: the stored line's policy, else the
 * product's, with the supply date and expiry. A stored policy whose months
 * another tool made other than a warranty's is taken again from the product,
 * where the owner corrects them; the product's own are refused by name.
 */
export function lineWarranty(
  product: JsonRecord | null | undefined,
  storedLine: JsonRecord | null | undefined,
  draft: JsonRecord,
  today: string = colomboToday(),
): LineWarrantyFields {
  const kept = storedLine && !holdsOddMonths(storedLine.warranty);
  const policy = kept ? (storedLine.warranty ?? null) : productWarrantyPolicy(product);
  if (policy === null) return {};
  if (!kept && product && holdsOddMonths(policy)) fail(oddAmountRefusal("Warranty", recordLabel(product), "The Product", "Duration"));
  if (!isAcceptablePolicy(policy)) fail("Invalid Saved Product Warranty.");
  const supplied = "warrantyStartDate" in draft ? draft.warrantyStartDate : storedLine?.warrantyStartDate;
  const warrantyStartDate = isBlank(supplied) ? "" : supplied;
  if (warrantyStartDate !== "" && (!isIsoDate(warrantyStartDate) || warrantyStartDate > today)) {
    fail("Enter A Valid Supplied Date That Is Not In The Future.");
  }
  return {
    warranty: { months: policy.months, provider: policy.provider, terms: policy.terms },
    warrantyStartDate: warrantyStartDate as string,
    warrantyExpiry: warrantyStartDate === "" ? "" : warrantyExpiryDate(warrantyStartDate, policy.months),
  };
}

/**
 * A stored line as it is kept, its warranty taken again from the product when
 * its months are not a warranty's, keeping the supply date; other lines as
 * they are.
 */
export function withMendedWarranty<Line extends JsonRecord>(product: JsonRecord | null | undefined, line: Line): Line {
  if (!holdsOddMonths(line.warranty)) return line;
  const { warranty: _odd, warrantyStartDate: _start, warrantyExpiry: _expiry, ...kept } = line;
  return { ...kept, ...lineWarranty(product, line, line) } as Line;
}

/** Whether a line of the order, agreed or used, holds a warranty whose months are no warranty's. */
export function holdsOddWarranties(order: JsonRecord): boolean {
  const agreed: unknown[] = Array.isArray(order.productLines) ? order.productLines : [];
  return [...agreed, ...orderMaterialLines(order)].some((line) => isRecord(line) && holdsOddMonths(line.warranty));
}

/** Whether a line's expiry is the one its supply date gives (empty until supplied); lines without a warranty pass. */
export function hasValidWarrantyExpiry(line: JsonRecord): boolean {
  if (!isRecord(line.warranty)) return true;
  const start = textOf(line.warrantyStartDate);
  if (start === "") return textOf(line.warrantyExpiry) === "";
  return isIsoDate(start) && isWarrantyMonths(line.warranty.months) && line.warrantyExpiry === warrantyExpiryDate(start, line.warranty.months);
}

/** Fails unless every warranty line of the order has its supply date and the expiry it gives. */
export function checkWarrantySupplyDates(order: JsonRecord): void {
  for (const line of orderMaterialLines(order)) {
    if (!isRecord(line.warranty)) continue;
    if (isBlank(line.warrantyStartDate)) fail(`Enter The Supplied Date For ${textOf(line.name)} To Start Its Warranty.`);
    if (!hasValidWarrantyExpiry(line)) fail("Invalid Product Warranty Expiry.");
  }
}

/** The warranty status of a supplied line on a given day. */
export function productWarrantyStatus(line: JsonRecord, today: string = colomboToday()): ProductWarrantyStatus {
  if (isBlank(line.warrantyStartDate)) return "Awaiting Supply";
  return warrantyStanding(textOf(line.warrantyExpiry), today);
}

/** Every warranty line of every work order of the workspace, with its client and status. */
export function clientProductWarranties(
  state: { orders?: readonly JsonRecord[]; clients?: readonly JsonRecord[] },
  today: string = colomboToday(),
): ClientProductWarranty[] {
  return (state.orders ?? []).flatMap((order) =>
    orderMaterialLines(order)
      .filter((line) => isRecord(line.warranty))
      .map((line) => ({
        key: `${textOf(order.id)}:${textOf(line.id)}`,
        order,
        line,
        productId: line.productId ?? null,
        productName: textOf(line.name),
        clientName: orderClientName(state, order),
        status: order.status === "Cancelled" ? "Cancelled" : productWarrantyStatus(line, today),
      })),
  );
}
