import { useState } from "react";
import type { Attachment } from "../../../web/rules/values/attachments";
import type { JsonRecord } from "../../../web/rules/values/json";
import { fixtureWorkspace } from "../../../web/rules/workspace/workspace.fixture";
import { formSnapshot, isFormDirty } from "../../../web/requests/draftGuard/formSnapshot";
import { useUnsavedChangesGuard } from "../../../web/requests/draftGuard/useUnsavedChangesGuard";
import { AttachmentDropZone } from "../../../web/requests/widgets/AttachmentDropZone";
import { EquipmentPicker } from "../../../web/requests/widgets/EquipmentPicker";
import { MaterialRows } from "../../../web/requests/widgets/MaterialRows";
import { ResourceCards } from "../../../web/requests/widgets/ResourceCards";
import { SavedAttachments } from "../../../web/requests/widgets/SavedAttachments";

const STATE = fixtureWorkspace();
STATE.equipment.push({ ...STATE.equipment[0], id: "eq-2", number: "EQP-0003", name: "Cassette AC With A Rather Long Name", model: "" });

const PDF_DATA = `data:application/pdf;base64,${btoa("%PDF-1.4\n%%EOF\n")}`;
const SAVED: Attachment[] = [
  { id: "saved-1", name: "site-survey.pdf", mime: "application/pdf", size: 2100, attachmentData: PDF_DATA },
  { id: "saved-2", name: "mislabelled.png", mime: "image/png", size: 900, attachmentData: PDF_DATA },
];

const FIRST_FORM: JsonRecord = {
  notes: "",
  attachments: [SAVED[0]],
  equipmentIds: ["eq", "gone"],
  equipmentSnapshot: [{ id: "gone", number: "EQP-0009", name: "Old Chiller", model: "", serial: "" }],
  equipmentCharge: "",
  materialDraft: [],
};

/** The request and work-order editors' widgets on one form, with its unsaved-changes guard. */
export function EditorWidgetsSection() {
  const [form, setForm] = useState<JsonRecord>(FIRST_FORM);
  const [loaded, setLoaded] = useState(() => formSnapshot(FIRST_FORM));
  const [reading, setReading] = useState(false);
  const [card, setCard] = useState(0);
  const [productLine, showProductLine] = useState(0);
  const dirty = isFormDirty(form, loaded);
  useUnsavedChangesGuard(dirty);

  return (
    <section className="panel" data-testid="editor-widgets">
      <h2>Editor widgets</h2>
      <div className="gallery-row">
        <label className="field">
          <span>Draft note</span>
          <input value={String(form.notes)} onChange={(event) => setForm({ ...form, notes: event.target.value })} />
        </label>
        <button type="button" onClick={() => setLoaded(formSnapshot(form))}>
          Save draft
        </button>
        <output data-testid="draft-state">{dirty ? "Unsaved changes" : "Saved"}</output>
        <output data-testid="reading-state">{reading ? "Reading" : "Idle"}</output>
      </div>
      <AttachmentDropZone
        value={form.attachments as Attachment[]}
        change={(attachments) => setForm({ ...form, attachments })}
        reading={setReading}
        lockedIds={["saved-1"]}
      />
      <h3 style={{ marginTop: 24 }}>Saved attachments</h3>
      <SavedAttachments value={SAVED} />
      <h3 style={{ marginTop: 24 }}>Resources</h3>
      <ResourceCards active={card} change={setCard}>
        {[
          <EquipmentPicker key="equipment" state={STATE} draft={form} change={setForm} charge />,
          <MaterialRows key="products" state={STATE} draft={form} change={setForm} paged={{ shown: productLine, show: showProductLine }} />,
          <p key="team">Team card</p>,
        ]}
      </ResourceCards>
    </section>
  );
}
