import { useMemo, useState, type FormEvent } from "react";
import { X } from "lucide-react";
import { ZONE_FIELDS } from "./catalogFields";
import { refusalOf } from "../rules/values/failure";
import type { ServiceZone } from "../rules/state/storedRecords";
import { CityListEntry } from "../widgets/CityListEntry";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import { FieldConflicts } from "../widgets/FieldConflicts";
import { useEditingRoad, type OpenedForm } from "../widgets/useEditingRoad";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { ToggleChoice } from "./ToggleChoice";
import { addCity, citiesToSave, zoneCheckRefusal, type ZoneForm } from "./zoneForm";
import { EditorActions } from "./EditorParts";
import { MessageLine } from "../widgets/MessageLine";
import { SERVICE_ZONE_SCHEMA, shownTexts } from "../rules/state/recordSchemas";

const MESSAGE_ID = "zone-editor-message";
/** The control of each field a check can name; the city entry's input is named by `CityListEntry`. */
const FIELD_IDS = { name: "zone-name", cities: "zone-city-options-input", notes: "zone-notes" };

type ZoneEditorProps<B> = {
  opened: OpenedForm<ZoneForm, B>;
  reopen: () => Promise<OpenedForm<ZoneForm, B> | undefined>;
  number: string;
  zones: readonly ServiceZone[];
  /** The stored zone the editor's save edits, if any. */
  stored: ServiceZone | null;
  save: (form: ZoneForm, opened: OpenedForm<ZoneForm, B>) => Promise<unknown>;
  close: () => void;
};

/** The editor of one service zone, with its list of cities built one city at a time. */
export function ServiceZoneEditor<B>({ opened, reopen, number, zones, stored, save, close }: ZoneEditorProps<B>) {
  const road = useEditingRoad({ opened, reopen, fields: ZONE_FIELDS });
  const { form, setForm } = road;
  const [entry, setEntry] = useState("");
  const line = useMessageLine();
  const [message, setMessage, messageTurn] = line;
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const known = useMemo(() => zones.flatMap((zone) => shownTexts(SERVICE_ZONE_SCHEMA, zone, "cities")), [zones]);
  const refuse = useFieldRefusal(MESSAGE_ID, line, FIELD_IDS);

  const change = (fields: Partial<ZoneForm>) => {
    setForm((current) => ({ ...current, ...fields }));
    setMessage("");
  };

  const add = (typed: string) => {
    const outcome = addCity(form, typed, zones, stored);
    if ("refusal" in outcome) {
      refuse(outcome.refusal);
      return;
    }
    setForm((current) => ({ ...current, cities: outcome.cities }));
    setEntry("");
    setMessage("");
  };

  const setActive = (active: boolean) => {
    const refusal = active && form.cities.length > 0 ? zoneCheckRefusal(form, form.cities, true, zones, stored) : null;
    if (refusal) refuse(refusal);
    else change({ active });
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    const cities = citiesToSave(form, entry);
    const refusal = zoneCheckRefusal(form, cities, form.active, zones, stored);
    if (refusal) {
      refuse(refusal);
      return;
    }
    holdFocus();
    setSaving(true);
    try {
      await road.send(save, { ...form, cities });
    } catch (failure) {
      refuse(refusalOf(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog title={form.id ? "Edit Service Zone" : "New Service Zone"} close={close} className="catalog-editor zone-editor">
      <form noValidate onSubmit={submit}>
        <div className="dialog-body catalog-form-grid">
          <Field label="Zone ID">
            <input value={number} readOnly placeholder="ex: ZON-0001" />
          </Field>
          <Field label="Zone Name">
            <input id={FIELD_IDS.name} value={form.name} maxLength={180} onChange={(event) => change({ name: event.target.value })} />
          </Field>
          <ToggleChoice label="Status" options={["Active", "Inactive"]} value={form.active ? "Active" : "Inactive"} choose={(status) => setActive(status === "Active")} />
          <div className="zone-cities wide-cell">
            <CityListEntry
              value={entry}
              change={(text) => {
                setEntry(text);
                setMessage("");
              }}
              add={add}
              known={known}
            />
            <ul className="zone-city-chips" aria-label="Mapped Cities / Towns">
              {form.cities.map((city) => (
                <li key={city}>
                  {city}
                  <button
                    type="button"
                    className="icon"
                    aria-label={`Remove ${city}`}
                    onClick={() => change({ cities: form.cities.filter((listed) => listed !== city) })}
                  >
                    <X size={14} aria-hidden="true" />
                  </button>
                </li>
              ))}
            </ul>
          </div>
          <Field label="Coverage Notes (Optional)" wide>
            <textarea id={FIELD_IDS.notes} rows={2} maxLength={10_000} value={form.notes} placeholder="ex: Coastal Galle Road Corridor" onChange={(event) => change({ notes: event.target.value })} />
          </Field>
          <MessageLine message={message} turn={messageTurn} id={MESSAGE_ID} className="wide-cell" />
          <FieldConflicts conflicts={road.conflicts} fields={ZONE_FIELDS} />
        </div>
        <EditorActions close={close} saveLabel="Save Zone" saving={saving} />
      </form>
    </Dialog>
  );
}
