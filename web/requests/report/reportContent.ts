// What a service report says, in reading order: the business, the visit, the
// agreed quotation, the work done, the billing preview, the sign-off and the
// photos. Pure over the saved work order and the workspace state; the layout
// and the drawing come after.
import { storedAmount, storedFixedText, storedMoneyText } from "../../rules/values/amounts";
import { joinAddress } from "../../rules/requests/customers";
import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import { fail } from "../../rules/values/failure";
import { buildInvoice, type Invoice, type InvoiceState } from "../../rules/orders/invoices";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { orderMaterialLines } from "../../rules/catalogs/productLines";
import { QUOTE_VERSION } from "../../rules/requests/requests";
import { storedNumberText } from "../../rules/values/storedNumbers";
import { isDrawableImage, isDrawableSignature } from "./drawableImages";
import { REPORT_STYLE } from "./reportStyle";
import { shownMember, WORK_ORDER_SCHEMA } from "../../rules/state/recordSchemas";

export type ReportItem =
  | { kind: "text"; value: string; size: number; color: string }
  | { kind: "field"; label: string; value: string }
  | { kind: "space"; height: number }
  | { kind: "image"; source: string; maxHeight: number };

export interface ReportState extends InvoiceState {
  settings?: JsonRecord;
  clients?: readonly JsonRecord[];
  sites?: readonly JsonRecord[];
  assets?: readonly JsonRecord[];
  equipment?: readonly JsonRecord[];
}

const FALLBACK_CURRENCY = "LKR";
const SIGNATURE_HEIGHT = 220;
const PHOTO_HEIGHT = 950;
const TITLE_GAP = 30;
const { sizes, colors } = REPORT_STYLE;

const byId = (list: readonly JsonRecord[] | undefined, id: unknown): JsonRecord | undefined =>
  typeof id === "string" && id !== "" ? (list ?? []).find((record) => record.id === id) : undefined;
const joined = (...parts: unknown[]): string => parts.map(textOf).filter((part) => part !== "").join(" · ");
const field = (label: string, value: string): ReportItem => ({ kind: "field", label, value });
const text = (value: string, size: number, color: string = colors.body): ReportItem => ({ kind: "text", value, size, color });
const listOf = (value: unknown): JsonRecord[] => (Array.isArray(value) ? value.filter(isRecord) : []);

// A stored value that is not an amount is left out of the line, never printed as a made-up figure.
function productLine(line: JsonRecord, currency: string): string {
  const money = (cents: unknown) => storedMoneyText(cents, currency);
  return `${textOf(line.name)} · ${storedFixedText(line.quantityMillis, 3)} × ${money(line.unitPriceCents)} = ${money(line.lineTotalCents)}`;
}

/** The billing preview of the order, or null when it cannot be priced. */
export function billingPreviewOf(state: ReportState, order: JsonRecord): Invoice | null {
  // An issued invoice holding a figure that is not one is refused by name, never printed with a gap.
  const refusal = invoicePdfRefusal(order);
  if (refusal) fail(refusal);
  try {
    return buildInvoice(state, order, true);
  } catch {
    return null;
  }
}

function headingItems(state: ReportState, order: JsonRecord): ReportItem[] {
  const settings = state.settings ?? {};
  return [
    text(textOf(settings.name), sizes.business),
    text(joined(settings.address, settings.email, settings.phone), sizes.contact, colors.muted),
    { kind: "space", height: TITLE_GAP },
    text(`Service report · ${textOf(order.number)}`, sizes.title),
  ];
}

// The equipment of the visit: the registered equipment the order names, and an older asset record.
function equipmentText(state: ReportState, order: JsonRecord): string {
  const snapshots = listOf(order.equipmentSnapshot);
  const ids = Array.isArray(order.equipmentIds) ? order.equipmentIds : [];
  const entries = ids.map((id) => {
    const record = byId(state.equipment, id) ?? byId(snapshots, id) ?? {};
    return joined(record.number, record.name) || textOf(id);
  });
  const asset = byId(state.assets, order.assetId);
  if (asset && textOf(asset.name)) entries.unshift(joined(asset.name, asset.serial));
  return entries.length > 0 ? entries.join("\n") : "No registered asset";
}

function visitItems(state: ReportState, order: JsonRecord, preview: Invoice | null): ReportItem[] {
  const snapshot = isRecord(order.customerSnapshot) ? order.customerSnapshot : null;
  const client = byId(state.clients, order.clientId);
  const site = byId(state.sites, order.siteId);
  const items = [
    field("Client", textOf(snapshot?.name) || textOf(client?.name)),
    field("Site", snapshot ? joinAddress(snapshot) : `${textOf(site?.name)} · ${textOf(site?.address)}`),
  ];
  if (snapshot) {
    items.push(field("Customer contact", joined(snapshot.mobile, snapshot.secondaryPhone, snapshot.email)));
    items.push(field("Customer identification", textOf(snapshot.nic)));
  }
  const charge = preview ? ` · ${storedMoneyText(preview.serviceChargeCents, preview.currency)}` : "";
  items.push(
    field("Equipment", equipmentText(state, order)),
    field("Visit", `${visitSlot(order)} · ${storedNumberText("duration", order.duration, " minutes")}`),
    field("Technician", textOf(byId(state.employees, order.employeeId)?.name)),
    field("Service", `${textOf(order.serviceName)}${charge}`),
    field("Status", textOf(order.status)),
  );
  return items;
}

// The visit's day and time; a time is shown only on a day, and a date that is no day or a time past the day reads as none.
function visitSlot(order: JsonRecord): string {
  const date = shownMember(WORK_ORDER_SCHEMA, order, "date");
  return `${date || "Unscheduled"} ${date ? shownMember(WORK_ORDER_SCHEMA, order, "time") : ""}`;
}

function quotationItems(state: ReportState, order: JsonRecord): ReportItem[] {
  if (order.quoteVersion !== QUOTE_VERSION) return [];
  const currency = textOf(order.currency) || textOf(state.settings?.currency) || FALLBACK_CURRENCY;
  const money = (cents: unknown) => storedMoneyText(cents, currency);
  const byCustomer = order.productProvider === "customer";
  const quoted = listOf(order.productLines);
  const products = byCustomer
    ? textOf(order.customerEquipmentNotes) || "No company product charges"
    : quoted.map((line) => productLine(line, currency)).join("\n") || "No products required";
  return [
    field("Agreed service charge", money(order.serviceChargeCents)),
    field("Product provider", byCustomer ? "Customer provides products" : "Our company provides products"),
    field("Quoted products", products),
    field("Products subtotal", money(order.productsSubtotalCents)),
    field("Agreed grand total", money(order.grandTotalCents)),
    field("Request notes", textOf(order.notes)),
  ];
}

function workItems(state: ReportState, order: JsonRecord): ReportItem[] {
  const checklist = listOf(order.checklist).map((item) => `${item.done === true ? "✓" : "□"} ${textOf(item.text)}`);
  const parts = listOf(order.parts).map((part) => `${textOf(part.name)} × ${storedNumberText("partQuantity", part.quantity)}`);
  const labor = order.labor === undefined || order.labor === null || order.labor === "" ? 0 : order.labor;
  const items = [
    field("Reported issue", textOf(order.issue)),
    field("Findings / work completed", textOf(order.findings)),
    field("Checklist", checklist.join("\n")),
    field("Labor", storedNumberText("laborHours", labor, " hours")),
    field("Replacement parts", parts.join("\n")),
    field("Follow-up actions", textOf(order.followup)),
  ];
  const materials = orderMaterialLines(order);
  if (materials.length > 0) {
    const currency = textOf(order.currency) || textOf(state.settings?.currency) || FALLBACK_CURRENCY;
    items.push(field("Products used", materials.map((line) => productLine(line, currency)).join("\n")));
  }
  return items;
}

function billingItems(preview: Invoice | null): ReportItem[] {
  if (!preview) return [];
  const money = (cents: unknown) => storedMoneyText(cents, preview.currency);
  const items = [field("Billable service charge", money(preview.serviceChargeCents))];
  if ((storedAmount(preview.equipmentChargeCents) ?? 0) > 0) items.push(field("Equipment charge", money(preview.equipmentChargeCents)));
  items.push(field("Billable product subtotal", money(preview.productsSubtotalCents)), field("Billable grand total", money(preview.grandTotalCents)));
  return items;
}

function signOffItems(order: JsonRecord): ReportItem[] {
  const attachments = listOf(order.attachments);
  const items = [field("Customer sign-off", textOf(order.signer)), field("Attached documents", attachments.map((a) => textOf(a.name)).join("\n"))];
  if (isDrawableSignature(order.signature)) items.push({ kind: "image", source: order.signature, maxHeight: SIGNATURE_HEIGHT });
  else items.push(field("Sign-off unavailable", textOf(order.signoffReason)));
  for (const attachment of attachments) {
    if (!textOf(attachment.mime).startsWith("image/") || !isDrawableImage(attachment.attachmentData)) continue;
    items.push(field("Attached photo", textOf(attachment.name)), { kind: "image", source: attachment.attachmentData, maxHeight: PHOTO_HEIGHT });
  }
  const photos = Array.isArray(order.photos) ? order.photos.filter(isDrawableImage) : [];
  for (const photo of photos) items.push({ kind: "image", source: photo, maxHeight: PHOTO_HEIGHT });
  return items;
}

/**
 * Everything a service report shows, in order. `preparedAt` is the moment of
 * drawing in the computer's local format; `owner` the workspace's owner.
 */
export function serviceReportContent(state: ReportState, order: JsonRecord, owner: string, preparedAt: string): ReportItem[] {
  const preview = billingPreviewOf(state, order);
  return [
    ...headingItems(state, order),
    ...visitItems(state, order, preview),
    ...quotationItems(state, order),
    ...workItems(state, order),
    ...billingItems(preview),
    ...signOffItems(order),
    field("Report prepared", joined(preparedAt, owner)),
  ];
}
