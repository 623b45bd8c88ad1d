import { ChevronLeft, ChevronRight, Plus, Trash2 } from "lucide-react";
import { checklistOf, FIELD_ID, type WorkOrderForm } from "./workOrderForm";
import { Pager } from "../../widgets/Pager";
import { newRecordId } from "../../rules/state/recordNumbers";
import { entryControlId } from "../../rules/editing/editorFields";

// The id of the control of a part of the item shown.
const controlId = entryControlId(FIELD_ID.checklist);

const MAX_ITEM_LENGTH = 180;

type ChecklistCardProps = { form: WorkOrderForm; change: (form: WorkOrderForm) => void; readOnly?: boolean; shown: number; show: (index: number) => void };

/** The visit's checklist, one item at a time. */
export function ChecklistCard({ form, change, readOnly = false, shown, show }: ChecklistCardProps) {
  const items = checklistOf(form);
  const index = Math.min(shown, Math.max(items.length - 1, 0));
  const item = items[index];
  const setItems = (next: typeof items) => change({ ...form, checklist: next });
  const add = () => {
    setItems([...items, { id: newRecordId(), text: "", done: false }]);
    show(items.length);
  };
  const remove = () => {
    setItems(items.filter((_, i) => i !== index));
    show(Math.max(index - 1, 0));
  };
  const update = (patch: Partial<(typeof items)[number]>) => setItems(items.map((entry, i) => (i === index ? { ...entry, ...patch } : entry)));
  return (
    <section className="work-checklist-card" aria-label="Checklist" id={FIELD_ID.checklist} tabIndex={-1}>
      <div className="work-checklist-heading">
        <h3>Checklist</h3>
        <button type="button" disabled={readOnly} onClick={add}>
          <Plus size={16} /> Add item
        </button>
      </div>
      {item && (
        <div className="work-checklist-row">
          <input id={controlId(index, "done")} type="checkbox" aria-label="Checklist completed" disabled={readOnly} checked={item.done} onChange={(event) => update({ done: event.target.checked })} />
          <input id={controlId(index, "text")} aria-label="Checklist item" disabled={readOnly} maxLength={MAX_ITEM_LENGTH} value={item.text} onChange={(event) => update({ text: event.target.value })} />
          <button type="button" className="icon" aria-label="Remove checklist item" disabled={readOnly} onClick={remove}>
            <Trash2 size={16} />
          </button>
        </div>
      )}
      {items.length >= 2 && (
        <Pager className="request-product-pagination">
          <button type="button" className="icon" aria-label="Previous item" disabled={index === 0} onClick={() => show(index - 1)}>
            <ChevronLeft size={16} />
          </button>
          <span>
            {index + 1} of {items.length}
          </span>
          <button type="button" className="icon" aria-label="Next item" disabled={index === items.length - 1} onClick={() => show(index + 1)}>
            <ChevronRight size={16} />
          </button>
        </Pager>
      )}
    </section>
  );
}
