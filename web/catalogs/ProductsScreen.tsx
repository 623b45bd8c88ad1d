import { useState } from "react";
import { Plus } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { withRecord } from "../rules/values/json";
import { productToForm, stockStatus, type Product, type ProductForm } from "../rules/catalogs/products";
import { ProductThumb } from "../widgets/ProductThumb";
import type { ScreenProps } from "../screenContract/screenProps";
import { openOnStored } from "../widgets/openOnStored";
import { StatusPopover } from "../widgets/StatusPopover";
import { ACTIVE_FILTERS, activeLabel, catalogMoney, countLine } from "./catalogRows";
import { reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import { persistProductCatalog, storedCatalogWorkspace } from "./catalogSaves";
import { CatalogHeading } from "./CatalogHeading";
import { CatalogDirectory } from "./CatalogTable";
import type { DirectoryColumn } from "../widgets/DirectoryTable";
import { CatalogTabs } from "./CatalogTabs";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { ProductDetails } from "./ProductDetails";
import { ProductEditor, WARRANTY_SECTION } from "./ProductEditor";
import {
  NO_PRODUCT_FILTERS,
  PRODUCT_TABS,
  STOCK_FILTERS,
  editedProduct,
  initialProductView,
  productRows,
  quantityText,
  stockUpdatedProduct,
  type ProductFilters,
  type ProductTab,
  type StockUpdate,
} from "./productRows";
import { ProductWarranties } from "./ProductWarranties";
import { StockUpdateDialog } from "./StockUpdateDialog";
import { catalogOf, useCatalogList } from "./useCatalogList";
import { useFilters } from "./useFilters";
import { backend } from "../widgets/backend";
import "./catalogs.css";
import { PRODUCT_SCHEMA, shownMember } from "../rules/state/recordSchemas";

const HEADINGS: Record<ProductTab, { title: string; line: string }> = {
  Products: { title: "Products", line: "Manage products, selling prices, and availability." },
  Stock: { title: "Stock", line: "Manage available quantities and low-stock alerts." },
  Warranties: { title: "Product Warranties", line: "Track warranty coverage for products supplied to clients." },
};

type EditorRequest = { form: ProductForm; base: Workspace; stored: Product | null; section: number };
const productsOf = (workspace: Workspace) => catalogOf<Product>(workspace, "products");
const productFormIn = (workspace: Workspace, id: string): ProductForm | undefined => {
  const product = productsOf(workspace).find((entry) => entry.id === id);
  return product && productToForm(product);
};

/** The products, their stock and their warranties. */
export function ProductsScreen({ workspace, apply, storedNow, notify, initialFilter, openOrder }: ScreenProps) {
  const [start] = useState(() => initialProductView(initialFilter));
  const [tab, setTab] = useState<ProductTab>(start.tab);
  const { filters, filter, clear, resetKey } = useFilters<ProductFilters>(start.filters, NO_PRODUCT_FILTERS);
  const [editor, setEditor] = useState<EditorRequest | null>(null);
  const [details, setDetails] = useState<Product | null>(null);
  const [stockFor, setStockFor] = useState<Product | null>(null);
  const { saveList, saveForm, sentRecord, error, errorTurn } = useCatalogList<Product>(workspace, apply, editor, { key: "products", persist: persistProductCatalog });
  const products = productsOf(workspace);
  const rows = tab === "Warranties" ? [] : productRows(products, filters, tab);

  const saveProduct = async (form: ProductForm, opened: OpenedForm<ProductForm, Workspace>) => {
    await saveForm(form, opened, editedProduct);
    setEditor(null);
    notify("Product Saved");
  };

  // Stock is checked against the stored products, not the page's copy: a work
  // order may have taken stock since the page last read the workspace.
  const saveStock = async (update: StockUpdate) => {
    const stored = applyCatalogs(await backend().request<Workspace>("workspace"));
    const current = productsOf(stored);
    let list: Product[];
    try {
      list = withRecord(current, stockUpdatedProduct(update, current));
    } catch (refusal) {
      apply(stored);
      throw refusal;
    }
    await saveList(list, stored);
    setStockFor(null);
    notify("Stock Updated");
  };

  const changeStatus = (product: Product, status: string) => saveList(withRecord(products, { ...product, active: status === "Active" }));
  const edit = (product: Product, section = 0) =>
    void openOnStored(storedNow, productsOf, product, (held, stored) => setEditor({ form: productToForm(held), base: stored, stored: held, section }));

  const numberCell = (product: Product) => (
    <button type="button" className="text-button catalog-number" onClick={() => setDetails(product)}>
      {shownMember(PRODUCT_SCHEMA, product, "number")}
    </button>
  );
  const productCell = (product: Product) => (
    <span className="catalog-name-cell">
      {product.image && <ProductThumb image={product.image} />}
      <strong>{shownMember(PRODUCT_SCHEMA, product, "name")}</strong>
    </span>
  );

  const productColumns: DirectoryColumn<Product>[] = [
    { label: "Product ID", value: numberCell },
    { label: "Product", value: productCell },
    {
      label: "Selling Price",
      value: (product) => {
        const unit = shownMember(PRODUCT_SCHEMA, product, "unitOfMeasure");
        return (
          <>
            <span className="catalog-amount">{catalogMoney(product.unitPriceCents)}</span>
            {unit && <small>Per {unit}</small>}
          </>
        );
      },
    },
    {
      label: "Status",
      value: (product) => (
        <StatusPopover
          id={shownMember(PRODUCT_SCHEMA, product, "number") || shownMember(PRODUCT_SCHEMA, product, "id")}
          value={activeLabel(product.active)}
          options={["Active", "Inactive"]}
          className="product-status"
          change={(status) => changeStatus(product, status)}
        />
      ),
    },
    { label: "Action", pinned: true, value: (product) => <button type="button" onClick={() => edit(product)}>Edit</button> },
  ];

  const stockColumns: DirectoryColumn<Product>[] = [
    { label: "Product ID", value: numberCell },
    { label: "Product", value: productCell },
    {
      label: "Available Stock",
      value: (product) => {
        const status = stockStatus(product);
        return (
          <>
            {quantityText(product.availableStockMillis, product.unitOfMeasure)}
            {(status === "Low Stock" || status === "Out Of Stock") && (
              <small className={`badge product-stock-badge ${status === "Low Stock" ? "low" : "out"}`}>{status}</small>
            )}
          </>
        );
      },
    },
    { label: "Low Stock Alert", value: (product) => quantityText(product.lowStockAlertMillis, product.unitOfMeasure) },
    {
      label: "Stock Status",
      value: (product) => {
        const status = stockStatus(product);
        const tone = status === "Low Stock" ? " low" : status === "Out Of Stock" ? " out" : "";
        return (
          <span className={`badge product-stock-badge${tone}`} aria-label={`${shownMember(PRODUCT_SCHEMA, product, "number")} Stock Status: ${status}`}>
            {status}
          </span>
        );
      },
    },
    { label: "Action", pinned: true, value: (product) => <button type="button" onClick={() => setStockFor(product)}>Update Stock</button> },
  ];

  const heading = HEADINGS[tab];
  const directory = tab === "Stock" ? "Stock Directory" : "Products Directory";
  return (
    <div className="catalog-page product-page">
      <CatalogTabs label="Product Tables" tabs={PRODUCT_TABS} current={tab} change={setTab} />
      <CatalogHeading title={heading.title} line={heading.line}>
        {tab === "Products" && (
          <button type="button" className="primary" onClick={() => setEditor({ form: { ...productToForm({}), unitOfMeasure: "" }, base: workspace, stored: null, section: 0 })}>
            <Plus size={16} aria-hidden="true" />
            Add Product
          </button>
        )}
      </CatalogHeading>
      {tab === "Warranties" ? (
        <ProductWarranties state={workspace.state} openOrder={openOrder} editProduct={(product) => edit(product, WARRANTY_SECTION)} />
      ) : (
        <CatalogDirectory
          label={directory}
          clear={clear}
          filters={
            <>
              <SearchField value={filters.search} change={(search) => filter({ search })} placeholder="Search by Product ID or Name…" />
              <ChoiceField label="Status" value={filters.status} options={ACTIVE_FILTERS} change={(status) => filter({ status })} />
              {tab === "Stock" && <ChoiceField label="Stock" value={filters.stock} options={STOCK_FILTERS} change={(stock) => filter({ stock })} />}
            </>
          }
          error={error}
          errorTurn={errorTurn}
          rows={rows}
          columns={tab === "Stock" ? stockColumns : productColumns}
          count={countLine(rows.length, "Product", "Products")}
          empty="No Matching Products"
          resetKey={`${tab}:${resetKey}`}
        />
      )}
      {editor && (
        <ProductEditor
          opened={{ form: editor.form, base: editor.base }}
          reopen={reopenIn(storedCatalogWorkspace, editor.form, productFormIn)}
          initialSection={editor.section}
          number={sentRecord.numberOf(products, editor.form, "PRD")}
          isNew={editor.stored === null}
          close={() => setEditor(null)}
          save={saveProduct}
        />
      )}
      {stockFor && <StockUpdateDialog product={stockFor} close={() => setStockFor(null)} save={saveStock} />}
      {details && <ProductDetails product={details} close={() => setDetails(null)} />}
    </div>
  );
}
