import type { FormEvent } from "react";
import { textOf } from "../../rules/values/json";
import { Dialog } from "../../widgets/Dialog";
import { SectionTabs } from "../../widgets/SectionTabs";
import { SectionedEditorFooter } from "../widgets/SectionedEditorFooter";
import { BillingSection } from "./BillingSection";
import { OperationStatus } from "./OperationStatus";
import { ResourcesSection } from "./ResourcesSection";
import type { WorkOrderDialogState } from "./useWorkOrderDialog";
import { VisitSection } from "./VisitSection";
import { WorkOrderTotals } from "./WorkOrderTotals";
import { WorkSection } from "./WorkSection";
import { MESSAGE_ID, SECTION, WORK_ORDER_SECTIONS } from "./workOrderForm";
import { billingFigures } from "./workOrderView";
import { FieldConflicts } from "../../widgets/FieldConflicts";

type WorkOrderEditorProps = { dialog: WorkOrderDialogState; requestClose: () => void; notify: (text: string) => void };

const LAST_FORM_SECTION = SECTION.work;

/** The sectioned editor of a work order. */
export function WorkOrderEditor({ dialog, requestClose, notify }: WorkOrderEditorProps) {
  const { state, saved, form, change, readOnly, editable, preview, section, setSection, card, setCard, reading, setReading, operations, entries } = dialog;
  const resourceLayout = section === SECTION.resources || section === SECTION.work;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void operations.submit();
  };
  return (
    <Dialog title={`Work order · ${textOf(saved.number)}`} close={requestClose} className="request-dialog request-sectioned work-order-dialog">
      <form className="work-order-form" onSubmit={submit} noValidate>
        <SectionTabs names={WORK_ORDER_SECTIONS} section={section} change={setSection} />
        <div className={`dialog-body request-layout${resourceLayout ? " resource-layout" : ""}`}>
          <div className="request-form-content">
            {section === SECTION.billing ? (
              <BillingSection form={form} saved={saved} preview={preview} operations={operations} reading={reading} notify={notify} />
            ) : (
              <fieldset className="request-section" disabled={operations.running}>
                <legend className="sr-only">{WORK_ORDER_SECTIONS[section]}</legend>
                {section === SECTION.visit && <VisitSection state={state} form={form} change={change} readOnly={readOnly} />}
                {section === SECTION.resources && <ResourcesSection state={state} form={form} change={change} readOnly={readOnly} card={card} showCard={setCard} productLine={entries.pager("materialDraft")} />}
                {section === SECTION.work && (
                  <WorkSection form={form} change={change} readOnly={readOnly} setReading={setReading} checklistItem={entries.pager("checklist")} />
                )}
              </fieldset>
            )}
            <OperationStatus error={operations.error} errorTurn={operations.errorTurn} id={MESSAGE_ID} notice={operations.notice} noticeTurn={operations.noticeTurn} progress={operations.progress} />
            <FieldConflicts conflicts={dialog.conflicts} fields={dialog.fields} />
          </div>
          {!resourceLayout && <WorkOrderTotals preview={preview} />}
        </div>
        <SectionedEditorFooter
          totalClass="work-order-footer-total"
          total={billingFigures(preview).total || "—"}
          close={requestClose}
          section={section}
          setSection={setSection}
          next={section <= LAST_FORM_SECTION ? () => setSection(section + 1) : undefined}
          nextLabel="Next Section"
          saveLabel={operations.running ? "Saving…" : "Save Work Order"}
          saveDisabled={operations.running || reading || !editable}
        />
      </form>
    </Dialog>
  );
}
