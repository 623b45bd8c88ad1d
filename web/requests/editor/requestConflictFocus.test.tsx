// @vitest-environment jsdom
// A save of the request editor refused because another window changed a field
// too opens the step that draws the field and focuses its control, both as the
// editor's field table gives them; an entry of the product lines, shown one at
// a time, is turned to and its part that differs focused.
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { conflictRefusal, type FieldConflict } from "../../rules/editing/editingRoad";
import type { JsonRecord } from "../../rules/values/json";
import type { Workspace } from "../../rules/state/workspace";
import { richWorkspace } from "../../rules/workspace/workspace.fixture";
import { requestToForm } from "../../rules/requests/requestForm";
import type { DialogProps } from "../../screenContract/featureScreens";
import { installFakeBridge, type FakeBridge } from "../../platform/fakeBridge.fixture";
import { fieldControl } from "../../widgets/useMessageTie";
import { requestFields } from "./requestFields";
import { ServiceRequestEditor } from "./ServiceRequestEditor";

let bridge: FakeBridge;
beforeEach(() => {
  bridge = installFakeBridge({ "request-draft": { ok: true } });
});
afterEach(() => bridge.remove());

const state = richWorkspace();
// A request whose every control is drawn somewhere: equipment with its charge, two product lines of the company's.
const request: JsonRecord = {
  ...state.requests.find((candidate) => !candidate.orderId),
  employeeId: "emp",
  equipmentIds: ["eq"],
  equipmentChargeCents: 150000,
  productProvider: "company",
  productLines: [
    { id: "row-a", productId: "gas", name: "Refrigerant", sku: "R32", custom: false, quantityMillis: 2000, unitPriceCents: 250000, lineTotalCents: 500000 },
    { id: "row-b", productId: "inv", name: "Inverter", sku: "INV", custom: false, quantityMillis: 1000, unitPriceCents: 9000000, lineTotalCents: 9000000 },
  ],
};
// The notes on what the customer brings are drawn only when the customer provides the products.
const DRAWN_WITH: Readonly<Record<string, JsonRecord>> = { customerEquipmentNotes: { productProvider: "customer", productLines: [] } };
const fields = requestFields(state, requestToForm(state, request));

async function refusedWith(conflict: FieldConflict, data: JsonRecord) {
  const user = userEvent.setup();
  const action = vi.fn(() => Promise.reject(conflictRefusal([conflict], fields)));
  const props = { modal: { kind: "requests", data }, workspace: { owner: "Owner", state } as unknown as Workspace, close: vi.fn(), action, notify: vi.fn(), apply: vi.fn(), open: vi.fn() };
  render(<ServiceRequestEditor {...(props as unknown as DialogProps)} />);
  await user.click(screen.getByRole("button", { name: "Update Quotation" }));
  expect(action).toHaveBeenCalled();
  await screen.findByRole("alert");
}

const placed = Object.entries(fields).filter(([, field]) => field.focus !== undefined && field.follows === undefined);

it("every field the editor sends a value of that has a control of its own is placed by its table", () => {
  expect(placed.every(([, field]) => field.shownIn !== undefined)).toBe(true);
});

it.each(placed)("a conflict over %s opens its step and focuses its control", async (key, field) => {
  await refusedWith({ field: key, stored: "", typed: "x" }, { ...request, ...DRAWN_WITH[key] });
  const control = await waitFor(() => fieldControl(field.focus as string) ?? Promise.reject(new Error(`no control ${field.focus}`)));
  await waitFor(() => expect(document.activeElement).toBe(control));
});

const entryParts = Object.entries(fields).flatMap(([key, field]) => {
  const focus = field.entry?.focus;
  return focus === undefined ? [] : Object.keys(field.entry?.parts ?? {}).map((part) => [key, part, focus] as const);
});

it.each(entryParts)("a conflict over the second entry of %s, part %s, turns the pager to it and focuses that part", async (key, part, focus) => {
  const typed = (requestToForm(state, request)[key] as JsonRecord[])[1];
  await refusedWith({ field: key, entry: "second", at: 1, stored: { ...typed, [part]: `${String(typed[part])}-other` }, typed }, request);
  const control = await waitFor(() => fieldControl(focus(1, part)) ?? Promise.reject(new Error(`no control ${focus(1, part)}`)));
  await waitFor(() => expect(document.activeElement).toBe(control));
  expect(screen.getByText("2 Of 2")).toBeTruthy();
});
