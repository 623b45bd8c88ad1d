// Actions whose payload is a whole record or section (the settings, a
// request, a saved record) send it as the screen's form left it, with the
// form as the screen opened it in the payload's shape (the opened payload).
// Another writer may have stored the record since: the payload is then made
// of the form of the record as stored, with only the fields the owner
// changed carried onto it, so that what the other writer changed stays.
import { STALE, carriedEdit, unchanged } from "./carriedEdit";
import { isBlank, isRecord, type JsonRecord } from "../values/json";
import { planForm } from "../schedule/maintenance";
import { shownMaterialDraft, workOrderForm } from "../orders/orderSave";
import { isCollectionName } from "../workspace/recordSave";
import { requestToForm } from "../requests/requestForm";
import { normalizeSettings, readableSettings, settingsFields, settingsOfFields } from "../state/settings";
import type { CollectionName, WorkspaceState } from "../state/workspaceState";

/** The form a payload edits: the form itself, the form of the record as stored (none when it is gone), and the payload made of another form. */
interface EditedForm {
  form: JsonRecord;
  stored: JsonRecord | undefined;
  payloadWith: (form: JsonRecord) => JsonRecord;
}

type FormOfPayload = (payload: JsonRecord, state: WorkspaceState) => EditedForm | undefined;

/** The form of a stored record as its editor sends it unedited, where that is not the record itself. */
const RECORD_FORMS: Partial<Record<CollectionName, (record: JsonRecord) => JsonRecord>> = {
  orders: workOrderForm,
  maintenance: planForm,
};

function storedRecord(state: WorkspaceState, collection: CollectionName, id: unknown): JsonRecord | undefined {
  const list = state[collection];
  return Array.isArray(list) ? (list as JsonRecord[]).find((record) => record.id === id) : undefined;
}

// A work order's product lines are compared as its editor shows them, on
// every side; lines the edit left as stored are not sent, so that the stored
// ones stay as they are.
const LINES_AS_SHOWN: Partial<Record<CollectionName, { shown: (form: JsonRecord) => JsonRecord; sent: (form: JsonRecord, stored: JsonRecord | undefined) => JsonRecord }>> = {
  orders: {
    shown: (form) => ({ ...form, materialDraft: shownMaterialDraft(form) }),
    sent: (form, stored) => {
      if (stored === undefined || !unchanged(form.materialDraft, stored.materialDraft)) return form;
      const { materialDraft: _kept, ...rest } = form;
      return rest;
    },
  },
};

// A saved record: the payload's `data`, for a record that has an id.
const savedRecord: FormOfPayload = (payload, state) => {
  const { collection, data } = payload;
  if (!isCollectionName(collection) || !isRecord(data) || isBlank(data.id)) return undefined;
  const record = storedRecord(state, collection, data.id);
  const formOf = RECORD_FORMS[collection] ?? ((form: JsonRecord) => form);
  const lines = LINES_AS_SHOWN[collection];
  const shown = lines?.shown ?? ((form: JsonRecord) => form);
  const stored = record && shown(formOf(record));
  const sent = lines?.sent ?? ((form: JsonRecord) => form);
  return { form: shown(data), stored, payloadWith: (form) => ({ ...payload, data: sent(form, stored) }) };
};

const FORMS: Record<string, FormOfPayload> = {
  settings: (payload, state) => ({
    form: settingsFields(payload),
    // As the settings screen read them: a setting stored out of its kind is one the form showed as none.
    stored: settingsFields(normalizeSettings(readableSettings(state.settings))),
    payloadWith: settingsOfFields,
  }),
  request: (payload, state) => {
    if (isBlank(payload.id)) return undefined;
    const stored = storedRecord(state, "requests", payload.id);
    return { form: payload, stored: stored && requestToForm(state, stored), payloadWith: (form) => form };
  },
  save: savedRecord,
  intake: savedRecord,
};

/**
 * The payload to apply to `state` for an action whose screen built `payload`
 * from `openedPayload`: the payload itself when the action edits no stored
 * record or names no opened payload, else the owner's edit carried onto the stored record's
 * form. `STALE` when another writer changed a field the owner changed too, or
 * removed the record.
 */
export function payloadOnStored(action: unknown, payload: JsonRecord, openedPayload: unknown, state: WorkspaceState): JsonRecord | typeof STALE {
  const formOf = typeof action === "string" && Object.hasOwn(FORMS, action) ? FORMS[action] : undefined;
  if (formOf === undefined || !isRecord(openedPayload)) return payload;
  const edited = formOf(payload, state);
  const opened = formOf(openedPayload, state)?.form;
  if (edited === undefined || opened === undefined) return payload;
  const carried = carriedEdit<JsonRecord | undefined>(opened, edited.form, edited.stored);
  if (carried === STALE) return STALE;
  return carried === undefined ? payload : edited.payloadWith(carried);
}
