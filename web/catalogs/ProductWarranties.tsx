import { useState } from "react";
import type { JsonRecord } from "../rules/values/json";
import type { Product } from "../rules/catalogs/products";
import { clientProductWarranties, warrantyMonthsText } from "../rules/catalogs/warranties";
import { PRODUCT_SCHEMA, shownMember } from "../rules/state/recordSchemas";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { statusClass } from "../widgets/StatusBadge";
import { useColomboToday } from "../widgets/useColomboToday";
import { CatalogTable } from "./CatalogTable";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { clientWarrantyRows, policyRows, WARRANTY_STATUS_FILTERS, type WarrantyRow } from "./productWarrantyRows";

type ProductWarrantiesProps = {
  state: { orders?: JsonRecord[]; clients?: JsonRecord[]; products?: unknown[] };
  openOrder: (order: JsonRecord) => void;
  editProduct: (product: Product) => void;
};

/** The warranty policies of the products, and the warranties of products supplied to clients. */
export function ProductWarranties({ state, openOrder, editProduct }: ProductWarrantiesProps) {
  const today = useColomboToday();
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState("All Warranties");
  const [details, setDetails] = useState<WarrantyRow | null>(null);
  const products = (state.products ?? []) as Product[];
  const policies = policyRows(products, search);
  const warranties = clientWarrantyRows(clientProductWarranties(state, today), products, search, status);

  return (
    <>
      <section className="panel catalog-directory warranty-policies" aria-label="Product warranty policies">
        <h2>Product Warranty Policies</h2>
        <p className="warranty-note">
          Set coverage against the Product ID. Company-supplied purchases retain this policy in the quotation and work order; coverage begins on the supplied date. Existing purchases keep their agreed terms.
        </p>
        <div className="catalog-toolbar">
          <SearchField label="Search Warranties" value={search} change={setSearch} placeholder="Product ID, Product Name, Client or Work Order…" />
        </div>
        <CatalogTable
          label="Product Warranty Policies"
          rows={policies}
          columns={[
            { label: "Product ID", value: (product) => shownMember(PRODUCT_SCHEMA, product, "number") },
            { label: "Product", value: (product) => <strong>{shownMember(PRODUCT_SCHEMA, product, "name")}</strong> },
            { label: "Warranty", value: (product) => (product.warrantyEnabled ? warrantyMonthsText(product.warrantyMonths) : "") },
            {
              label: "Action",
              pinned: true,
              value: (product) => (
                <button type="button" onClick={() => editProduct(product)}>
                  {product.warrantyEnabled ? "Edit Warranty" : "Set Warranty"}
                </button>
              ),
            },
          ]}
          empty="No matching products."
          resetKey={search}
        />
      </section>
      <section className="panel catalog-directory client-warranties" aria-label="Client Product Warranties">
        <h2>Client Product Warranties</h2>
        <div className="catalog-toolbar">
          <ChoiceField label="Warranty Status" value={status} options={WARRANTY_STATUS_FILTERS} change={setStatus} />
          <button type="button" className="catalog-clear" onClick={() => setStatus("All Warranties")}>
            Clear Filters
          </button>
        </div>
        <CatalogTable
          label="Client Product Warranties"
          rows={warranties}
          columns={[
            {
              label: "Warranty ID",
              value: (row) => (
                <button type="button" className="text-button catalog-number" onClick={() => setDetails(row)}>
                  {row.warrantyId}
                </button>
              ),
            },
            {
              label: "Product",
              value: (row) => (
                <>
                  <strong>{row.productName}</strong>
                  <small>{warrantyMonthsText(row.line.warranty?.months)}</small>
                </>
              ),
            },
            { label: "Client", value: (row) => row.clientName },
            { label: "Warranty Expiry", value: (row) => row.line.warrantyExpiry },
            { label: "Status", value: (row) => <span className={`badge warranty-badge ${statusClass(row.status)}`}>{row.status}</span> },
          ]}
          empty="No Matching Company-Supplied Product Warranties"
          resetKey={`${search}:${status}`}
        />
      </section>
      {details && (
        <SavedDetailsCard
          title="Product Warranty Details"
          fields={[
            ["Warranty ID", details.warrantyId],
            ["Product ID", details.productNumber],
            ["Product", details.productName],
            ["Client", details.clientName],
            ["Work Order", String(details.order.number ?? "")],
            ["Coverage", warrantyMonthsText(details.line.warranty?.months)],
            ["Provider", details.line.warranty?.provider],
            ["Warranty Terms", details.line.warranty?.terms],
            ["Supplied On", details.line.warrantyStartDate],
            ["Expiry", details.line.warrantyExpiry],
            ["Status", details.status],
          ]}
          close={() => setDetails(null)}
        >
          <div className="warranty-open-order">
            <button
              type="button"
              onClick={() => {
                const order = details.order;
                setDetails(null);
                openOrder(order);
              }}
            >
              Open Work Order
            </button>
          </div>
        </SavedDetailsCard>
      )}
    </>
  );
}
