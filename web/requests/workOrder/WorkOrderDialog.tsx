import { useState } from "react";
import type { DialogProps } from "../../screenContract/featureScreens";
import { useUnsavedChangesGuard } from "../draftGuard/useUnsavedChangesGuard";
import { DiscardPrompt } from "./DiscardPrompt";
import { DocumentsDialog } from "./DocumentsDialog";
import { SECTION } from "./workOrderForm";
import { useWorkOrderDialog } from "./useWorkOrderDialog";
import { WorkOrderEditor } from "./WorkOrderEditor";
import { WorkOrderSummary } from "./WorkOrderSummary";
import "./workOrder.css";

/** The dialog of one work order: its saved summary first, the editor on demand. */
export function WorkOrderDialog(props: DialogProps) {
  const dialog = useWorkOrderDialog(props);
  const { close, notify } = props;
  const [discarding, setDiscarding] = useState(false);
  useUnsavedChangesGuard(dialog.dirty);
  const requestClose = () => {
    if (dialog.operations.running || dialog.reading) return;
    if (dialog.dirty) setDiscarding(true);
    else close();
  };
  const edit = () => {
    dialog.setSection(SECTION.visit);
    dialog.setEditing(true);
  };
  return (
    <>
      {dialog.editing ? (
        <WorkOrderEditor dialog={dialog} requestClose={requestClose} notify={notify} />
      ) : (
        <WorkOrderSummary
          state={dialog.state}
          order={dialog.saved}
          preview={dialog.preview}
          final={dialog.final}
          editable={dialog.editable}
          operations={dialog.operations}
          edit={edit}
          addDocuments={() => dialog.setDocumentsOpen(true)}
          close={close}
          notify={notify}
        />
      )}
      {dialog.documentsOpen && <DocumentsDialog dialog={dialog} />}
      {discarding && <DiscardPrompt keep={() => setDiscarding(false)} discard={close} />}
    </>
  );
}
