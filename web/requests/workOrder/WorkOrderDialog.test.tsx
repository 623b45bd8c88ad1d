// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Workspace } from "../../rules/state/workspace";
import type { JsonRecord } from "../../rules/values/json";
import { RefusalError } from "../../rules/values/failure";
import { completedOrder, withOrder } from "../../rules/workspace/workflow.fixture";
import type { DialogProps } from "../../screenContract/featureScreens";
import { installFakeBridge, type FakeBridge } from "../../platform/fakeBridge.fixture";
import { WorkOrderDialog } from "./WorkOrderDialog";

let bridge: FakeBridge;
beforeEach(() => {
  bridge = installFakeBridge({ "request-draft": { ok: true } });
});
afterEach(() => bridge.remove());

function renderDialog(order: JsonRecord, state: JsonRecord, overrides: Partial<DialogProps> = {}) {
  const props = {
    modal: { kind: "orders", data: order },
    workspace: { owner: "Owner", state } as unknown as Workspace,
    close: vi.fn(),
    save: vi.fn(),
    action: vi.fn(),
    notify: vi.fn(),
    apply: vi.fn(),
    ...overrides,
  } as unknown as DialogProps;
  render(<WorkOrderDialog {...props} />);
  return props;
}

describe("WorkOrderDialog", () => {
  it("opens a completed order on its summary, without Edit Work Order", () => {
    const { state } = withOrder();
    const order = completedOrder(state, -1);
    renderDialog(order, state);
    const dialog = screen.getByRole("dialog", { name: `Work order · ${String(order.number)}` });
    expect(within(dialog).getByText("Completed record · final operational details")).toBeTruthy();
    expect(within(dialog).queryByRole("button", { name: "Edit Work Order" })).toBeNull();
  });

  // A completed order holding, as another tool stored it, a value not of its
  // kind or a link to a record since removed: the control of that field, and
  // no other, takes a correction.
  it.each<[string, JsonRecord, string, string, string]>([
    ["a technician since removed", { employeeId: "gone" }, "Resources & Team", "Employee", "Labor Hours"],
    ["a start time of 25:00", { time: "25:00" }, "Visit Details", "Start time", "Duration (minutes)"],
    ["a visit date written day first", { date: "10/03/2025" }, "Visit Details", "Visit date", "Work-order status"],
    ["labour hours stored as text", { labor: "abc" }, "Resources & Team", "Labor Hours", "Employee"],
    ["a checklist that is no list", { checklist: "x" }, "Work & Documents", "Checklist item", "Additional notes"],
  ])("opens the editor of a completed order holding %s at that field alone", async (_name, odd, tab, open, closed) => {
    const user = userEvent.setup();
    const { state } = withOrder();
    const completed = completedOrder(state, -1);
    const order = { ...completed, ...odd };
    state.orders = state.orders.map((candidate) => (candidate.id === order.id ? { ...candidate, ...odd } : candidate));
    renderDialog(order, state);
    await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
    await user.click(screen.getByRole("tab", { name: tab }));
    if (tab === "Work & Documents" && screen.queryByLabelText(open) === null) await user.click(screen.getByRole("button", { name: "Add item" }));
    if (tab === "Resources & Team") await user.click(screen.getByRole("button", { name: "Team" }));
    expect([(screen.getByLabelText(open) as HTMLInputElement).disabled, (screen.getByLabelText(closed) as HTMLInputElement).disabled]).toEqual([false, true]);
    expect((screen.getByRole("button", { name: "Save Work Order" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("asks before discarding unsaved changes, and keeps them when told to", async () => {
    const user = userEvent.setup();
    const { state, order } = withOrder();
    const props = renderDialog(order, state);
    await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
    await user.type(screen.getByLabelText("Duration (minutes)"), "5");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    const prompt = screen.getByRole("dialog", { name: "Discard unsaved work order?" });
    await user.click(within(prompt).getByRole("button", { name: "Keep editing" }));
    expect((screen.getByLabelText("Duration (minutes)") as HTMLInputElement).value).toBe("455");
    expect(props.close).not.toHaveBeenCalled();
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await user.click(screen.getByRole("button", { name: "Discard changes" }));
    expect(props.close).toHaveBeenCalledOnce();
    expect(bridge.calls.map((call) => call.body)).toContainEqual({ dirty: true });
  });

  // Another tool may have written anything where a material line keeps its amounts.
  it.each([
    ["quantityMillis", 1.5, "Refrigerant ·  × LKR 2,500.00", "Product 1 quantity must be a valid non-negative number."],
    ["quantityMillis", "1.5", "Refrigerant ·  × LKR 2,500.00", "Product 1 quantity must be a valid non-negative number."],
    ["unitPriceCents", "250000", "Refrigerant · 2.000 × ", "Product 1 unit price must be a valid non-negative number."],
    ["unitPriceCents", -1, "Refrigerant · 2.000 × ", "Product 1 unit price must be a valid non-negative number."],
  ])("opens an order whose stored line holds %s %j, with that value empty and nothing billed", async (key, odd, used, message) => {
    const user = userEvent.setup();
    const { state, order } = withOrder();
    const stored = state.orders[0];
    stored.materialLines = [{ ...(stored.materialLines as JsonRecord[])[0], [key]: odd }];
    const props = renderDialog(order, state);
    const summary = screen.getByRole("region", { name: "Resources & billing" });
    expect(within(summary).getByText("Products used").nextElementSibling?.textContent).toBe(used);
    expect(within(summary).queryByText("Grand total")).toBeNull();
    expect(screen.getByRole("alert").textContent).toBe(message);
    await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
    await user.click(screen.getByRole("tab", { name: "Resources & Team" }));
    await user.click(screen.getByRole("button", { name: "Products" }));
    const amounts = [screen.getByLabelText("Quantity"), screen.getByLabelText(/^Selling Price/)].map((input) => (input as HTMLInputElement).value);
    expect(amounts).toEqual(key === "quantityMillis" ? ["", "2500.00"] : ["2", ""]);
    await user.click(screen.getByRole("tab", { name: "Billing & Report" }));
    expect(screen.getByRole("complementary", { name: "Work order totals" }).textContent).toContain("Grand total—");
    expect(screen.getByRole("alert").textContent).toBe(message);
    expect((screen.getByRole("button", { name: "Generate Invoice PDF" }) as HTMLButtonElement).disabled).toBe(true);
    expect(props.save).not.toHaveBeenCalled();
  });

  it("opens the Products card when a save is refused over a product's supply date", async () => {
    const user = userEvent.setup();
    const { state, order } = withOrder();
    const save = vi.fn(() => Promise.reject(new RefusalError("Enter The Supplied Date For Inverter.", ["materialDraft"])));
    renderDialog(order, state, { save });
    await user.click(screen.getByRole("button", { name: "Edit Work Order" }));
    await user.click(screen.getByRole("button", { name: "Save Work Order" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Enter The Supplied Date For Inverter.");
    expect(screen.getByRole("tab", { name: "Resources & Team" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("button", { name: "Products" }).getAttribute("aria-pressed")).toBe("true");
    expect(save).toHaveBeenCalledOnce();
  });
});
