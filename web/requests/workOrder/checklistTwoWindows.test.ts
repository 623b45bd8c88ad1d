// Two windows edit the checklist of one work order stored before its items
// had ids: each reads the same ids for them, so a reword in one window and a
// tick in the other change different parts of one item.
import { describe, expect, it } from "vitest";
import { carriedEdit, STALE } from "../../rules/editing/carriedEdit";
import { conflictsLines, draftOnStored } from "../../rules/editing/editingRoad";
import { payloadOnStored } from "../../rules/editing/payloadOnStored";
import { workOrderForm } from "../../rules/orders/orderSave";
import type { JsonRecord } from "../../rules/values/json";
import { reduceWorkspace } from "../../rules/workspace/reducer";
import { OWNER, richWorkspace } from "../../rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { orderToForm } from "../../rules/orders/orderSave";
import { checklistOf } from "./workOrderForm";
import { workOrderFields } from "./workOrderFields";

type Items = JsonRecord[];
const OLD_ITEMS: Items = [{ text: "Clean filters", done: false }, { text: "Check gas", done: false }];

// A workspace whose first order holds a checklist stored without ids.
function oldOrder() {
  const state = richWorkspace();
  state.orders[0] = { ...state.orders[0], checklist: OLD_ITEMS.map((item) => ({ ...item })) };
  return { state, order: state.orders[0] };
}

// The checklist a window's editor leaves after `edit` of the items it read.
const edited = (order: JsonRecord, edit: (items: Items) => Items) => {
  const form = orderToForm(order);
  return { ...form, checklist: edit(checklistOf(form) as unknown as Items) };
};

const reword = (text: string) => (items: Items) => items.map((item, at) => (at === 0 ? { ...item, text } : item));
const tick = (items: Items) => items.map((item, at) => (at === 0 ? { ...item, done: true } : item));
const remove = (items: Items) => items.slice(1);

// The first window's save through the store, as its editor sends it.
function store(state: WorkspaceState, order: JsonRecord, form: JsonRecord): WorkspaceState {
  const payload = { collection: "orders", data: form };
  const carried = payloadOnStored("save", payload, { collection: "orders", data: workOrderForm(order) }, state);
  if (carried === STALE) throw new Error("stale");
  reduceWorkspace(state, "save", carried, OWNER);
  return state;
}

describe("a checklist item changed in two windows", () => {
  it.each<[string, (items: Items) => Items, (items: Items) => Items, Items]>([
    ["reworded in one, ticked in the other: both kept", reword("Clean and wash filters"), tick, [{ text: "Clean and wash filters", done: true }, OLD_ITEMS[1]]],
    ["ticked in one, reworded in the other: both kept", tick, reword("Clean and wash filters"), [{ text: "Clean and wash filters", done: true }, OLD_ITEMS[1]]],
    ["another item added in one, the first ticked in the other: both kept", (items) => [...items, { id: "new-item", text: "Test drain", done: false }], tick,
      [{ text: "Clean filters", done: true }, OLD_ITEMS[1], { text: "Test drain", done: false }]],
  ])("%s", (_name, first, second, expected) => {
    const { state, order } = oldOrder();
    store(state, order, edited(order, first));
    const mine = edited(order, second);
    const payload = payloadOnStored("save", { collection: "orders", data: mine }, { collection: "orders", data: workOrderForm(order) }, state);
    expect(payload).not.toBe(STALE);
    reduceWorkspace(state, "save", payload, OWNER);
    expect((state.orders[0].checklist as Items).map(({ text, done }) => ({ text, done }))).toEqual(expected);
  });

  it.each<[string, (items: Items) => Items, (items: Items) => Items, [string, string, string]]>([
    ["reworded differently in both", reword("Wash filters"), reword("Replace filters"), ["Checklist item “Wash filters” · Checklist item", "Wash filters", "Replace filters"]],
    ["removed in one, ticked in the other", remove, tick, ["Checklist item “Clean filters”", "(removed)", "Checklist item Clean filters, Checklist completed Done"]],
  ])("%s: refused, naming the item and showing each side; the second press stores the owner's", (_name, first, second, [name, storedLine, typedLine]) => {
    const { state, order } = oldOrder();
    const storedOrder = store(state, order, edited(order, first)).orders[0];
    const moved = draftOnStored(orderToForm(order), edited(order, second), orderToForm(storedOrder));
    expect(conflictsLines(moved.conflicts, workOrderFields(state, order))).toEqual([{ name, stored: storedLine, typed: typedLine }]);
    const again = carriedEdit(moved.openedForm, moved.draft, orderToForm(storedOrder));
    const owners = checklistOf(edited(order, second))[0];
    expect(again === STALE ? STALE : checklistOf(again as JsonRecord)[0]).toEqual(owners);
  });
});
