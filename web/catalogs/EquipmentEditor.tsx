import { useState } from "react";
import { EQUIPMENT_STATUSES, EQUIPMENT_TYPES, equipmentFormIssues } from "../rules/catalogs/equipment";
import type { Equipment } from "../rules/state/storedRecords";
import type { FieldIssue } from "../rules/values/fieldIssues";
import { EQUIPMENT_FIELDS } from "./catalogFields";
import type { JsonRecord } from "../rules/values/json";
import { Dialog } from "../widgets/Dialog";
import { FieldConflicts } from "../widgets/FieldConflicts";
import type { OpenedForm } from "../widgets/useEditingRoad";
import { Field } from "../widgets/Field";
import { SectionTabs } from "../widgets/SectionTabs";
import { TypeOrSelect } from "../widgets/TypeOrSelect";
import { catalogPictureId } from "./CatalogPicture";
import { EquipmentPhoto } from "./EquipmentPhoto";
import { ToggleChoice } from "./ToggleChoice";
import { useCatalogEditor } from "./useCatalogEditor";
import { EditorActions } from "./EditorParts";
import { MessageLine } from "../widgets/MessageLine";

const SECTIONS = ["Equipment Details", "Technical & Warranty"];
const MESSAGE_ID = "equipment-editor-message";
const DATE_KEYS = ["installationDate", "warrantyExpiry"] as const;
const DETAILS_FIELDS = ["photo", "type", "name", "manufacturer", "status"];
const equipmentFieldId = (key: string) => (key === "photo" ? catalogPictureId(key) : `equipment-${key}`);

type EquipmentEditorProps<B> = {
  opened: OpenedForm<JsonRecord, B>;
  reopen: () => Promise<OpenedForm<JsonRecord, B> | undefined>;
  initialSection: 0 | 1;
  number: string;
  stored: Equipment | null;
  close: () => void;
  save: (form: JsonRecord, opened: OpenedForm<JsonRecord, B>) => Promise<unknown>;
};

/** The two-section editor of one piece of equipment. */
export function EquipmentEditor<B>({ opened, reopen, initialSection, number, stored, close, save }: EquipmentEditorProps<B>) {
  const [photoReading, setPhotoReading] = useState(false);
  const editor = useCatalogEditor({ opened, reopen, initialSection, fieldId: equipmentFieldId, messageId: MESSAGE_ID, save, fields: EQUIPMENT_FIELDS, sectionOf: (field) => (DETAILS_FIELDS.includes(field) ? 0 : 1) });
  const { formRef, section, setSection, text, change, textProps } = editor;

  const unreadableDates = (): FieldIssue[] =>
    DATE_KEYS.filter((key) => formRef.current?.querySelector<HTMLInputElement>(`#${equipmentFieldId(key)}`)?.validity.badInput).map((key) => ({
      key,
      message: "Enter A Valid Date.",
      section: 1,
    }));

  const check = (): FieldIssue[] | string => {
    if (photoReading) {
      setSection(0);
      return "Wait For The Selected Photo To Finish.";
    }
    return [...equipmentFormIssues(editor.form, stored ? (editor.openedForm as Equipment) : null), ...unreadableDates()];
  };

  return (
    <Dialog title={stored ? "Edit Equipment" : "Add Equipment"} close={close} className="catalog-editor equipment-editor">
      <form ref={formRef} noValidate onSubmit={(event) => editor.submit(event, check)}>
        <div className="dialog-body">
          <SectionTabs names={SECTIONS} section={section} change={setSection} label="Equipment Sections" />
          <div className="catalog-form-grid" hidden={section !== 0}>
            <EquipmentPhoto value={text("photo")} change={(photo) => change("photo", photo)} label="Equipment Photo (Optional)" reading={setPhotoReading} />
            <Field label="Equipment ID">
              <input value={number} readOnly placeholder="ex: EQP-0001" />
            </Field>
            <TypeOrSelect
              label="Equipment Type (Optional)"
              value={text("type")}
              options={EQUIPMENT_TYPES}
              change={(value) => change("type", value)}
              id={equipmentFieldId("type")}
            />
            <Field label="Equipment Name">
              <input {...textProps("name", 180)} placeholder="ex: 24000 BTU Inverter AC" />
            </Field>
            <Field label="Manufacturer (Optional)">
              <input {...textProps("manufacturer", 180)} placeholder="ex: LG" />
            </Field>
            <ToggleChoice
              label="Status"
              options={EQUIPMENT_STATUSES}
              value={text("status") || "Active"}
              choose={(status) => change("status", status)}
              id={equipmentFieldId("status")}
            />
          </div>
          <div className="catalog-form-grid" hidden={section !== 1}>
            <Field label="Model (Optional)">
              <input {...textProps("model", 180)} placeholder="ex: S4-Q24K231D" />
            </Field>
            <Field label="Serial Number (Optional)">
              <input {...textProps("serial", 180)} placeholder="ex: AC-LG-993847" />
            </Field>
            <Field label="Installation Date (Optional)">
              <input type="date" {...textProps("installationDate", 10)} />
            </Field>
            <Field label="Warranty Expiry (Optional)">
              <input type="date" {...textProps("warrantyExpiry", 10)} />
            </Field>
            <Field label="Technical Notes (Optional)" wide>
              <textarea rows={3} {...textProps("notes", 10_000)} placeholder="ex: Dual inverter split indoor and outdoor system" />
            </Field>
          </div>
          <MessageLine message={editor.message} turn={editor.messageTurn} id={MESSAGE_ID} />
          <FieldConflicts conflicts={editor.conflicts} fields={editor.fields} />
        </div>
        <EditorActions close={close} next={section === 0 ? () => setSection(1) : undefined} saveLabel="Save Equipment" saving={editor.saving} />
      </form>
    </Dialog>
  );
}
