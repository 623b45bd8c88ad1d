import { useState, type FormEvent } from "react";
import { storedQuantityText } from "../rules/values/amounts";
import { checkRefusal, refusalOf } from "../rules/values/failure";
import { unitLabel, type Product } from "../rules/catalogs/products";
import { PRODUCT_SCHEMA, shownMember } from "../rules/state/recordSchemas";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { MessageLine } from "../widgets/MessageLine";
import { quantityText, stockUpdateIssues, type StockUpdate } from "./productRows";

const MESSAGE_ID = "stock-update-message";
const FIELD_IDS = { availableStock: "stock-available", lowStockAlert: "stock-low-alert" };

type StockUpdateDialogProps = { product: Product; close: () => void; save: (update: StockUpdate) => Promise<unknown> };

/** The stock update of one product, against the stock revision it opened with. */
export function StockUpdateDialog({ product, close, save }: StockUpdateDialogProps) {
  const [revision] = useState(product.stockRevision ?? 0);
  const [fields, setFields] = useState({
    availableStock: storedQuantityText(product.availableStockMillis),
    lowStockAlert: storedQuantityText(product.lowStockAlertMillis),
  });
  const line = useMessageLine();
  const [message, setMessage, messageTurn] = line;
  const refuse = useFieldRefusal(MESSAGE_ID, line, FIELD_IDS);
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const unit = unitLabel(shownMember(PRODUCT_SCHEMA, product, "unitOfMeasure"), 2000);

  const change = (key: keyof typeof fields, value: string) => {
    setFields((current) => ({ ...current, [key]: value }));
    setMessage("");
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    const [first] = stockUpdateIssues(fields, product);
    if (first) {
      refuse(checkRefusal(first.message, first.key));
      return;
    }
    holdFocus();
    setSaving(true);
    try {
      await save({ id: product.id, stockRevision: revision, ...fields });
    } catch (failure) {
      refuse(refusalOf(failure));
    } finally {
      setSaving(false);
    }
  };

  const quantityField = (key: keyof typeof fields, label: string, placeholder: string) => (
    <Field label={label}>
      <span className="catalog-money">
        <input
          inputMode="decimal"
          aria-label={label}
          maxLength={40}
          id={FIELD_IDS[key]}
          value={fields[key]}
          placeholder={placeholder}
          disabled={saving}
          onChange={(event) => change(key, event.target.value)}
        />
        <span>{unit}</span>
      </span>
    </Field>
  );

  return (
    <Dialog title="Update Stock" close={() => !saving && close()} className="stock-update-dialog">
      <form noValidate onSubmit={submit}>
        <div className="dialog-body stock-update-body">
          <div className="stock-update-summary">
            <span className="eyebrow">{shownMember(PRODUCT_SCHEMA, product, "number")}</span>
            <strong>{shownMember(PRODUCT_SCHEMA, product, "name")}</strong>
            <span>Current Stock: {quantityText(product.availableStockMillis, product.unitOfMeasure) || "Untracked"}</span>
          </div>
          {quantityField("availableStock", "Available Stock", "ex: 20")}
          {quantityField("lowStockAlert", "Low Stock Alert (Optional)", "ex: 5")}
          <MessageLine message={message} turn={messageTurn} id={MESSAGE_ID} />
        </div>
        <div className="dialog-actions">
          <button type="button" disabled={saving} onClick={close}>
            Cancel
          </button>
          <button type="submit" className="primary" disabled={saving}>
            {saving ? "Saving…" : "Save Stock"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
