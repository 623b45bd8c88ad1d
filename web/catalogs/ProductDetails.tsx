import type { Product } from "../rules/catalogs/products";
import { warrantyMonthsText } from "../rules/orders/warranties";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { activeLabel, catalogMoney } from "./catalogRows";
import { quantityText } from "./productRows";

type ProductDetailsProps = { product: Product; close: () => void };

/** The saved details of one product. */
export function ProductDetails({ product, close }: ProductDetailsProps) {
  const warranty = product.warrantyEnabled === true;
  const fields = [
    ["Product Image", product.image ? <img className="product-details-image" src={product.image} alt="Product Image" /> : ""],
    ["Product ID", product.number],
    ["Product Name", product.name],
    ["Product Code / SKU", product.sku],
    ["Status", activeLabel(product.active)],
    ["Selling Price", catalogMoney(product.unitPriceCents)],
    ["Purchase Cost", catalogMoney(product.purchaseCostCents)],
    ["Unit Of Measure", product.unitOfMeasure],
    ["Available Stock", quantityText(product.availableStockMillis, product.unitOfMeasure)],
    ["Low Stock Alert", quantityText(product.lowStockAlertMillis, product.unitOfMeasure)],
    ["Warranty", warranty ? warrantyMonthsText(product.warrantyMonths) : ""],
    ["Warranty Provider", warranty ? product.warrantyProvider : ""],
    ["Warranty Terms", warranty ? product.warrantyTerms : ""],
    ["Description", product.description],
  ] as const;
  return <SavedDetailsCard title="Product Details" fields={fields} close={close} />;
}
