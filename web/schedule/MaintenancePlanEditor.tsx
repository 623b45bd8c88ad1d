import { useMemo, useRef, useState, type FormEvent } from "react";
import { FieldConflicts } from "../widgets/FieldConflicts";
import { useEditingRoad } from "../widgets/useEditingRoad";
import { focusIds } from "../rules/editing/editorFields";
import { buildMaintenancePlan } from "../rules/schedule/maintenance";
import { refusalOf } from "../rules/values/failure";
import { textOf, type JsonRecord } from "../rules/values/json";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { MessageLine } from "../widgets/MessageLine";
import { SectionTabs } from "../widgets/SectionTabs";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { useSectionMoveFocus } from "../widgets/useSectionMoveFocus";
import {
  PLAN_SECTIONS,
  changePlanField,
  clientOptions,
  employeeOptions,
  equipmentOptions,
  planFields,
  sectionOfRefusal,
  serviceOptions,
  siteOptions,
  type PlanOption,
} from "./maintenancePlans";

type EditorProps = {
  initial: JsonRecord;
  /** The plan's form as stored now (a new plan's own form); none when it is gone. */
  reopen: () => Promise<JsonRecord | undefined>;
  state: WorkspaceState;
  close: () => void;
  /** Saves the form as an edit of `openedForm`, the plan's form as the editor began from it. */
  save: (form: JsonRecord, openedForm: JsonRecord) => Promise<unknown>;
};

const MAX_NAME_LENGTH = 180;
const MAX_NOTES_LENGTH = 10_000;
const MESSAGE_ID = "plan-editor-message";

function Options({ first, options }: { first: string; options: readonly PlanOption[] }) {
  return (
    <>
      <option value="">{first}</option>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </>
  );
}

/** The plan editor in three sections; the rules check the plan before it is sent. */
export function MaintenancePlanEditor({ initial, reopen, state, close, save }: EditorProps) {
  const [opened] = useState(() => ({ form: initial, base: null }));
  const fields = useMemo(() => planFields(state), [state]);
  const road = useEditingRoad({
    opened,
    reopen: async () => {
      const form = await reopen();
      return form && { form, base: null };
    },
    fields,
  });
  const { form, setForm } = road;
  const [section, setSection] = useState(0);
  const errorLine = useMessageLine();
  const [error, setError, errorTurn] = errorLine;
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const refuse = useFieldRefusal(MESSAGE_ID, errorLine, focusIds(fields));
  const actions = useSectionMoveFocus<HTMLDivElement>();
  const savingRef = useRef(false);
  const stored = state.maintenance.find((plan) => plan.id === initial.id) ?? null;
  const chosenEquipment: unknown[] = Array.isArray(form.equipmentIds) ? form.equipmentIds : [];
  const storedEquipment: unknown[] = Array.isArray(stored?.equipmentIds) ? stored.equipmentIds : [];

  const change = (key: string, value: unknown) => {
    setForm((current) => changePlanField(current, key, value));
    setError("");
  };
  const toggleEquipment = (id: string, on: boolean) =>
    change("equipmentIds", on ? [...chosenEquipment, id] : chosenEquipment.filter((chosen) => chosen !== id));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (savingRef.current) return;
    try {
      buildMaintenancePlan(structuredClone(state), form, stored);
    } catch (failure) {
      const refusal = refusalOf(failure);
      setSection(PLAN_SECTIONS.indexOf(sectionOfRefusal(refusal)));
      refuse(refusal);
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    try {
      await road.send((sent, opened) => save(sent, opened.form), form);
    } catch (failure) {
      const refusal = refusalOf(failure);
      if (refusal.fields.length > 0) setSection(PLAN_SECTIONS.indexOf(sectionOfRefusal(refusal)));
      refuse(refusal);
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const title = textOf(initial.id) ? "Edit Maintenance Plan" : "New Maintenance Plan";
  return (
    <Dialog title={title} close={() => (savingRef.current ? undefined : close())} className="maintenance-editor">
      <form onSubmit={submit} noValidate>
        <div className="dialog-body">
          <SectionTabs names={PLAN_SECTIONS} section={section} change={setSection} />
          {section === 0 && (
            <div className="form-grid">
              <Field label="Plan Name" wide>
                <input id="plan-name" aria-label="Plan Name" value={textOf(form.name)} maxLength={MAX_NAME_LENGTH} onChange={(event) => change("name", event.target.value)} />
              </Field>
              <Field label="Client">
                <select id="plan-client" aria-label="Plan Client" value={textOf(form.clientId)} onChange={(event) => change("clientId", event.target.value)}>
                  <Options first="Select Client" options={clientOptions(state)} />
                </select>
              </Field>
              <Field label="Service">
                <select id="plan-service" aria-label="Plan Service" value={textOf(form.serviceId)} onChange={(event) => change("serviceId", event.target.value)}>
                  <Options first="Select Service" options={serviceOptions(state, stored?.serviceId)} />
                </select>
              </Field>
              <Field label="Service Location" wide>
                <select id="plan-site" aria-label="Plan Site" value={textOf(form.siteId)} onChange={(event) => change("siteId", event.target.value)}>
                  <Options first="Use Client Address" options={siteOptions(state, form.clientId)} />
                </select>
              </Field>
            </div>
          )}
          {section === 1 && (
            <div className="form-grid">
              <Field label="Assigned Employee (Optional)" wide>
                <select id="plan-employee" aria-label="Plan Employee" value={textOf(form.employeeId)} onChange={(event) => change("employeeId", event.target.value)}>
                  <Options first="Assign When Scheduling" options={employeeOptions(state, form.serviceId)} />
                </select>
              </Field>
              <fieldset id="plan-equipment" className="maintenance-equipment-list">
                <legend>Equipment (Optional)</legend>
                {equipmentOptions(state, storedEquipment).map((option) => (
                  <label key={option.value}>
                    <input
                      type="checkbox"
                      checked={chosenEquipment.includes(option.value)}
                      onChange={(event) => toggleEquipment(option.value, event.target.checked)}
                    />
                    <span>{option.label}</span>
                  </label>
                ))}
              </fieldset>
            </div>
          )}
          {section === 2 && (
            <div className="form-grid">
              <Field label="Next Due Date">
                <input id="plan-next-due" type="date" dir="ltr" aria-label="Plan Next Due" value={textOf(form.nextDue)} onChange={(event) => change("nextDue", event.target.value)} />
              </Field>
              <Field label="Repeat Every (Days)">
                <input
                  id="plan-interval"
                  type="number"
                  dir="ltr"
                  aria-label="Repeat Every (Days)"
                  min={1}
                  max={3650}
                  step={1}
                  value={String(form.interval ?? "")}
                  onChange={(event) => change("interval", event.target.value)}
                />
              </Field>
              <Field label="Status">
                <select id="plan-status" aria-label="Plan Status" value={form.active === false ? "Inactive" : "Active"} onChange={(event) => change("active", event.target.value === "Active")}>
                  <option value="Active">Active</option>
                  <option value="Inactive">Inactive</option>
                </select>
              </Field>
              <Field label="Notes (Optional)" wide>
                <textarea id="plan-notes" aria-label="Plan Notes" rows={4} maxLength={MAX_NOTES_LENGTH} value={textOf(form.notes)} onChange={(event) => change("notes", event.target.value)} />
              </Field>
            </div>
          )}
          <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
          <FieldConflicts conflicts={road.conflicts} fields={fields} />
        </div>
        <div className="dialog-actions" ref={actions.row}>
          <button type="button" disabled={saving} onClick={close}>
            Cancel
          </button>
          {section < PLAN_SECTIONS.length - 1 && (
            <button type="button" onClick={() => actions.move(() => setSection(section + 1))}>
              Next Section
            </button>
          )}
          <button type="submit" className="primary" disabled={saving}>
            Save Plan
          </button>
        </div>
      </form>
    </Dialog>
  );
}
