import { storedFixedText, storedMoneyText } from "../../rules/values/amounts";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { orderMaterialLines } from "../../rules/catalogs/productLines";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { Dialog } from "../../widgets/Dialog";
import { StatusBadge } from "../../widgets/StatusBadge";
import { DetailRows } from "./DetailRows";
import { MAX_ATTACHMENTS } from "../../rules/values/attachments";
import { checklistOf } from "./workOrderForm";
import { billingFigures, savedDetails, type BillingPreview } from "./workOrderView";
import { SavedAttachments } from "../widgets/SavedAttachments";
import { OrderDownloads } from "./OrderDownloads";
import { OperationStatus } from "./OperationStatus";
import type { WorkOrderOperations } from "./useWorkOrderDialog";

type WorkOrderSummaryProps = {
  state: WorkspaceState;
  order: JsonRecord;
  preview: BillingPreview;
  final: boolean;
  /** Whether the order has fields its editor opens. */
  editable: boolean;
  operations: WorkOrderOperations;
  edit: () => void;
  addDocuments: () => void;
  close: () => void;
  notify: (text: string) => void;
};

/** The saved work order, read-only, with what can be done next. */
export function WorkOrderSummary({ state, order, preview, final, editable, operations, edit, addDocuments, close, notify }: WorkOrderSummaryProps) {
  const figures = billingFigures(preview);
  const currency = textOf(order.currency) || textOf(state.settings.currency) || "LKR";
  const materials = orderMaterialLines(order);
  const equipment = (Array.isArray(order.equipmentSnapshot) ? order.equipmentSnapshot.filter(isRecord) : []).map((entry) => textOf(entry.name));
  const checklist = checklistOf(order).map((item) => `${item.done ? "✓" : "○"} ${item.text}`);
  const attachments = Array.isArray(order.attachments) ? order.attachments : [];
  const invoiced = isRecord(order.invoice);
  return (
    <Dialog title={`Work order · ${textOf(order.number)}`} close={close} className="request-dialog work-order-saved">
      <div className="dialog-body">
        <div className="saved-order-heading">
          <StatusBadge value={textOf(order.status)} />
          <span>{final ? "Completed record · final operational details" : "Saved work order"}</span>
        </div>
        <div className="saved-order-grid">
          <section className="resource-card" aria-label="Saved details">
            <h3>Saved details</h3>
            <DetailRows rows={savedDetails(state, order)} />
          </section>
          <section className="resource-card" aria-label="Resources & billing">
            <h3>Resources & billing</h3>
            <DetailRows
              rows={[
                ["Equipment", equipment.join("\n")],
                ["Products used", materials.map((line) => `${textOf(line.name)} · ${storedFixedText(line.quantityMillis, 3)} × ${storedMoneyText(line.unitPriceCents, currency)}`).join("\n")],
                ["Service charge", figures.service],
                ["Equipment charge", figures.hasEquipment ? figures.equipment : ""],
                ["Products subtotal", materials.length > 0 ? figures.products : ""],
                ["Grand total", figures.total],
                ["Checklist", checklist.join("\n")],
                ["Documents", attachments.length > 0 ? <SavedAttachments value={attachments} /> : ""],
              ]}
            />
            <OrderDownloads order={order} notify={notify} />
          </section>
        </div>
        <OperationStatus error={operations.error || preview.error} errorTurn={operations.errorTurn} notice={operations.notice} noticeTurn={operations.noticeTurn} progress={operations.progress} />
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={close}>
          Close
        </button>
        {editable && (
          <button type="button" onClick={edit}>
            Edit Work Order
          </button>
        )}
        {attachments.length < MAX_ATTACHMENTS && (
          <button type="button" onClick={addDocuments}>
            Add Documents
          </button>
        )}
        {order.status === "Completed" && !invoiced && preview.invoice && (
          <button type="button" disabled={operations.running} onClick={() => void operations.invoice()}>
            Generate Invoice PDF
          </button>
        )}
        <button type="button" className="primary" disabled={operations.running} onClick={() => void operations.report()}>
          {textOf(order.report) ? "Regenerate Service Report" : "Generate Service Report"}
        </button>
      </div>
    </Dialog>
  );
}
