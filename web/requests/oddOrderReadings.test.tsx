// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import type { JsonRecord } from "../rules/values/json";
import { RefusalError } from "../rules/values/failure";
import { oddMembersOf } from "../rules/state/oddMembers.fixture";
import { WORK_ORDER_SCHEMA } from "../rules/state/recordSchemas";
import { completedOrder, withOrder } from "../rules/workspace/workflow.fixture";
import type { Workspace } from "../rules/state/workspace";
import type { DialogProps } from "../screenContract/featureScreens";
import { misreadOf } from "../screenContract/oddRecordPages.fixture";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { serviceReportContent } from "./report/reportContent";
import { WorkOrderDialog } from "./workOrder/WorkOrderDialog";

let bridge: FakeBridge;
beforeEach(() => {
  bridge = installFakeBridge({ "request-draft": { ok: true } });
});
afterEach(() => {
  cleanup();
  bridge.remove();
});

// A completed, invoiced work order beside which another tool leaves one odd value in one member.
const { state: STORED } = withOrder();
const COMPLETED = completedOrder(STORED, -1);

const ROWS = oddMembersOf(WORK_ORDER_SCHEMA).map((odd) => [`${odd.kind} in ${odd.member}`, odd] as const);

describe.each(ROWS)("a completed work order holding %s", (_name, odd) => {
  const state = structuredClone(STORED);
  const order = odd.write(COMPLETED, state.orders as JsonRecord[]);
  state.orders = state.orders.map((candidate) => (candidate.id === COMPLETED.id ? order : candidate)) as typeof state.orders;
  const misread = misreadOf(WORK_ORDER_SCHEMA, odd);

  it("is drawn by its dialog on every tab without a misread value", () => {
    const props = { modal: { kind: "orders", data: order }, workspace: { owner: "Owner", state } as unknown as Workspace, close: vi.fn(), save: vi.fn(), action: vi.fn(), notify: vi.fn(), apply: vi.fn() } as unknown as DialogProps;
    render(<WorkOrderDialog {...props} />);
    expect(document.body.textContent).not.toMatch(misread);
    for (const tab of Array.from(document.querySelectorAll<HTMLButtonElement>('[role="tab"]'))) {
      fireEvent.click(tab);
      expect(document.body.textContent, tab.textContent ?? "").not.toMatch(misread);
    }
  });

  it("is written in its service report without a misread value, or refused in the owner's words", () => {
    let written: string;
    try {
      written = JSON.stringify(serviceReportContent(state, order, "Owner", "2026-05-01 10:00").filter((item) => item.kind !== "image"));
    } catch (failure) {
      expect(failure).toBeInstanceOf(RefusalError);
      written = (failure as Error).message;
    }
    expect(written).not.toMatch(misread);
  });
});
