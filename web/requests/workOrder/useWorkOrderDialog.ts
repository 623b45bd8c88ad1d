// The state of one work-order dialog: the saved order and the form beside it,
// which view is shown, and the operations (save, invoice, report, documents)
// that run one at a time and route their failures to where they can be mended.
import { useCallback, useMemo, useRef, useState, type SetStateAction } from "react";
import type { Workspace } from "../../rules/state/workspace";
import { refusalOf } from "../../rules/values/failure";
import { isRecord, type JsonRecord } from "../../rules/values/json";
import { correctableFields } from "../../rules/orders/orderFinality";
import { isFinalOrder } from "../../rules/orders/workOrders";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import type { DialogProps } from "../../screenContract/featureScreens";
import { useMessageLine } from "../../widgets/useMessageLine";
import { renderServiceReportPages } from "../report/renderServiceReport";
import { formSnapshot, isFormDirty } from "../draftGuard/formSnapshot";
import { orderToForm } from "../../rules/orders/orderSave";
import { MESSAGE_ID, RESOURCE_CARD, SECTION, type WorkOrderForm } from "./workOrderForm";
import { workOrderFields } from "./workOrderFields";
import { focusIds } from "../../rules/editing/editorFields";
import { conflictSpot } from "../../rules/editing/editingRoad";
import { useShownEntries } from "../../widgets/useShownEntries";
import { placeOfFailure, saveWorkOrderForm } from "./workOrderSave";
import { billingPreview } from "./workOrderView";
import { useEditingRoad } from "../../widgets/useEditingRoad";
import { useFocusBack } from "../../widgets/useFocusBack";
import { useFieldRefusal } from "../../widgets/useFieldRefusal";
import { backend } from "../../widgets/backend";

export interface WorkOrderOperations {
  running: boolean;
  error: string;
  /** The error line's turn, which draws the line anew for each failure. */
  errorTurn: number;
  notice: string;
  /** The notice's turn, which draws it anew for each success. */
  noticeTurn: number;
  progress: string;
  submit: () => Promise<void>;
  invoice: () => Promise<void>;
  report: () => Promise<void>;
  saveDocuments: () => Promise<void>;
}

// The order as the workspace holds it now, else as it was handed over.
function currentOrder(state: WorkspaceState, given: JsonRecord): JsonRecord {
  return state.orders.find((order) => order.id === given.id) ?? given;
}

// The editor's form of the order as stored now; none when it is gone.
async function storedOrderForm(order: JsonRecord) {
  const stored = (await backend().stored<Workspace>()).state.orders.find((candidate) => candidate.id === order.id);
  return stored && { form: orderToForm(stored), base: stored };
}

export function useWorkOrderDialog({ modal, workspace, save, action, notify, apply, close }: DialogProps) {
  const state = workspace.state as WorkspaceState;
  // What the form opened on is the order as stored when the form began from it; after another window stored first, the order as stored then.
  const [opened] = useState(() => {
    const order = currentOrder(state, modal.data);
    return { form: orderToForm(order), base: order };
  });
  const fields = useMemo(() => workOrderFields(state, opened.base), [state, opened.base]);
  const road = useEditingRoad<WorkOrderForm, JsonRecord>({ opened, reopen: () => storedOrderForm(opened.base), fields });
  const { form, setForm, restart } = road;
  const saved = road.opened.base;
  const reference = useMemo(() => formSnapshot(road.opened.form), [road.opened.form]);
  const [editing, setEditing] = useState(false);
  const [documentsOpen, setDocumentsOpen] = useState(false);
  const [section, setSection] = useState<number>(SECTION.visit);
  const [card, setCard] = useState<number>(RESOURCE_CARD.equipment);
  const [reading, setReading] = useState(false);
  const [running, setRunning] = useState(false);
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const [notice, setNotice, noticeTurn] = useMessageLine();
  const [progress, setProgress] = useState("");
  const runningRef = useRef(false);
  // The dialog's buttons are disabled while an operation runs: the one pressed has the focus back.
  const holdFocus = useFocusBack(running);
  const entries = useShownEntries();
  // A field by its control's id; a conflict over an entry of a list names the control of its part itself.
  const controls = useMemo(() => focusIds(fields), [fields]);
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, (field) => (Object.hasOwn(controls, field) ? controls[field] : field));

  const final = isFinalOrder(saved);
  // A final order opens in its editor only the fields that hold what a save may correct.
  const correctable = useMemo(() => new Set(final ? correctableFields(saved, state) : []), [final, saved, state]);
  const readOnly = useCallback((field: string) => final && !correctable.has(field), [final, correctable]);
  const dirty = isFormDirty(form, reference);
  const preview = useMemo(() => billingPreview(state, form), [state, form]);

  const load = useCallback((order: JsonRecord) => restart({ form: orderToForm(order), base: order }), [restart]);

  const change = useCallback((next: SetStateAction<WorkOrderForm>) => {
    setForm(next);
    setError("");
    setNotice("");
  }, []);

  const operate = useCallback(
    async (task: () => Promise<void>) => {
      if (runningRef.current) return;
      runningRef.current = true;
      holdFocus();
      setRunning(true);
      setError("");
      setNotice("");
      try {
        await task();
      } catch (failure) {
        const place = placeOfFailure(failure, final);
        const spot = conflictSpot(failure, fields);
        if (place) {
          setEditing(true);
          setSection(place.section);
          if (place.card !== undefined) setCard(place.card);
          entries.reveal(spot);
        }
        const refusal = refusalOf(failure);
        // A conflict names its spot's control first: the part of an entry, or the field's own.
        const named = spot?.control === undefined ? refusal.fields : [spot.control, ...refusal.fields.filter((field) => field !== spot.field)];
        refuse({ ...refusal, fields: place ? named : [] });
      } finally {
        runningRef.current = false;
        setRunning(false);
        setProgress("");
      }
    },
    [final, holdFocus, refuse, fields, entries.reveal],
  );

  const saveForm = useCallback(async (): Promise<JsonRecord> => {
    const record = await road.send((sent, opened) => saveWorkOrderForm(sent, opened.base, !dirty, state, save), form);
    load(record);
    if (isFinalOrder(record)) setEditing(false);
    return record;
  }, [road, form, dirty, state, save, load]);

  // A dialog that stays open shows its success itself: the toast waits behind open dialogs.
  const done = useCallback(
    (message: string) => {
      setNotice(message);
      notify(message);
    },
    [notify],
  );

  const operations: WorkOrderOperations = {
    running,
    error,
    errorTurn,
    notice,
    noticeTurn,
    progress,
    submit: () =>
      operate(async () => {
        await saveForm();
        notify("Work Order Saved");
        close();
      }),
    invoice: () =>
      operate(async () => {
        const record = final ? saved : await saveForm();
        const invoiced = await action("invoice", { id: record.id });
        if (!isRecord(invoiced)) throw new Error("Work order not found");
        load(invoiced);
        setEditing(false);
        done("Invoice Saved");
      }),
    report: () =>
      operate(async () => {
        const record = final ? saved : await saveForm();
        const pages = await renderServiceReportPages(state, record, workspace.owner, (page, total) =>
          setProgress(`Drawing report page ${page} of ${total}…`),
        );
        setProgress("Saving the service report…");
        const answer = await backend().request<{ workspace: Workspace; result: JsonRecord }>("report", { id: record.id, pages });
        apply(answer.workspace);
        load(answer.result);
        setEditing(false);
        done("Service Report Saved");
      }),
    saveDocuments: () =>
      operate(async () => {
        await saveForm();
        setDocumentsOpen(false);
        done("Documents Saved");
      }),
  };

  const cancelDocuments = () => {
    load(saved);
    setDocumentsOpen(false);
    setError("");
  };

  return {
    state,
    saved,
    form,
    conflicts: road.conflicts,
    /** The editor's fields, which its conflicts are shown by. */
    fields,
    change,
    final,
    /** Whether the order holds fields its editor opens: any open order, a final one holding what a save may correct. */
    editable: !final || correctable.size > 0,
    readOnly,
    dirty,
    preview,
    editing,
    setEditing,
    documentsOpen,
    setDocumentsOpen,
    cancelDocuments,
    section,
    setSection,
    card,
    setCard,
    reading,
    setReading,
    operations,
    /** Which entry each list shown one at a time shows. */
    entries,
  };
}

export type WorkOrderDialogState = ReturnType<typeof useWorkOrderDialog>;
