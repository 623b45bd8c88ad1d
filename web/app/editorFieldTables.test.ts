// Two windows change every field each editor sends, and every part of each
// list's entry, to different values: the refusal names the field by the
// caption its screen shows, both values are shown in the owner's words, and
// the second press stores the owner's value. Built from the editors' own
// tables and the forms they open, so that a field added later is tested too.
import { describe, expect, it } from "vitest";
import { carriedEdit, STALE } from "../rules/editing/carriedEdit";
import { conflictMessage, conflictsLines, draftOnStored } from "../rules/editing/editingRoad";
import type { EditorFields } from "../rules/editing/editorFields";
import { clientToForm } from "../rules/people/clients";
import type { Client, Employee } from "../rules/state/storedRecords";
import { employeeToForm } from "../rules/people/employees";
import { requestToForm } from "../rules/requests/requestForm";
import { planForm } from "../rules/schedule/maintenance";
import { isRecord, textOf, type JsonRecord } from "../rules/values/json";
import { richWorkspace } from "../rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { EMPLOYEE_FIELDS, EMPLOYEE_KEPT_FIELDS } from "../people/employeeFields";
import { REQUEST_KEPT_FIELDS, requestFields } from "../requests/editor/requestFields";
import { orderToForm } from "../rules/orders/orderSave";
import { WORK_ORDER_KEPT_FIELDS, workOrderFields } from "../requests/workOrder/workOrderFields";
import { PLAN_KEPT_FIELDS, planFields } from "../schedule/maintenancePlans";
import { CLIENT_FIELDS, CLIENT_KEPT_FIELDS } from "../widgets/personEditor/clientFields";
import { EQUIPMENT_FIELDS, EQUIPMENT_KEPT_FIELDS, PRODUCT_FIELDS, PRODUCT_KEPT_FIELDS, SERVICE_FIELDS, SERVICE_KEPT_FIELDS, ZONE_FIELDS, ZONE_KEPT_FIELDS } from "../catalogs/catalogFields";
import { serviceToForm } from "../catalogs/serviceRows";
import { zoneToForm } from "../catalogs/zoneForm";
import { productToForm, type Product } from "../rules/catalogs/products";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import type { Service } from "../rules/catalogs/services";
import { normalizeSettings, settingsFields } from "../rules/state/settings";
import { SETTINGS_FIELDS } from "../settings/settingsDraft";
import { DEFAULT_BACKUP_FORM, PREFERENCE_FIELDS } from "../widgets/backups/backupPanel";

interface EditorCase {
  fields: EditorFields;
  /** The form the editor opens on a stored record. */
  form: JsonRecord;
  kept: readonly string[];
}

// The fixture's workspace with three records of each kind a field chooses from.
const state = richWorkspace();
state.clients.push({ id: "cl-2", number: "CLT-0002", name: "Kamala Stores", phone: "+94772223334" }, { id: "cl-3", number: "CLT-0003", name: "Lake Hotel", phone: "+94773334445" });
state.sites.push({ id: "site-2", clientId: "cl", name: "Galle branch", city: "Galle" }, { id: "site-3", clientId: "cl", name: "Matara branch", city: "Matara" });
state.assets.push({ id: "asset-2", siteId: "site", name: "Cassette AC" }, { id: "asset-3", siteId: "site", name: "Chiller" });
state.services.push({ ...state.services[1], id: "duct", number: "SRV-0003", name: "Duct Cleaning" });
state.equipment.push({ ...state.equipment[0], id: "ladder", number: "EQP-0003", name: "Ladder" });
const [order] = state.orders;
const [request] = state.requests;

const EDITORS: Record<string, EditorCase> = {
  "work order": { fields: workOrderFields(state, order), form: orderToForm(order), kept: WORK_ORDER_KEPT_FIELDS },
  request: { fields: requestFields(state, request), form: requestToForm(state, request) as JsonRecord, kept: REQUEST_KEPT_FIELDS },
  "maintenance plan": { fields: planFields(state), form: planForm(state.maintenance[0]), kept: PLAN_KEPT_FIELDS },
  client: { fields: CLIENT_FIELDS, form: clientToForm(state.clients[0] as Client, state as never) as JsonRecord, kept: CLIENT_KEPT_FIELDS },
  product: { fields: PRODUCT_FIELDS, form: productToForm(state.products[1] as Product) as JsonRecord, kept: PRODUCT_KEPT_FIELDS },
  equipment: { fields: EQUIPMENT_FIELDS, form: { ...state.equipment[0] }, kept: EQUIPMENT_KEPT_FIELDS },
  service: { fields: SERVICE_FIELDS, form: serviceToForm(state.services[0] as Service), kept: SERVICE_KEPT_FIELDS },
  "service zone": { fields: ZONE_FIELDS, form: zoneToForm({ ...buildServiceZone({ name: "Southern Coast", cities: ["Galle"] }, null, []), number: "ZON-0001" }) as JsonRecord, kept: ZONE_KEPT_FIELDS },
  settings: { fields: SETTINGS_FIELDS, form: settingsFields(normalizeSettings(state.settings)), kept: [] },
  "automatic backups": { fields: PREFERENCE_FIELDS, form: { ...DEFAULT_BACKUP_FORM }, kept: [] },
  employee: { fields: EMPLOYEE_FIELDS, form: employeeToForm(state.employees.find((employee) => employee.id === "emp") as Employee) as JsonRecord, kept: EMPLOYEE_KEPT_FIELDS },
};

const COLLECTIONS = ["clients", "sites", "assets", "services", "products", "employees", "equipment", "orders", "requests", "maintenance"] as const;
const RECORD_IDS = new Set(COLLECTIONS.flatMap((collection) => ((state as WorkspaceState)[collection] ?? []).map((record) => String((record as JsonRecord).id))));
const UUID = /[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/i;

/** Whether a shown value is a record's id rather than the owner's words. */
const looksLikeId = (shown: string) => UUID.test(shown) || shown.split(/, /).some((part) => RECORD_IDS.has(part));

// Two values other than `opened` for a field, each window's: for a field that
// chooses a record, two records of the collection whose names its table
// shows; for a record, another text in its first text member; else two texts,
// or two numbers. A field whose only other value is one (a box ticked or not)
// cannot be changed to two different values; a list is added to.
function twoValues(field: string, shown: ((value: unknown) => string) | undefined, opened: unknown): [unknown, unknown] | null {
  if (typeof opened === "boolean") return null;
  for (const collection of COLLECTIONS) {
    const records = ((state as WorkspaceState)[collection] ?? []) as JsonRecord[];
    // A field chooses from the collection that holds the record it names now, or whose records its table shows by name.
    const holds = (Array.isArray(opened) ? opened : [opened]).some((id) => id !== "" && records.some((record) => record.id === id));
    const named = records.filter((record) => holds || (shown !== undefined && textOf(record.name) !== "" && shown(record.id) === record.name)).map((record) => record.id);
    const others = named.filter((id) => id !== opened && !(Array.isArray(opened) && opened.includes(id)));
    if (others.length >= 2) return Array.isArray(opened) ? [[...opened, others[0]], [...opened, others[1]]] : [others[0], others[1]];
  }
  if (Array.isArray(opened)) return [[...opened, `Theirs for ${field}`], [...opened, `Mine for ${field}`]];
  if (isRecord(opened)) {
    const member = ["name", ...Object.keys(opened)].find((key) => key !== "id" && typeof opened[key] === "string") ?? "name";
    return [{ ...opened, [member]: `Theirs for ${field}` }, { ...opened, [member]: `Mine for ${field}` }];
  }
  if (typeof opened === "number") return [opened + 7, opened + 9];
  return [`Theirs for ${field}`, `Mine for ${field}`];
}

// Two windows change `changed` fields of the editor's form, each to its own value.
function bothChange(editor: EditorCase, changed: readonly string[]) {
  const values = changed.map((field) => twoValues(field, editor.fields[field].shown, editor.form[field]) as [unknown, unknown]);
  const stored = { ...editor.form, ...Object.fromEntries(changed.map((field, at) => [field, values[at][0]])) };
  const mine = { ...editor.form, ...Object.fromEntries(changed.map((field, at) => [field, values[at][1]])) };
  const moved = draftOnStored(editor.form, mine, stored);
  return { stored, mine, moved, lines: conflictsLines(moved.conflicts, editor.fields) };
}

describe.each(Object.entries(EDITORS))("the %s editor", (_name, editor) => {
  it("declares every key of the form it sends: a field with its caption, or one it keeps as read", () => {
    const undeclared = Object.keys(editor.form).filter((key) => !Object.hasOwn(editor.fields, key) && !editor.kept.includes(key));
    expect(undeclared).toEqual([]);
  });

  const changeable = Object.entries(editor.fields).filter(([field, declared]) => !declared.entry && twoValues(field, declared.shown, editor.form[field]) !== null);
  const leading = changeable.filter(([, declared]) => declared.follows === undefined);
  it.each(leading)("%s changed in both windows: named by its caption, both values shown in the owner's words, the second press stores the owner's", (field, declared) => {
    const { stored, mine, moved, lines } = bothChange(editor, [field]);
    if (Array.isArray(editor.form[field])) {
      // A list both windows added to keeps both additions, with nothing in conflict.
      expect(moved.conflicts).toEqual([]);
      expect(moved.draft[field]).toEqual(expect.arrayContaining([...(stored[field] as unknown[]), ...(mine[field] as unknown[])]));
      return;
    }
    expect(moved.conflicts.map((conflict) => conflict.field)).toEqual([field]);
    expect(conflictMessage(moved.conflicts, editor.fields)).toMatch(new RegExp(`^Another window changed ${declared.caption.replace(/[/()?.*+]/g, "\\$&")} while`));
    expect(lines).toHaveLength(1);
    expect(lines[0].name).toBe(declared.caption);
    for (const shown of [lines[0].stored, lines[0].typed]) {
      expect(shown).not.toBe("");
      expect(looksLikeId(shown)).toBe(false);
    }
    expect(lines[0].stored).not.toBe(lines[0].typed);
    const second = carriedEdit(moved.openedForm, moved.draft, stored);
    expect(second === STALE ? STALE : (second as JsonRecord)[field]).toEqual(mine[field]);
  });

  const following = changeable.filter(([, declared]) => declared.follows !== undefined && !Array.isArray(editor.form[declared.follows]));
  it.each(following.length > 0 ? following : [["", { caption: "" }] as const])("%s, set by the choice of another field, is shown through that field when both windows changed both", (field, declared) => {
    if (field === "") return;
    const leader = declared.follows as string;
    const alone = bothChange(editor, [field]).lines;
    expect(alone.map((line) => line.name)).toEqual([declared.caption]);
    for (const shown of [alone[0].stored, alone[0].typed]) expect(looksLikeId(shown)).toBe(false);
    const { lines } = bothChange(editor, [leader, field]);
    expect(lines.map((line) => line.name)).toEqual([editor.fields[leader].caption]);
  });

  const parts = Object.entries(editor.fields).flatMap(([field, declared]) =>
    Object.entries(declared.entry?.parts ?? {}).map(([part, { caption }]) => [field, part, caption] as const),
  );
  it.each(parts.length > 0 ? parts : [["", "", ""] as const])("%s: an entry whose %s both windows changed shows that part, named by the entry and %s", (field, part, caption) => {
    if (field === "") return;
    const shape = editor.fields[field].entry!;
    // A part ticked or not has one other value only.
    const shown = shape.parts[part].shown;
    if (shown && shown(true) !== shown(false)) return;
    const entry = { id: "entry-1", [part]: "Opened words" };
    const opened = { ...editor.form, [field]: [entry] };
    const stored = { ...opened, [field]: [{ ...entry, [part]: "12.5" }] };
    const moved = draftOnStored(opened, { ...opened, [field]: [{ ...entry, [part]: "13.75" }] }, stored);
    const lines = conflictsLines(moved.conflicts, editor.fields);
    expect(lines).toEqual([{ name: `${shape.name({ ...entry, [part]: "12.5" })} · ${caption}`, stored: expect.stringContaining("12.5"), typed: expect.stringContaining("13.75") }]);
    const second = carriedEdit(moved.openedForm, moved.draft, stored);
    expect(second === STALE ? STALE : (second as JsonRecord)[field]).toEqual([{ ...entry, [part]: "13.75" }]);
  });
});
