// @vitest-environment jsdom
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { installFakeBridge } from "../platform/fakeBridge.fixture";
import type { JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";
import { BillingScreen } from "./BillingScreen";

const completed = { id: "o5", number: "WO-0005", status: "Completed", customerSnapshot: { name: "Kamal Silva" }, serviceName: "CCTV Check" };
const invoiced = {
  ...completed,
  invoice: { number: "INV-0005", currency: "LKR", serviceName: "CCTV Check", serviceChargeCents: 300000, equipmentChargeCents: 0, productsSubtotalCents: 0, grandTotalCents: 300000, materials: [], createdAt: "2026-03-01T20:00:00.000Z" },
};
const workspace = { state: { settings: { currency: "LKR" }, clients: [], requests: [], orders: [completed] } } as unknown as Workspace;

function renderInvoices(action: (name: string, payload: unknown) => Promise<unknown>) {
  return render(<BillingScreen kind="invoices" workspace={workspace} open={vi.fn()} action={action} notify={vi.fn()} />);
}

describe("BillingScreen", () => {
  it("a double click on Generate Invoice creates one invoice and shows its details", async () => {
    const user = userEvent.setup();
    let finish: (value: unknown) => void = () => undefined;
    const action = vi.fn(() => new Promise((resolve) => (finish = resolve)));
    renderInvoices(action);
    const ready = screen.getByRole("table", { name: "Ready to Invoice" });
    await user.dblClick(within(ready).getByRole("button", { name: "Generate Invoice" }));
    finish(invoiced);
    const card = await screen.findByRole("dialog", { name: "Invoice Details" });
    expect(action.mock.calls).toEqual([["invoice", { id: "o5" }]]);
    expect(within(card).getByText("INV-0005")).toBeTruthy();
    expect(within(card).getByText("2026-03-02")).toBeTruthy();
    expect(within(card).getByRole("button", { name: "Download Invoice PDF" })).toBeTruthy();
    await user.click(within(card).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows the action's own message when the invoice cannot be made", async () => {
    const user = userEvent.setup();
    renderInvoices(() => Promise.reject(new Error("Complete The Work Order First.")));
    await user.click(screen.getByRole("button", { name: "Generate Invoice" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Complete The Work Order First.");
    expect(screen.getByRole("button", { name: "Generate Invoice" })).toHaveProperty("disabled", false);
  });

  // Another tool may have written anything where a document keeps an amount;
  // the row shows it without that amount and prints no PDF of it.
  it.each<[string, JsonRecord, string]>([
    ["quotations", { requests: [{ id: "r1", number: "REQ-0001", quoteVersion: 1, serviceChargeCents: -1, durationHundredths: 4500, productLines: [], productsSubtotalCents: 0, grandTotalCents: 0 }] }, "Service Charge Of QTN-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."],
    ["invoices", { orders: [{ ...invoiced, invoice: { ...invoiced.invoice, grandTotalCents: "300000" } }] }, "Grand Total Of INV-0005 Is Not A Valid Amount. Open The Work Order And Save It To Correct It."],
  ])("the %s page refuses the PDF of a document holding a stored amount that is not one", async (kind, records, message) => {
    const user = userEvent.setup();
    const bridge = installFakeBridge({});
    const state = { settings: { currency: "LKR" }, clients: [], requests: [], orders: [], ...records };
    render(<BillingScreen kind={kind as "quotations" | "invoices"} workspace={{ state } as unknown as Workspace} open={vi.fn()} action={vi.fn()} notify={vi.fn()} />);
    await user.click(screen.getByRole("button", { name: "Download PDF" }));
    expect(screen.getByRole("alert").textContent).toBe(message);
    expect(bridge.calls).toEqual([]);
    bridge.remove();
  });
});
