import { describe, expect, it } from "vitest";
import { STALE } from "./carriedEdit";
import type { JsonRecord } from "../values/json";
import { planForm } from "../schedule/maintenance";
import { shownMaterialDraft, workOrderForm } from "../orders/orderSave";
import { payloadOnStored } from "./payloadOnStored";
import { reduceWorkspace } from "../workspace/reducer";
import { requestToForm } from "../requests/requestForm";
import { PDF_DATA, PNG_DATA } from "../requests/requests.fixture";
import { normalizeSettings, type DayHours } from "../state/settings";
import { saveOrder as storeOrder, withOrder } from "../workspace/workflow.fixture";
import { OWNER, fixtureWorkspace, localDateIn, richWorkspace } from "../workspace/workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

// The workspace a screen opened its form on; another writer then stores `theirs` of it.
const opened = richWorkspace();
const order = opened.orders[0];
const request = opened.requests[1];
const plan = opened.maintenance[0];

type Theirs = (state: WorkspaceState) => void;
const inList = (list: "orders" | "requests" | "maintenance", id: unknown, fields: JsonRecord): Theirs => (state) => {
  (state as JsonRecord)[list] = (state[list] as JsonRecord[]).map((record) => (record.id === id ? { ...record, ...fields } : record));
};
const settingsOf = (fields: JsonRecord): Theirs => (state) => {
  state.settings = { ...state.settings, ...fields };
};
const removed = (list: "orders", id: unknown): Theirs => (state) => {
  state[list] = state[list].filter((record) => record.id !== id);
};
const nothing: Theirs = () => undefined;

const settings = normalizeSettings(opened.settings);
const { name: _name, ...unnamed } = settings;
const withDay = (hours: readonly DayHours[], day: number, fields: Partial<DayHours>) => hours.map((entry, i) => (i === day ? { ...entry, ...fields } : entry));
const orderForm = workOrderForm(order);
const saveOrder = (data: JsonRecord) => ({ collection: "orders", data });
const requestForm = requestToForm(opened, request);
const planSave = (data: JsonRecord) => ({ collection: "maintenance", data });

describe("payloadOnStored", () => {
  it.each<[string, string, JsonRecord, JsonRecord, Theirs, JsonRecord | typeof STALE]>([
    ["settings: the website beside the phone the other writer set",
      "settings", settings, { ...settings, website: "https://coolair.lk" }, settingsOf({ phone: "+94112345678" }),
      { ...settings, website: "https://coolair.lk", phone: "+94112345678" }],
    ["settings: the phone the other writer set as well",
      "settings", settings, { ...settings, phone: "+94770000000" }, settingsOf({ phone: "+94112345678" }), STALE],
    ["settings: the owner's Monday hours beside the other writer's Tuesday",
      "settings", settings, { ...settings, hours: withDay(settings.hours, 1, { start: "09:00" }) }, settingsOf({ hours: withDay(settings.hours, 2, { open: false }) }),
      { ...settings, hours: withDay(withDay(settings.hours, 1, { start: "09:00" }), 2, { open: false }) }],
    ["settings: Monday's hours the other writer changed as well",
      "settings", settings, { ...settings, hours: withDay(settings.hours, 1, { start: "09:00" }) }, settingsOf({ hours: withDay(settings.hours, 1, { end: "18:00" }) }), STALE],
    ["settings: a currency stored in other letters is the one the form showed",
      "settings", settings, { ...settings, website: "https://coolair.lk" }, settingsOf({ currency: " lkr " }),
      { ...settings, website: "https://coolair.lk" }],
    ["settings: a business name stored as no text, which the form showed as none, is the owner's to set",
      "settings", unnamed, { ...unnamed, name: "Cool Air Lanka" }, settingsOf({ name: {} }), { ...settings, name: "Cool Air Lanka" }],
    ["a work order: the notes beside the findings the other writer set",
      "save", saveOrder(orderForm), saveOrder({ ...orderForm, notes: "Bring the ladder" }), inList("orders", order.id, { findings: "Gas low" }),
      saveOrder({ ...orderForm, notes: "Bring the ladder", findings: "Gas low" })],
    ["a work order: an equipment charge the other writer set as well, told by its form",
      "save", saveOrder(orderForm), saveOrder({ ...orderForm, equipmentCharge: "50.00" }), inList("orders", order.id, { equipmentChargeCents: 2500 }), STALE],
    ["a work order the other writer removed",
      "save", saveOrder(orderForm), saveOrder({ ...orderForm, notes: "Bring the ladder" }), removed("orders", order.id), STALE],
    ["a request: the issue beside the notes the other writer set",
      "request", requestForm, { ...requestForm, issue: "Leak in the indoor unit" }, inList("requests", request.id, { notes: "Gate code 4" }),
      { ...requestForm, issue: "Leak in the indoor unit", notes: "Gate code 4" }],
    ["a request: the issue the other writer set as well",
      "request", requestForm, { ...requestForm, issue: "Leak in the indoor unit" }, inList("requests", request.id, { issue: "Water on the floor" }), STALE],
    ["a maintenance plan: the name beside the due date the other writer moved",
      "save", planSave(planForm(plan)), planSave({ ...planForm(plan), name: "Quarterly service" }), inList("maintenance", plan.id, { nextDue: "2025-06-01" }),
      planSave({ ...planForm(plan), name: "Quarterly service", nextDue: "2025-06-01" })],
    ["nothing stored since: the payload as sent",
      "save", saveOrder(orderForm), saveOrder({ ...orderForm, notes: "Bring the ladder" }), nothing, saveOrder({ ...orderForm, notes: "Bring the ladder" })],
  ])("%s", (_name, action, openedPayload, payload, theirs, expected) => {
    const stored = structuredClone(opened);
    theirs(stored);
    expect(payloadOnStored(action, payload, openedPayload, stored)).toEqual(expected);
  });

  it.each<[string, string, JsonRecord, unknown]>([
    ["an action without an opened payload", "settings", { ...settings, phone: "+94770000000" }, undefined],
    ["a new record", "save", saveOrder({ notes: "New" }), saveOrder({ notes: "" })],
    ["an action that edits no record or section", "role", { name: "Driver" }, { name: "" }],
  ])("sends the payload as it is for %s", (_name, action, payload, openedPayload) => {
    const stored = structuredClone(opened);
    settingsOf({ phone: "+94112345678" })(stored);
    expect(payloadOnStored(action, payload, openedPayload, stored)).toBe(payload);
  });
});

describe("payloadOnStored for a work order's product lines", () => {
  // The order as both windows opened it, with one line of refrigerant.
  const line = (id: string, name: string, kg: number) => ({ id, productId: id, name, quantityMillis: kg * 1000, unitPriceCents: 150000 });
  const gas = line("p-gas", "R32 Refrigerant", 2);
  const state = structuredClone(opened);
  state.orders[0] = { ...state.orders[0], materialLines: [gas] };
  const lined = workOrderForm(state.orders[0]);
  const linesOf = (form: JsonRecord) => shownMaterialDraft(form);
  const edited = (lines: JsonRecord[]) => ({ ...lined, materialDraft: shownMaterialDraft({ materialLines: lines }) });
  const theirLines = (lines: JsonRecord[]): Theirs => inList("orders", order.id, { materialLines: lines });

  it.each<[string, JsonRecord, Theirs, JsonRecord[] | typeof STALE | "kept"]>([
    ["both set the quantity of one line: refused", edited([{ ...gas, quantityMillis: 1000 }]), theirLines([{ ...gas, quantityMillis: 3000 }]), STALE],
    ["the other window added a line, this one changed a quantity: both kept",
      edited([{ ...gas, quantityMillis: 1000 }]), theirLines([gas, line("p-inv", "Inverter", 1)]), [{ ...gas, quantityMillis: 1000 }, line("p-inv", "Inverter", 1)]],
    ["the other window added a line, this one changed the notes: the stored lines stay, unsent",
      { ...lined, notes: "Bring the ladder" }, theirLines([gas, line("p-inv", "Inverter", 1)]), "kept"],
    ["this window changed a quantity, the other the notes: the lines as this window left them",
      edited([{ ...gas, quantityMillis: 1000 }]), inList("orders", order.id, { notes: "Gate code 4" }), [{ ...gas, quantityMillis: 1000 }]],
  ])("%s", (_name, data, theirs, expected) => {
    const stored = structuredClone(state);
    theirs(stored);
    const payload = payloadOnStored("save", saveOrder(data), saveOrder(lined), stored);
    if (expected === STALE || payload === STALE) {
      expect(payload).toBe(expected);
      return;
    }
    const sent = payload.data as JsonRecord;
    if (expected === "kept") expect(sent.materialDraft).toBeUndefined();
    else expect(sent.materialDraft).toEqual(linesOf({ materialLines: expected }));
  });
});

describe("payloadOnStored for a work order's documents from two windows", () => {
  const document = (id: string, data = PNG_DATA) => ({ id, name: `${id}.${data === PNG_DATA ? "png" : "pdf"}`, mime: data === PNG_DATA ? "image/png" : "application/pdf", attachmentData: data });
  // The order as both windows opened it, holding one document; open, or completed (its documents final).
  const orderOf = (final: boolean) => {
    const { state, order } = withOrder({}, fixtureWorkspace());
    storeOrder(state, { id: order.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled", attachments: [document("site-survey")] });
    const held = final ? storeOrder(state, { id: order.id, status: "Completed" }) : state.orders.find((candidate) => candidate.id === order.id) as JsonRecord;
    return { state, order: held };
  };
  const attachmentsOf = (order: JsonRecord) => order.attachments as JsonRecord[];

  it.each<[string, boolean, (kept: JsonRecord[]) => JsonRecord[], (kept: JsonRecord[]) => JsonRecord[], string[]]>([
    ["an open order: both windows add", false, (kept) => [...kept, document("site-photo")], (kept) => [...kept, document("warranty-card", PDF_DATA)], ["site-survey", "site-photo", "warranty-card"]],
    ["a completed order: both windows add", true, (kept) => [...kept, document("site-photo")], (kept) => [...kept, document("warranty-card", PDF_DATA)], ["site-survey", "site-photo", "warranty-card"]],
    ["an open order: the owner removes one the other window left alone, which adds another", false, (kept) => [...kept, document("site-photo")], () => [], ["site-photo"]],
  ])("%s: every document either window added is stored", (_name, final, theirs, mine, stored) => {
    const { state, order } = orderOf(final);
    const shown = workOrderForm(order);
    storeOrder(state, { id: order.id, attachments: theirs(attachmentsOf(order)) });
    const payload = payloadOnStored("save", saveOrder({ ...shown, attachments: mine(attachmentsOf(shown)) }), saveOrder(shown), state);
    expect(payload).not.toBe(STALE);
    const saved = reduceWorkspace(state, "save", payload as JsonRecord, OWNER) as JsonRecord;
    expect(attachmentsOf(saved).map((attachment) => attachment.id)).toEqual(stored);
  });
});
