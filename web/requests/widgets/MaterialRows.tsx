import { useState } from "react";
import { entryControlId } from "../../rules/editing/editorFields";
import type { ShownEntry } from "../../widgets/useShownEntries";
import { ChevronLeft, ChevronRight, Plus, Trash2 } from "lucide-react";
import { colomboToday } from "../../rules/values/dates";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import type { MaterialDraftRow } from "../../rules/catalogs/productLines";
import { newRecordId } from "../../rules/state/recordNumbers";
import { formCurrency } from "./formCurrency";
import {
  activeProducts,
  materialRowsOf,
  materialRowUnit,
  materialSubtotalText,
  newMaterialRow,
  productOptionLabel,
  warrantyExpiryText,
  warrantySummary,
  withSupplyDate,
} from "./materialRows";
import "./widgets.css";
import { Pager } from "../../widgets/Pager";

type MaterialRowsProps = {
  state: { products?: readonly JsonRecord[]; settings?: unknown };
  /** The work-order form. */
  draft: JsonRecord;
  change: (draft: JsonRecord) => void;
  readOnly?: boolean;
  /** One row at a time, with a pager: the row shown and its setter. */
  paged?: ShownEntry;
  /** The id of the rows' group, which a refusal of the product lines focuses; a row's controls are named from it. */
  id?: string;
};

type RowProps = {
  row: MaterialDraftRow;
  index: number;
  unit: string;
  currency: string;
  readOnly: boolean;
  update: (row: MaterialDraftRow) => void;
  remove: () => void;
  /** The id of the control of a part of the row, when the rows' group has one. */
  controlId?: (part: string) => string;
};

type NumberField = "quantity" | "unitPrice";

/** The bounds and example of each number a material row edits. */
const NUMBER_INPUTS: Record<NumberField, { min: string; step: string; placeholder: string }> = {
  quantity: { min: "0.001", step: "0.001", placeholder: "ex: 2" },
  unitPrice: { min: "0", step: "0.01", placeholder: "ex: 8000.00" },
};

function MaterialRow({ row, index, unit, currency, readOnly, update, remove, controlId }: RowProps) {
  const warranty = isRecord(row.warranty) ? row.warranty : null;
  const numberInput = (field: NumberField) => (
    <input id={controlId?.(field)} type="number" {...NUMBER_INPUTS[field]} value={row[field]} readOnly={readOnly} onChange={(event) => update({ ...row, [field]: event.target.value })} />
  );
  return (
    <div className="product-material-row">
      <div className="material-name">
        <strong>{textOf(row.name)}</strong>
        {unit && <small>{unit}</small>}
      </div>
      <label className="field">
        <span>Quantity</span>
        {numberInput("quantity")}
      </label>
      <label className="field">
        <span>Selling Price</span>
        <span className="service-money">
          <span>{currency}</span>
          {numberInput("unitPrice")}
        </span>
      </label>
      {!readOnly && (
        <button type="button" className="icon" aria-label={`Remove Product ${index + 1}`} onClick={remove}>
          <Trash2 size={16} aria-hidden="true" />
        </button>
      )}
      {warranty && (
        <div className="material-warranty">
          <span>{warrantySummary(warranty)}</span>
          <label className="field">
            <span>Supplied On</span>
            <input
              id={controlId?.("warrantyStartDate")}
              type="date"
              max={colomboToday()}
              value={textOf(row.warrantyStartDate)}
              readOnly={readOnly}
              onChange={(event) => update(withSupplyDate(row, event.target.value))}
            />
          </label>
          <small>{warrantyExpiryText(row)}</small>
        </div>
      )}
    </div>
  );
}

/** The products and parts used on a work order, edited in the form's material draft. */
export function MaterialRows({ state, draft, change, readOnly = false, paged, id }: MaterialRowsProps) {
  const [productId, setProductId] = useState("");
  const rows = materialRowsOf(draft);
  const currency = formCurrency(draft, state);
  const products = state.products ?? [];
  const choices = activeProducts(state);
  const at = Math.min(paged?.shown ?? 0, Math.max(0, rows.length - 1));
  const controlOf = id === undefined ? undefined : entryControlId(id);
  const visible = paged ? rows.slice(at, at + 1) : rows;
  const setRows = (materialDraft: MaterialDraftRow[]) => change({ ...draft, materialDraft });

  function addProduct() {
    const product = choices.find((candidate) => candidate.id === productId);
    if (!product) return;
    setRows([...rows, newMaterialRow(product, newRecordId())]);
    paged?.show(rows.length);
    setProductId("");
  }

  return (
    <div className="wide product-materials" id={id} tabIndex={id === undefined ? undefined : -1}>
      <h4>Products / Parts</h4>
      {visible.map((row) => {
        const index = rows.indexOf(row);
        return (
          <MaterialRow
            key={textOf(row.id) || index}
            row={row}
            index={index}
            unit={materialRowUnit(row, products)}
            currency={currency}
            readOnly={readOnly}
            update={(next) => setRows(rows.map((held, position) => (position === index ? next : held)))}
            remove={() => setRows(rows.filter((_, position) => position !== index))}
            controlId={controlOf && ((part) => controlOf(index, part))}
          />
        );
      })}
      {paged && rows.length >= 2 && (
        <Pager className="request-product-pagination">
          <button type="button" className="icon" aria-label="Previous product" disabled={at === 0} onClick={() => paged.show(at - 1)}>
            <ChevronLeft size={16} aria-hidden="true" />
          </button>
          <span dir="auto">
            {at + 1} of {rows.length}
          </span>
          <button type="button" className="icon" aria-label="Next product" disabled={at >= rows.length - 1} onClick={() => paged.show(at + 1)}>
            <ChevronRight size={16} aria-hidden="true" />
          </button>
        </Pager>
      )}
      {!readOnly && (
        <div className="product-material-picker">
          <label className="field">
            <span>Product</span>
            <select aria-label="Work Order Product" value={productId} onChange={(event) => setProductId(event.target.value)}>
              <option value="">Choose A Product</option>
              {choices.map((product) => (
                <option key={String(product.id)} value={String(product.id)}>
                  {productOptionLabel(product, currency)}
                </option>
              ))}
            </select>
          </label>
          <button type="button" disabled={!productId} onClick={addProduct}>
            <Plus size={16} aria-hidden="true" />
            Add Products / Parts
          </button>
        </div>
      )}
      <div className="product-material-total">
        <span>Material Subtotal</span>
        <strong>{materialSubtotalText(rows, currency)}</strong>
      </div>
    </div>
  );
}
