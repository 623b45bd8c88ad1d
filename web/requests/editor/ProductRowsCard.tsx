import { Plus, Trash2 } from "lucide-react";
import { formatMoney, storedMoneyText } from "../../rules/values/amounts";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { Field } from "../../widgets/Field";
import { SearchSelect } from "../../widgets/SearchSelect";
import { StatusBadge } from "../../widgets/StatusBadge";
import {
  canAddProductRow,
  canMakeCustom,
  chooseProduct,
  makeCustomItem,
  productOptions,
  productSearchText,
  registeredRowNote,
  rowLineTotal,
  rowWarranty,
  typeProductQuery,
  withNewProductRow,
} from "./productRows";
import { MAX_REQUEST_TEXT } from "../../rules/requests/requests";
import { productControlId, requestFieldId } from "./sectionChecks";
import type { SectionProps } from "./sectionProps";
import { Pager } from "../../widgets/Pager";

type ProductRowsCardProps = SectionProps & {
  shown: number;
  show: (row: number) => void;
  /** The product lines of the request as saved, for the warranty they carry. */
  savedLines: readonly unknown[];
};

const PROVIDERS = [
  { value: "customer", title: "Customer provides products", detail: "Service charge only. Company product rows are excluded." },
  { value: "company", title: "Our company provides products", detail: "Add registered products or explicit custom items." },
] as const;

export function ProductRowsCard({ form, change, state, currency, shown, show, savedLines }: ProductRowsCardProps) {
  const rows = form.productLines;
  const at = Math.min(shown, rows.length - 1);
  const row = rows[at];
  const products = state.products as JsonRecord[];
  const setRow = (next: JsonRecord) => change({ ...form, productLines: rows.map((held, index) => (index === at ? next : held)) });
  const addRow = () => {
    change({ ...form, productLines: withNewProductRow(rows) });
    show(rows.length);
  };
  const removeRow = () => {
    change({ ...form, productLines: rows.filter((_, index) => index !== at) });
    show(Math.max(0, at - 1));
  };
  const lineTotal = row ? rowLineTotal(row) : null;
  const productDetail = (product: JsonRecord) => [textOf(product.sku), storedMoneyText(product.unitPriceCents, currency)];
  return (
    <div className="resource-card">
      <h4>Who provides the products?</h4>
      <p className="request-help">Keep equipment and labour charges clear.</p>
      <div className="provider-options" id={requestFieldId("provider")}>
        {PROVIDERS.map((provider) => (
          <label key={provider.value} className={form.productProvider === provider.value ? "settings-radio-card is-selected" : "settings-radio-card"}>
            <input
              id={requestFieldId(`provider-${provider.value}`)}
              type="radio"
              name="request-product-provider"
              checked={form.productProvider === provider.value}
              onChange={() => change({ ...form, productProvider: provider.value })}
            />
            <span>
              <strong>{provider.title}</strong>
              <small>{provider.detail}</small>
            </span>
          </label>
        ))}
      </div>
      {form.productProvider === "customer" && (
        <Field label="Customer-provided equipment notes (optional)">
          <textarea
            id={requestFieldId("equipment-notes")}
            maxLength={MAX_REQUEST_TEXT}
            rows={3}
            value={textOf(form.customerEquipmentNotes)}
            onChange={(event) => change({ ...form, customerEquipmentNotes: event.target.value })}
          />
        </Field>
      )}
      {form.productProvider === "company" && (
        <div className="request-product-list" id={requestFieldId("products")}>
          {row && (
            <div className="request-product-row">
              <div className="product-row-heading">
                <strong>Product {at + 1}</strong>
                {row.custom === true && <StatusBadge value="Custom item" />}
                <button type="button" className="icon" aria-label={`Remove product ${at + 1}`} onClick={removeRow}>
                  <Trash2 size={16} aria-hidden="true" />
                </button>
              </div>
              <SearchSelect
                id={productControlId(at, "query")}
                label={`Product ${at + 1} name`}
                value={textOf(row.query)}
                selectedId={textOf(row.productId)}
                options={productOptions(products, row)}
                searchText={productSearchText}
                placeholder="Search product name or code…"
                empty="No matching products. Choose Add custom item to use this name."
                onChange={(text) => setRow(typeProductQuery(row, text))}
                onSelect={(product) => setRow(chooseProduct(row, product))}
                optionName={(product) => [textOf(product.name), ...productDetail(product)].filter(Boolean).join(", ")}
                renderOption={(product) => (
                  <span className="request-suggestion-text">
                    <strong>{textOf(product.name)}</strong>
                    <small>{productDetail(product).filter(Boolean).join(" · ")}</small>
                  </span>
                )}
              />
              {canMakeCustom(row) && (
                <button type="button" className="custom-item-action" onClick={() => setRow(makeCustomItem(row))}>
                  Add custom item “{textOf(row.query)}”
                </button>
              )}
              {row.custom === true && <p className="commerce-footnote">Custom request item: {textOf(row.name)}. It will not create a catalog product.</p>}
              {row.custom !== true && textOf(row.productId) && (
                <p className="commerce-footnote">{registeredRowNote(row, rowWarranty(row, savedLines, products))}</p>
              )}
              <div className="product-row-amounts">
                <Field label="Quantity">
                  <input id={productControlId(at, "quantity")} inputMode="decimal" value={textOf(row.quantity)} onChange={(event) => setRow({ ...row, quantity: event.target.value })} />
                </Field>
                <Field label={`Unit price (${currency})`}>
                  <input id={productControlId(at, "unitPrice")} inputMode="decimal" value={textOf(row.unitPrice)} onChange={(event) => setRow({ ...row, unitPrice: event.target.value })} />
                </Field>
                <div className="field product-line-total">
                  <span>Line total</span>
                  <output>{lineTotal === null ? "" : formatMoney(lineTotal, currency)}</output>
                </div>
              </div>
            </div>
          )}
          {rows.length > 1 && (
            <Pager className="request-product-pagination">
              <button type="button" disabled={at === 0} onClick={() => show(at - 1)}>
                Previous
              </button>
              <span>
                {at + 1} Of {rows.length}
              </span>
              <button type="button" disabled={at >= rows.length - 1} onClick={() => show(at + 1)}>
                Next
              </button>
            </Pager>
          )}
          <button type="button" id={requestFieldId("add-product")} className="add-product-button" disabled={!canAddProductRow(rows)} onClick={addRow}>
            <Plus size={16} aria-hidden="true" />
            Add product
          </button>
          <p className="commerce-footnote">Products are optional. Quantities support 0.001 units; each line rounds to two decimals.</p>
        </div>
      )}
    </div>
  );
}
