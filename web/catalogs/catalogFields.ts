// The fields of the catalog editors: the caption each control shows and a
// value in the owner's words; the keys each editor sends as it read them are
// named beside.
import { captionedFields, moneyShown, pictureField, STATUS_FIELD, tickedField, type EditorFields } from "../rules/editing/editorFields";
import { CATALOG_CURRENCY } from "./catalogRows";

// Every catalog record keeps its own id, number and times, and the layout it was stored in.
const RECORD_KEPT = ["id", "number", "createdAt", "updatedAt"];
const money = moneyShown(CATALOG_CURRENCY);

/** The product editor's fields. */
export const PRODUCT_FIELDS: EditorFields = {
  ...captionedFields({
    sku: "Product Code / SKU (Optional)",
    name: "Product Name",
    unitOfMeasure: "Unit Of Measure (Optional)",
    description: "Description",
    availableStock: "Available Stock (Optional)",
    lowStockAlert: "Low Stock Alert (Optional)",
    warrantyMonths: "Warranty Duration (Months)",
    warrantyProvider: "Warranty Provider (Optional)",
    warrantyTerms: "Warranty Terms (Optional)",
  }),
  image: pictureField("Product Image (Optional)"),
  active: STATUS_FIELD,
  purchaseCost: { caption: "Purchase Cost (Optional)", shown: money },
  sellingPrice: { caption: "Selling Price", shown: money },
  warrantyEnabled: tickedField("Warranty"),
};
/** The keys of a product its editor sends as it read them: the stored amounts follow from the typed ones. */
export const PRODUCT_KEPT_FIELDS: readonly string[] = [
  ...RECORD_KEPT, "unitPriceCents", "purchaseCostCents", "availableStockMillis", "lowStockAlertMillis", "stockSchema", "stockHistory",
];

/** The equipment editor's fields. */
export const EQUIPMENT_FIELDS: EditorFields = {
  ...captionedFields({
    type: "Equipment Type (Optional)",
    name: "Equipment Name",
    manufacturer: "Manufacturer (Optional)",
    status: "Status",
    model: "Model (Optional)",
    serial: "Serial Number (Optional)",
    installationDate: "Installation Date (Optional)",
    warrantyExpiry: "Warranty Expiry (Optional)",
    notes: "Technical Notes (Optional)",
  }),
  photo: pictureField("Equipment Photo (Optional)"),
};
export const EQUIPMENT_KEPT_FIELDS: readonly string[] = [...RECORD_KEPT, "registryVersion"];

/** The service editor's fields. */
export const SERVICE_FIELDS: EditorFields = {
  ...captionedFields({
    name: "Service Name",
    pricingType: "Pricing Type (Optional)",
    estimatedDuration: "Estimated Duration (Optional)",
    defaultInstructions: "Default Instructions (Optional)",
  }),
  active: STATUS_FIELD,
  standardFee: { caption: "Standard Fee (Optional)", shown: money },
};
/** The keys of a service its editor sends as it read them: its rate and the rate's history are worked out anew at each save. */
export const SERVICE_KEPT_FIELDS: readonly string[] = [...RECORD_KEPT, "standardFeeCents", "revision", "versions", "description", "duration", "price", "catalogVersion"];

/** The service zone editor's fields. */
export const ZONE_FIELDS: EditorFields = {
  ...captionedFields({ name: "Zone Name", cities: "Mapped Cities / Towns", notes: "Coverage Notes (Optional)" }),
  active: STATUS_FIELD,
};
export const ZONE_KEPT_FIELDS: readonly string[] = [...RECORD_KEPT, "registryVersion"];
