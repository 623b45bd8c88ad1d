import type { Product } from "../rules/catalogs/products";
import { warrantyMonthsText } from "../rules/catalogs/warranties";
import { PRODUCT_SCHEMA, shownMember } from "../rules/state/recordSchemas";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { activeLabel, catalogMoney } from "./catalogRows";
import { quantityText } from "./productRows";

type ProductDetailsProps = { product: Product; close: () => void };

/** The saved details of one product. */
export function ProductDetails({ product, close }: ProductDetailsProps) {
  const warranty = product.warrantyEnabled === true;
  const shown = (name: string) => shownMember(PRODUCT_SCHEMA, product, name);
  const fields = [
    ["Product Image", shown("image") ? <img className="product-details-image" src={shown("image")} alt="Product Image" /> : ""],
    ["Product ID", shown("number")],
    ["Product Name", shown("name")],
    ["Product Code / SKU", shown("sku")],
    ["Status", activeLabel(product.active)],
    ["Selling Price", catalogMoney(product.unitPriceCents)],
    ["Purchase Cost", catalogMoney(product.purchaseCostCents)],
    ["Unit Of Measure", shown("unitOfMeasure")],
    ["Available Stock", quantityText(product.availableStockMillis, product.unitOfMeasure)],
    ["Low Stock Alert", quantityText(product.lowStockAlertMillis, product.unitOfMeasure)],
    ["Warranty", warranty ? warrantyMonthsText(product.warrantyMonths) : ""],
    ["Warranty Provider", warranty ? shown("warrantyProvider") : ""],
    ["Warranty Terms", warranty ? shown("warrantyTerms") : ""],
    ["Description", shown("description")],
  ] as const;
  return <SavedDetailsCard title="Product Details" fields={fields} close={close} />;
}
