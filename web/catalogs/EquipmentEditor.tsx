import { useRef, useState, type FormEvent } from "react";
import { EQUIPMENT_STATUSES, EQUIPMENT_TYPES, equipmentFormIssues, type Equipment } from "../rules/equipment";
import type { FieldIssue } from "../rules/fieldIssues";
import { failureMessage } from "../rules/failure";
import type { JsonRecord } from "../rules/json";
import { Dialog } from "../shell/Dialog";
import { Field } from "../shell/Field";
import { SectionTabs } from "../shell/SectionTabs";
import { TypeOrSelect } from "../shell/TypeOrSelect";
import { EquipmentPhoto } from "./EquipmentPhoto";
import { ToggleChoice } from "./ToggleChoice";
import { useEditorIssues } from "./useEditorIssues";

const SECTIONS = ["Equipment Details", "Technical & Warranty"];
const FIELD = "data-equipment-field";
const MESSAGE_ID = "equipment-editor-message";
const DATE_KEYS = ["installationDate", "warrantyExpiry"] as const;

type EquipmentEditorProps = {
  initial: JsonRecord;
  initialSection: 0 | 1;
  number: string;
  stored: Equipment | null;
  close: () => void;
  save: (form: JsonRecord) => Promise<unknown>;
};

/** The two-section editor of one piece of equipment. */
export function EquipmentEditor({ initial, initialSection, number, stored, close, save }: EquipmentEditorProps) {
  const formRef = useRef<HTMLFormElement>(null);
  const [form, setForm] = useState<JsonRecord>(initial);
  const [section, setSection] = useState<number>(initialSection);
  const [saving, setSaving] = useState(false);
  const [photoReading, setPhotoReading] = useState(false);
  const issues = useEditorIssues(formRef, FIELD, setSection);

  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  const change = (key: string, value: unknown) => {
    setForm((current) => ({ ...current, [key]: value }));
    issues.clear(key);
  };
  const textProps = (key: string, maxLength = 180) => ({
    [FIELD]: key,
    value: text(key),
    maxLength,
    "aria-invalid": issues.invalid(key) || undefined,
    "aria-describedby": issues.describedBy(key, MESSAGE_ID),
    onChange: (event: { target: { value: string } }) => change(key, event.target.value),
  });

  const unreadableDates = (): FieldIssue[] =>
    DATE_KEYS.filter((key) => formRef.current?.querySelector<HTMLInputElement>(`[${FIELD}="${key}"]`)?.validity.badInput).map((key) => ({
      key,
      message: "Enter A Valid Date.",
      section: 1,
    }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    if (photoReading) {
      setSection(0);
      issues.setMessage("Wait For The Selected Photo To Finish.");
      return;
    }
    const found = [...equipmentFormIssues(form, stored ? (initial as Equipment) : null), ...unreadableDates()];
    if (found.length > 0) {
      issues.show(found);
      return;
    }
    setSaving(true);
    try {
      await save(form);
    } catch (failure) {
      issues.setMessage(failureMessage(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog title={stored ? "Edit Equipment" : "Add Equipment"} close={close} className="catalog-editor equipment-editor">
      <form ref={formRef} noValidate onSubmit={submit}>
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
              invalid={issues.invalid("type")}
              fieldKey="type"
            />
            <Field label="Equipment Name">
              <input {...textProps("name")} placeholder="ex: 24000 BTU Inverter AC" />
            </Field>
            <Field label="Manufacturer (Optional)">
              <input {...textProps("manufacturer")} placeholder="ex: LG" />
            </Field>
            <ToggleChoice
              label="Status"
              options={EQUIPMENT_STATUSES}
              value={text("status") || "Active"}
              choose={(status) => change("status", status)}
              fieldKey="status"
              fieldAttribute={FIELD}
            />
          </div>
          <div className="catalog-form-grid" hidden={section !== 1}>
            <Field label="Model (Optional)">
              <input {...textProps("model")} placeholder="ex: S4-Q24K231D" />
            </Field>
            <Field label="Serial Number (Optional)">
              <input {...textProps("serial")} placeholder="ex: AC-LG-993847" />
            </Field>
            <Field label="Installation Date (Optional)">
              <input type="date" {...textProps("installationDate")} />
            </Field>
            <Field label="Warranty Expiry (Optional)">
              <input type="date" {...textProps("warrantyExpiry")} />
            </Field>
            <Field label="Technical Notes (Optional)" wide>
              <textarea rows={3} {...textProps("notes", 10_000)} placeholder="ex: Dual inverter split indoor and outdoor system" />
            </Field>
          </div>
          {issues.message && (
            <p className="error" id={MESSAGE_ID} role="alert">
              {issues.message}
            </p>
          )}
        </div>
        <div className="dialog-actions">
          <button type="button" onClick={close}>
            Cancel
          </button>
          {section === 0 && (
            <button type="button" onClick={() => setSection(1)}>
              Next Section
            </button>
          )}
          <button type="submit" className="primary" disabled={saving}>
            Save Equipment
          </button>
        </div>
      </form>
    </Dialog>
  );
}
