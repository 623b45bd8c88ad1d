import { useEffect, useRef, useState, type FormEvent } from "react";
import { SERVICE_FIELDS } from "./catalogFields";
import { refusalOf } from "../rules/values/failure";
import type { JsonRecord } from "../rules/values/json";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { FieldConflicts } from "../widgets/FieldConflicts";
import { useEditingRoad, type OpenedForm } from "../widgets/useEditingRoad";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { CATALOG_CURRENCY } from "./catalogRows";
import { ToggleChoice } from "./ToggleChoice";
import { EditorActions } from "./EditorParts";
import { MessageLine } from "../widgets/MessageLine";
import { placeFocus } from "../widgets/placeFocus";

const PRICING_TYPES = ["Fixed Rate", "Hourly Labor"];
const MESSAGE_ID = "service-editor-message";
/** The control of each field the service rules refuse. */
const FIELD_IDS = { name: "service-name", standardFee: "service-fee", estimatedDuration: "service-duration", defaultInstructions: "service-instructions" };

type ServiceEditorProps<B> = {
  opened: OpenedForm<JsonRecord, B>;
  reopen: () => Promise<OpenedForm<JsonRecord, B> | undefined>;
  number: string;
  close: () => void;
  save: (form: JsonRecord, opened: OpenedForm<JsonRecord, B>) => Promise<unknown>;
};

/** The editor of one service; the service rules' refusal of a field focuses and marks that field. */
export function ServiceEditor<B>({ opened, reopen, number, close, save }: ServiceEditorProps<B>) {
  const road = useEditingRoad({ opened, reopen, fields: SERVICE_FIELDS });
  const { form, setForm } = road;
  const line = useMessageLine();
  const [message, setMessage, messageTurn] = line;
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const refuse = useFieldRefusal(MESSAGE_ID, line, FIELD_IDS);
  const nameRef = useRef<HTMLInputElement>(null);
  // The dialog takes the focus as it opens; the name takes it right after.
  useEffect(() => {
    const timer = setTimeout(() => nameRef.current && placeFocus(nameRef.current));
    return () => clearTimeout(timer);
  }, []);
  const text = (key: string) => (typeof form[key] === "string" ? (form[key] as string) : "");
  const change = (key: string, value: unknown) => setForm((current) => ({ ...current, [key]: value }));
  const input = (key: string) => ({ value: text(key), onChange: (event: { target: { value: string } }) => change(key, event.target.value) });

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    holdFocus();
    setSaving(true);
    setMessage("");
    try {
      await road.send(save, form);
    } catch (failure) {
      refuse(refusalOf(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog title={opened.form.id ? "Edit Service" : "New Service"} close={close} className="catalog-editor service-editor">
      <form noValidate onSubmit={submit}>
        <div className="dialog-body catalog-form-grid">
          <Field label="Service ID">
            <input value={number} readOnly placeholder="ex: SRV-0001" />
          </Field>
          <Field label="Service Name">
            <input ref={nameRef} id={FIELD_IDS.name} {...input("name")} required maxLength={180} placeholder="ex: Split AC Full Service" />
          </Field>
          <ToggleChoice label="Status" options={["Active", "Inactive"]} value={form.active === false ? "Inactive" : "Active"} choose={(status) => change("active", status === "Active")} />
          <ToggleChoice
            label="Pricing Type (Optional)"
            options={PRICING_TYPES}
            value={text("pricingType")}
            choose={(type) => change("pricingType", type === form.pricingType ? "" : type)}
          />
          <Field label="Standard Fee (Optional)">
            <span className="catalog-money">
              <span>{CATALOG_CURRENCY}</span>
              <input type="number" id={FIELD_IDS.standardFee} aria-label="Standard Fee (Optional)" {...input("standardFee")} min={0} step={0.01} placeholder="ex: 4500.00" />
            </span>
          </Field>
          <Field label="Estimated Duration (Optional)">
            <input type="number" id={FIELD_IDS.estimatedDuration} {...input("estimatedDuration")} min={0.01} max={1440} step={0.01} placeholder="ex: 90 mins" />
          </Field>
          <Field label="Default Instructions (Optional)" wide>
            <textarea
              id={FIELD_IDS.defaultInstructions}
              rows={4}
              maxLength={10_000}
              {...input("defaultInstructions")}
              placeholder="ex: Clean indoor filters, check refrigerant pressure, and test drain line"
            />
          </Field>
          <MessageLine message={message} turn={messageTurn} id={MESSAGE_ID} className="wide-cell" />
          <FieldConflicts conflicts={road.conflicts} fields={SERVICE_FIELDS} />
        </div>
        <EditorActions close={close} saveLabel="Save Service" saving={saving} />
      </form>
    </Dialog>
  );
}
