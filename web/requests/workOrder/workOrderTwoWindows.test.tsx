// @vitest-environment jsdom
// The work-order editor beside another window on one store: a product line
// both windows re-priced is refused at the first press, naming the line and
// the part that differs with both prices as money, and focusing that part; the second press stores
// the owner's price and keeps the rest of what the other window stored.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { apiRequest } from "../../rules/transport/apiRequest";
import { bridgeDouble } from "../../rules/transport/bridge.fixture";
import { dropHeldWorkspace } from "../../rules/transport/heldWorkspace";
import type { JsonRecord } from "../../rules/values/json";
import type { Workspace } from "../../rules/state/workspace";
import { richWorkspace } from "../../rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import type { DialogProps } from "../../screenContract/featureScreens";
import { WorkOrderDialog } from "./WorkOrderDialog";

const page = window as { __QUORIN_IPC__?: unknown };
afterEach(() => {
  delete page.__QUORIN_IPC__;
  dropHeldWorkspace();
});

it("a product line re-priced in both windows shows both prices, focuses the line's price, and the second press stores the owner's", async () => {
  const double = bridgeDouble(richWorkspace());
  page.__QUORIN_IPC__ = { invoke: (command: string, args: JsonRecord = {}) => double.invoke(command, args) };
  dropHeldWorkspace();
  const workspace = (await apiRequest<Workspace>("workspace")) as Workspace;
  const stored = () => JSON.parse(double.storedText()) as WorkspaceState;
  const order = workspace.state.orders[0];
  // The other window prices the line at 2,600.00 and adds a finding.
  double.storeElsewhere({
    ...stored(),
    orders: stored().orders.map((held) =>
      held.id === order.id ? { ...held, findings: "Gas low", materialLines: (held.materialLines as JsonRecord[]).map((line) => ({ ...line, unitPriceCents: 260000, lineTotalCents: 520000 })) } : held,
    ),
  });
  const save = (collection: string, data: unknown, openedForm?: unknown) =>
    apiRequest<{ result: unknown }>("action", { action: "save", payload: { collection, data }, origin: { collection, data: openedForm } }).then((answer) => answer.result);
  const props = { modal: { kind: "orders", data: order }, workspace, close: vi.fn(), save, action: vi.fn(), notify: vi.fn(), apply: vi.fn() };
  render(<WorkOrderDialog {...(props as unknown as DialogProps)} />);
  fireEvent.click(screen.getByRole("button", { name: "Edit Work Order" }));
  fireEvent.click(screen.getByRole("tab", { name: "Resources & Team" }));
  fireEvent.click(screen.getByRole("button", { name: "Products" }));
  fireEvent.change(screen.getByLabelText(/^Selling Price/), { target: { value: "2700" } });
  fireEvent.click(screen.getByRole("button", { name: "Save Work Order" }));

  expect((await screen.findByRole("alert")).textContent).toMatch(/^Another window changed Refrigerant R32 while/);
  const lines = [...screen.getByRole("group", { name: "Changed in another window" }).querySelectorAll(".field-conflict")].map((line) => line.textContent);
  expect(lines).toEqual(["Refrigerant R32 · Selling PriceStored now: LKR 2,600.00Yours: LKR 2,700.00"]);
  // The focus goes to the part of the line that differs.
  await waitFor(() => expect(screen.getByLabelText(/^Selling Price/)).toBe(document.activeElement));
  expect(within(screen.getByRole("group", { name: "Changed in another window" })).queryByText(/emp|svc|line-/)).toBeNull();

  fireEvent.click(screen.getByRole("button", { name: "Save Work Order" }));
  await waitFor(() => expect(props.close).toHaveBeenCalled());
  const saved = stored().orders.find((held) => held.id === order.id) as JsonRecord;
  expect((saved.materialLines as JsonRecord[]).map((line) => line.unitPriceCents)).toEqual([270000]);
  expect(saved.findings).toBe("Gas low");
});
