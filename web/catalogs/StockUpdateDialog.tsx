import { useRef, useState, type FormEvent } from "react";
import { storedQuantityText } from "../rules/amounts";
import { failureMessage } from "../rules/failure";
import { unitLabel, type Product } from "../rules/products";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { placeFocus } from "../widgets/placeFocus";
import { MessageLine } from "../widgets/MessageLine";
import { quantityText, stockUpdateIssues, type StockUpdate } from "./productRows";

const FIELD = "data-stock-field";
const MESSAGE_ID = "stock-update-message";

type StockUpdateDialogProps = { product: Product; close: () => void; save: (update: StockUpdate) => Promise<unknown> };

/** The stock update of one product, against the stock revision it opened with. */
export function StockUpdateDialog({ product, close, save }: StockUpdateDialogProps) {
  const formRef = useRef<HTMLFormElement>(null);
  const [revision] = useState(product.stockRevision ?? 0);
  const [fields, setFields] = useState({
    availableStock: storedQuantityText(product.availableStockMillis),
    lowStockAlert: storedQuantityText(product.lowStockAlertMillis),
  });
  const [message, setMessage, messageTurn] = useMessageLine();
  const [invalid, setInvalid] = useState("");
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const unit = unitLabel(product.unitOfMeasure ?? "", 2000);

  const change = (key: keyof typeof fields, value: string) => {
    setFields((current) => ({ ...current, [key]: value }));
    setMessage("");
    setInvalid("");
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    const [first] = stockUpdateIssues(fields, product);
    if (first) {
      setMessage(first.message);
      setInvalid(first.key);
      const field = formRef.current?.querySelector<HTMLElement>(`[${FIELD}="${first.key}"]`);
      if (field) placeFocus(field);
      return;
    }
    holdFocus();
    setSaving(true);
    try {
      await save({ id: product.id, stockRevision: revision, ...fields });
    } catch (failure) {
      setMessage(failureMessage(failure));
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
          {...{ [FIELD]: key }}
          value={fields[key]}
          placeholder={placeholder}
          disabled={saving}
          aria-invalid={invalid === key || undefined}
          aria-describedby={invalid === key && message !== "" ? MESSAGE_ID : undefined}
          onChange={(event) => change(key, event.target.value)}
        />
        <span>{unit}</span>
      </span>
    </Field>
  );

  return (
    <Dialog title="Update Stock" close={() => !saving && close()} className="stock-update-dialog">
      <form ref={formRef} noValidate onSubmit={submit}>
        <div className="dialog-body stock-update-body">
          <div className="stock-update-summary">
            <span className="eyebrow">{product.number}</span>
            <strong>{product.name}</strong>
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
