import { billingFigures, type BillingPreview } from "./workOrderView";

/** The running totals beside the form. */
export function WorkOrderTotals({ preview }: { preview: BillingPreview }) {
  const figures = billingFigures(preview);
  return (
    <aside className="quote-live-summary" aria-label="Work order totals" aria-live="polite">
      <span className="eyebrow">WORK ORDER TOTALS</span>
      <dl>
        <dt>Service charge</dt>
        <dd>{figures.service || "—"}</dd>
        <dt>Products subtotal</dt>
        <dd>{figures.products || "—"}</dd>
        {figures.hasEquipment && (
          <>
            <dt>Equipment charge</dt>
            <dd>{figures.equipment}</dd>
          </>
        )}
      </dl>
      <div className="quote-grand-total">
        <span>Grand total</span>
        <strong>{figures.total || "—"}</strong>
      </div>
    </aside>
  );
}
