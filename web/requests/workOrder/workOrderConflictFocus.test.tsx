// @vitest-environment jsdom
// A save refused because another window changed a field too opens the place
// of that field and focuses its control, for every field the editor's table
// gives a control.
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { conflictRefusal } from "../../rules/editing/editingRoad";
import type { JsonRecord } from "../../rules/values/json";
import type { Workspace } from "../../rules/state/workspace";
import { withOrder } from "../../rules/workspace/workflow.fixture";
import type { DialogProps } from "../../screenContract/featureScreens";
import { installFakeBridge, type FakeBridge } from "../../platform/fakeBridge.fixture";
import { fieldControl } from "../../widgets/useMessageTie";
import { WorkOrderDialog } from "./WorkOrderDialog";
import { workOrderFields } from "./workOrderFields";
import { orderToForm } from "../../rules/orders/orderSave";

let bridge: FakeBridge;
beforeEach(() => {
  bridge = installFakeBridge({ "request-draft": { ok: true } });
});
afterEach(() => bridge.remove());

// An order with equipment chosen, so that every control of the editor is drawn.
const { state, order: converted } = withOrder();
state.orders = state.orders.map((order) => (order.id === converted.id ? { ...order, equipmentIds: ["eq"], equipmentChargeCents: 150000 } : order));
const order = state.orders.find((candidate) => candidate.id === converted.id) as JsonRecord;
const focused = Object.entries(workOrderFields(state, order)).filter(([, field]) => field.focus !== undefined && field.follows === undefined);

it.each(focused)("a conflict over %s focuses its control", async (key, field) => {
  const user = userEvent.setup();
  const save = vi.fn(() => Promise.reject(conflictRefusal([{ field: key, stored: "", typed: "x" }], workOrderFields(state, order))));
  const props = { modal: { kind: "orders", data: order }, workspace: { owner: "Owner", state } as unknown as Workspace, close: vi.fn(), save, action: vi.fn(), notify: vi.fn(), apply: vi.fn() };
  render(<WorkOrderDialog {...(props as unknown as DialogProps)} />);
  await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
  await user.click(screen.getByRole("button", { name: "Save Work Order" }));
  expect((await screen.findByRole("alert")).textContent).toMatch(new RegExp(`^Another window changed ${field.caption.replace(/[/()]/g, "\\$&")} while`));
  // A list's control is its group: the focus goes to the first control in it.
  await waitFor(() => expect(document.activeElement).toBe(fieldControl(field.focus as string)));
  expect(document.activeElement?.closest(`#${field.focus}`)).not.toBeNull();
});

describe("a conflict over an entry of a list shown one entry at a time", () => {
  // An order whose every paged list holds two entries, the second of which draws every part (a product line with a warranty).
  const listed: JsonRecord = {
    ...order,
    productProvider: "company",
    materialLines: [
      { id: "line-a", productId: "copper", name: "Copper pipe", sku: "CP", quantityMillis: 2000, unitPriceCents: 150000, lineTotalCents: 300000 },
      {
        id: "line-b", productId: "inv", name: "Inverter", sku: "INV", quantityMillis: 1000, unitPriceCents: 9000000, lineTotalCents: 9000000,
        warranty: { months: 12, provider: "Maker", terms: "Parts" }, warrantyStartDate: "2026-01-02",
      },
    ],
    checklist: [{ id: "item-a", text: "Clean filters", done: false }, { id: "item-b", text: "Check gas", done: true }],
  };
  const listedState = { ...state, orders: state.orders.map((held) => (held.id === listed.id ? listed : held)) } as typeof state;
  const fields = workOrderFields(listedState, listed);
  const parts = Object.entries(fields).flatMap(([key, field]) => {
    const focus = field.entry?.focus;
    return focus === undefined ? [] : Object.keys(field.entry?.parts ?? {}).map((part) => [key, part, focus] as const);
  });

  it.each(parts)("%s, part %s: the pager turns to the entry and the part takes the focus", async (key, part, focus) => {
    const user = userEvent.setup();
    const typed = (orderToForm(listed)[key] as JsonRecord[])[1];
    const conflict = { field: key, entry: "second", at: 1, stored: { ...typed, [part]: `${String(typed[part])}-other` }, typed };
    const save = vi.fn(() => Promise.reject(conflictRefusal([conflict], fields)));
    const props = { modal: { kind: "orders", data: listed }, workspace: { owner: "Owner", state: listedState } as unknown as Workspace, close: vi.fn(), save, action: vi.fn(), notify: vi.fn(), apply: vi.fn() };
    render(<WorkOrderDialog {...(props as unknown as DialogProps)} />);
    await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
    await user.click(screen.getByRole("button", { name: "Save Work Order" }));
    await screen.findByRole("alert");
    const control = await waitFor(() => fieldControl(focus(1, part)) ?? Promise.reject(new Error(`no control ${focus(1, part)}`)));
    await waitFor(() => expect(document.activeElement).toBe(control));
    expect(screen.getByText("2 of 2")).toBeTruthy();
    expect(control.getAttribute("aria-invalid")).toBe("true");
  });
});
