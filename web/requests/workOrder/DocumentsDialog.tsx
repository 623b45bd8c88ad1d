import { textOf } from "../../rules/values/json";
import { Dialog } from "../../widgets/Dialog";
import { FieldConflicts } from "../../widgets/FieldConflicts";
import { AttachmentDropZone } from "../widgets/AttachmentDropZone";
import { OperationStatus } from "./OperationStatus";
import type { WorkOrderDialogState } from "./useWorkOrderDialog";

/** Adds supporting documents to a saved order; a final order's documents stay as they are. A document another window changed too is shown beside the owner's. */
export function DocumentsDialog({ dialog }: { dialog: WorkOrderDialogState }) {
  const { saved, form, conflicts, fields, change, final, operations, reading, setReading, cancelDocuments } = dialog;
  const savedIds = (Array.isArray(saved.attachments) ? saved.attachments : []).map((attachment) => textOf((attachment as { id?: unknown }).id));
  const cancel = () => {
    if (!operations.running && !reading) cancelDocuments();
  };
  return (
    <Dialog title={`Add Documents · ${textOf(saved.number)}`} close={cancel} className="request-dialog final-documents-dialog">
      <div className="dialog-body">
        <p className="request-help">
          {final ? "The completed visit details are final. You can append supporting documents." : "Add supporting photos or documents to this work order."}
        </p>
        <AttachmentDropZone
          value={Array.isArray(form.attachments) ? form.attachments : []}
          change={(attachments) => change((current) => ({ ...current, attachments }))}
          reading={setReading}
          lockedIds={final ? savedIds : []}
        />
        <FieldConflicts conflicts={conflicts} fields={fields} />
        <OperationStatus error={operations.error} errorTurn={operations.errorTurn} />
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={cancel}>
          Cancel
        </button>
        <button type="button" className="primary" disabled={operations.running || reading} onClick={() => void operations.saveDocuments()}>
          Save Documents
        </button>
      </div>
    </Dialog>
  );
}
