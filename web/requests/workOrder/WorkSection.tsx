import type { Dispatch, SetStateAction } from "react";
import { textOf } from "../../rules/values/json";
import { Field } from "../../widgets/Field";
import { isDrawableImage, pictureExtension } from "../report/drawableImages";
import { AttachmentDropZone } from "../widgets/AttachmentDropZone";
import { ChecklistCard } from "./ChecklistCard";
import { FIELD_ID, type ReadOnlyField, type WorkOrderForm } from "./workOrderForm";
import type { ShownEntry } from "../../widgets/useShownEntries";
import { WORK_TEXT_CAPTIONS } from "./workOrderFields";

const MAX_INSTRUCTIONS = 10_000;

type WorkSectionProps = {
  form: WorkOrderForm;
  /** A new form, or an edit of the form as it is when the edit runs (for results that arrive later). */
  change: Dispatch<SetStateAction<WorkOrderForm>>;
  /** Whether a field is read-only; none is when not given. */
  readOnly?: ReadOnlyField;
  setReading: (reading: boolean) => void;
  /** The checklist item shown, and its setter. */
  checklistItem: ShownEntry;
};

/** Work & Documents: what was found and done, the checklist, documents and older photos. */
export function WorkSection({ form, change, readOnly = () => false, setReading, checklistItem }: WorkSectionProps) {
  const photos = Array.isArray(form.photos) ? form.photos.filter(isDrawableImage) : [];
  return (
    <div className="work-document-grid">
      {WORK_TEXT_CAPTIONS.map(([key, label]) => (
        <Field key={key} label={label}>
          <textarea id={FIELD_ID[key as keyof typeof FIELD_ID]} value={textOf(form[key])} disabled={readOnly(key)} onChange={(event) => change({ ...form, [key]: event.target.value })} />
        </Field>
      ))}
      <Field label="Action Instructions">
        <textarea id={FIELD_ID.actionInstructions} maxLength={MAX_INSTRUCTIONS} disabled={readOnly("actionInstructions")} value={textOf(form.actionInstructions)} onChange={(event) => change({ ...form, actionInstructions: event.target.value })} />
      </Field>
      <ChecklistCard form={form} change={change} readOnly={readOnly("checklist")} {...checklistItem} />
      <AttachmentDropZone disabled={readOnly("attachments")} value={Array.isArray(form.attachments) ? form.attachments : []} change={(attachments) => change((current) => ({ ...current, attachments }))} reading={setReading} />
      {photos.length > 0 && (
        <div className="legacy-photo-strip">
          {photos.map((photo, index) => (
            <a key={index} href={photo} download={`Service-photo-${index + 1}.${pictureExtension(photo)}`}>
              <img src={photo} alt={`Saved service photo ${index + 1}`} />
            </a>
          ))}
        </div>
      )}
    </div>
  );
}
