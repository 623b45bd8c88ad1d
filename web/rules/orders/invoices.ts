// The invoice of a completed work order: billed at the agreed quotation while
// the quoted service is the one worked, else by the billing service's pricing
// type (a fixed fee, or labour hours at the employee's hourly cost).
import { MAX_FIXED_UNITS, checkedAmount, formatFixed, grandTotal, isFixedUnits, parseFixed, priceProductLines, type MoneyCents, type QuantityThousandths } from "../values/amounts";
import { timestampOf } from "../values/dates";
import type { Employee } from "../state/storedRecords";
import { fail } from "../values/failure";
import { LABOR_HOUR_DECIMALS, LABOR_UNITS_PER_HOUR } from "../values/laborHours";
import { isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { DEFAULT_UNIT_OF_MEASURE, materialLinesToForm, orderMaterialLines, type WarrantyPolicy } from "../catalogs/productLines";
import { invoiceNumber, type InvoiceNumber } from "../state/recordNumbers";
import { QUOTE_VERSION } from "../requests/requests";
import { checkWarrantySupplyDates } from "../catalogs/warranties";

export const DEFAULT_INVOICE_CURRENCY = "LKR";
const LABOR_HOUR_UNITS = BigInt(LABOR_UNITS_PER_HOUR);

export type BillingBasis = "Agreed Quotation" | "Fixed Rate" | "Hourly Labor";

export interface InvoiceMaterial {
  name: string;
  quantityMillis: QuantityThousandths;
  unitPriceCents: MoneyCents;
  lineTotalCents: MoneyCents;
  unitOfMeasure: string;
  warranty?: WarrantyPolicy;
  warrantyStartDate?: string;
  warrantyExpiry?: string;
}

export interface Invoice {
  number: InvoiceNumber;
  orderId: string;
  serviceId: string;
  serviceName: string;
  pricingType: string;
  billingBasis: BillingBasis;
  currency: string;
  materials: InvoiceMaterial[];
  serviceChargeCents: MoneyCents;
  equipmentChargeCents: MoneyCents;
  productsSubtotalCents: MoneyCents;
  grandTotalCents: MoneyCents;
  hourlyCostCents: MoneyCents | null;
  laborHours: number | null;
  employeeName: string;
  createdAt: string;
}

export interface InvoiceState {
  services?: readonly JsonRecord[];
  employees?: readonly Employee[];
}

interface ServiceCharge {
  serviceChargeCents: MoneyCents;
  hourlyCostCents: MoneyCents | null;
  laborHours: number | null;
}

// The service an order is billed by: its own snapshot when that carries a price, else the catalog's.
function billingServiceOf(state: InvoiceState, order: JsonRecord): JsonRecord {
  const snapshot = order.catalogServiceSnapshot;
  if (isRecord(snapshot)) {
    const hasFee = snapshot.standardFeeCents !== null && snapshot.standardFeeCents !== undefined;
    if (snapshot.pricingType === "Hourly Labor" || (snapshot.pricingType === "Fixed Rate" && hasFee)) return snapshot;
  }
  const serviceId = textOf(order.workServiceId) || textOf(order.serviceId);
  const service = (state.services ?? []).find((candidate) => candidate.id === serviceId);
  if (!service) fail("Select A Service Before Generating An Invoice.");
  return service;
}

function isAgreedBasis(order: JsonRecord): boolean {
  return order.quoteVersion === QUOTE_VERSION && (isBlank(order.workServiceId) || order.workServiceId === order.serviceId);
}

function hourlyCharge(employee: Employee | undefined, labor: unknown): ServiceCharge {
  const hourlyCostCents = employee?.hourlyLaborCostCents;
  if (!isFixedUnits(hourlyCostCents)) fail("Set The Assigned Employee Hourly Labor Cost.");
  const hours = isBlank(labor) ? 0 : parseFixed(labor, LABOR_HOUR_DECIMALS, "Labor Hours");
  const charge = (BigInt(hours) * BigInt(hourlyCostCents) + LABOR_HOUR_UNITS / 2n) / LABOR_HOUR_UNITS;
  if (charge > BigInt(MAX_FIXED_UNITS)) fail("Invoice Total Is Too Large.");
  return { serviceChargeCents: Number(charge), hourlyCostCents, laborHours: Number(formatFixed(hours, LABOR_HOUR_DECIMALS)) };
}

function serviceChargeOf(order: JsonRecord, service: JsonRecord, employee: Employee | undefined): ServiceCharge {
  if (isAgreedBasis(order)) {
    if (!isFixedUnits(order.serviceChargeCents)) fail("Invalid Agreed Service Charge.");
    return { serviceChargeCents: order.serviceChargeCents, hourlyCostCents: null, laborHours: null };
  }
  if (service.pricingType === "Fixed Rate") {
    const fee = service.standardFeeCents;
    if (!isFixedUnits(fee)) fail("Enter A Standard Fee For This Service.");
    return { serviceChargeCents: fee, hourlyCostCents: null, laborHours: null };
  }
  if (service.pricingType === "Hourly Labor") return hourlyCharge(employee, order.labor);
  return fail("Choose A Pricing Type For This Service.");
}

function invoiceMaterial(line: JsonRecord): InvoiceMaterial {
  if (!isFixedUnits(line.lineTotalCents)) fail("Invalid Material Total.");
  const material: InvoiceMaterial = {
    name: textOf(line.name),
    quantityMillis: line.quantityMillis as number,
    unitPriceCents: line.unitPriceCents as number,
    lineTotalCents: line.lineTotalCents as number,
    unitOfMeasure: textOf(line.unitOfMeasure) || DEFAULT_UNIT_OF_MEASURE,
  };
  if (isRecord(line.warranty)) {
    material.warranty = line.warranty as unknown as WarrantyPolicy;
    material.warrantyStartDate = textOf(line.warrantyStartDate);
    material.warrantyExpiry = textOf(line.warrantyExpiry);
  }
  return material;
}

/**
 * The invoice's lines of the order's material lines. They must price as the
 * editor prices its rows: another tool may have stored a quantity or unit
 * price that is not an amount, and the invoice asks for it rather than bill a
 * figure made up from it.
 */
export function invoiceMaterials(order: JsonRecord): InvoiceMaterial[] {
  priceProductLines(materialLinesToForm(order));
  return orderMaterialLines(order).map(invoiceMaterial);
}

/**
 * The invoice of a work order, or the one it already has. A preview (the
 * editor's and the report's billing view) needs neither completion nor the
 * supply dates of warranty lines.
 */
export function buildInvoice(state: InvoiceState, order: JsonRecord, preview = false, now: string = timestampOf()): Invoice {
  if (!preview) {
    checkWarrantySupplyDates(order);
    if (order.status !== "Completed") fail("Complete The Work Order Before Generating An Invoice.");
  }
  if (isRecord(order.invoice)) return order.invoice as unknown as Invoice;
  const service = billingServiceOf(state, order);
  const employee = (state.employees ?? []).find((candidate) => candidate.id === order.employeeId);
  const charge = serviceChargeOf(order, service, employee);
  const equipmentChargeCents = order.equipmentChargeCents ?? 0;
  if (!isFixedUnits(equipmentChargeCents)) fail("Invalid Equipment Charge.");
  const materials = invoiceMaterials(order);
  const productsSubtotalCents = checkedAmount(materials.reduce((sum, line) => sum + BigInt(line.lineTotalCents), 0n));
  const pricingType = textOf(service.pricingType);
  return {
    number: invoiceNumber(textOf(order.number)),
    orderId: textOf(order.id),
    serviceId: textOf(service.id),
    serviceName: textOf(service.name),
    pricingType,
    billingBasis: isAgreedBasis(order) ? "Agreed Quotation" : (pricingType as BillingBasis),
    currency: textOf(order.currency) || DEFAULT_INVOICE_CURRENCY,
    materials,
    serviceChargeCents: charge.serviceChargeCents,
    equipmentChargeCents,
    productsSubtotalCents,
    grandTotalCents: grandTotal(charge.serviceChargeCents, productsSubtotalCents, equipmentChargeCents),
    hourlyCostCents: charge.hourlyCostCents,
    laborHours: charge.laborHours,
    employeeName: textOf(employee?.name),
    createdAt: now,
  };
}
