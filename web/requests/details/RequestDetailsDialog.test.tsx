// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { Workspace } from "../../rules/state/workspace";
import type { JsonRecord } from "../../rules/values/json";
import { withRequest } from "../../rules/workspace/workflow.fixture";
import type { DialogProps } from "../../screenContract/featureScreens";
import { installFakeBridge } from "../../platform/fakeBridge.fixture";
import { RequestDetailsDialog } from "./RequestDetailsDialog";

const legacy: JsonRecord = { id: "r1", number: "REQ-0001", issue: "Not cooling", clientId: "", siteId: "" };

function props(request: JsonRecord, action: DialogProps["action"], open = vi.fn()): DialogProps {
  const workspace = { state: { settings: { currency: "LKR" }, clients: [], sites: [], requests: [request], orders: [{ id: "o1", number: "WO-0001" }] } } as unknown as Workspace;
  return { modal: { kind: "request-details", data: request }, workspace, close: vi.fn(), open, action } as unknown as DialogProps;
}

describe("RequestDetailsDialog", () => {
  it("converts once however often the button is pressed, then opens the work order", async () => {
    let finish: (order: JsonRecord) => void = () => undefined;
    const action = vi.fn(() => new Promise<unknown>((resolve) => (finish = resolve)));
    const open = vi.fn();
    render(<RequestDetailsDialog {...props(legacy, action, open)} />);
    const convert = screen.getByRole("button", { name: "Continue to Work Order" });
    fireEvent.click(convert);
    fireEvent.click(convert);
    expect(action).toHaveBeenCalledTimes(1);
    expect(action).toHaveBeenCalledWith("convert", { id: "r1" });
    expect((screen.getByRole("button", { name: "Creating…" }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Edit request" }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => finish({ id: "o9", number: "WO-0009" }));
    expect(open).toHaveBeenCalledWith("orders", { id: "o9", number: "WO-0009" });
  });

  it("shows a refused conversion and lets it be tried again", async () => {
    const action = vi.fn().mockRejectedValue(new Error("Choose Active Equipment."));
    render(<RequestDetailsDialog {...props(legacy, action)} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Continue to Work Order" })));
    expect(screen.getByRole("alert").textContent).toBe("Choose Active Equipment.");
    expect((screen.getByRole("button", { name: "Continue to Work Order" }) as HTMLButtonElement).disabled).toBe(false);
  });

  // Another tool may have written anything where the quotation keeps an amount.
  it.each([
    ["serviceChargeCents", -1, "Service Charge Of QTN-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."],
    ["serviceChargeCents", "225000", "Service Charge Of QTN-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."],
    ["grandTotalCents", 1.5, "Quotation Total Of QTN-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."],
  ])("opens a quotation whose stored %s is %j with it empty, and prints no PDF of it", async (key, odd, message) => {
    const bridge = installFakeBridge({});
    const { state, request } = withRequest();
    state.requests[0] = { ...state.requests[0], [key]: odd };
    const workspace = { state } as unknown as Workspace;
    render(<RequestDetailsDialog {...({ modal: { kind: "request-details", data: request }, workspace, close: vi.fn(), open: vi.fn(), action: vi.fn() } as unknown as DialogProps)} />);
    const shown = (label: string) => screen.queryAllByText(label).map((term) => term.nextElementSibling?.textContent);
    expect([shown("Service charge"), shown("Grand total")]).toEqual(
      key === "serviceChargeCents" ? [[""], ["LKR 7,250.00"]] : [["LKR 2,250.00", "LKR 2,250.00"], []],
    );
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Download Quotation PDF" })));
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe(message);
    expect(bridge.calls).toEqual([]);
    bridge.remove();
  });

  it("shows a legacy request's note, and the way to the work order once converted", () => {
    const open = vi.fn();
    render(<RequestDetailsDialog {...props({ ...legacy, orderId: "o1" }, vi.fn(), open)} />);
    expect(screen.getByText(/This legacy request has no saved rate/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Continue to Work Order" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Open work order" }));
    expect(open).toHaveBeenCalledWith("orders", { id: "o1", number: "WO-0001" });
  });
});
