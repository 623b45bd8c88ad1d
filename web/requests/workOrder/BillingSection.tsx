import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { MessageLine } from "../../widgets/MessageLine";
import { OrderDownloads } from "./OrderDownloads";
import type { WorkOrderOperations } from "./useWorkOrderDialog";
import { billingFigures, type BillingPreview } from "./workOrderView";
import type { WorkOrderForm } from "./workOrderForm";

type BillingSectionProps = {
  form: WorkOrderForm;
  saved: JsonRecord;
  preview: BillingPreview;
  operations: WorkOrderOperations;
  reading: boolean;
  notify: (text: string) => void;
};

/** Billing & Report: the billing preview, the invoice and the service report. */
export function BillingSection({ form, saved, preview, operations, reading, notify }: BillingSectionProps) {
  const figures = billingFigures(preview);
  const agreed = preview.invoice?.billingBasis === "Agreed Quotation";
  const busy = operations.running || reading;
  return (
    <section className="request-section" aria-label="Billing & report">
      <h3>Billing & report</h3>
      <p className="request-help">
        {agreed ? "Service charge from the saved quotation, plus current product and equipment charges." : "Totals use the selected service and current products."}
      </p>
      <dl className="work-billing-lines">
        <dt>Service charge</dt>
        <dd>{figures.service}</dd>
        {figures.hasEquipment && (
          <>
            <dt>Equipment charge</dt>
            <dd>{figures.equipment}</dd>
          </>
        )}
        <dt>Products subtotal</dt>
        <dd>{figures.products}</dd>
        <dt>Grand total</dt>
        <dd>{figures.total}</dd>
      </dl>
      <MessageLine message={preview.error} turn={preview.error} className="request-error" />
      <div className="work-billing-actions">
        {!isRecord(saved.invoice) && (
          <button type="button" disabled={busy || form.status !== "Completed" || !preview.invoice} onClick={() => void operations.invoice()}>
            Generate Invoice PDF
          </button>
        )}
        <OrderDownloads order={saved} notify={notify} />
        <button type="button" className="primary" disabled={busy} onClick={() => void operations.report()}>
          {textOf(saved.report) ? "Regenerate Service Report" : "Generate Service Report"}
        </button>
      </div>
      <p className="request-help">Complete the work order and supply any warranted products before invoicing.</p>
    </section>
  );
}
