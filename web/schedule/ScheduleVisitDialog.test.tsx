// @vitest-environment jsdom
import { render } from "@testing-library/react";
import type { Workspace } from "../rules/state/workspace";
import { calendarVisits } from "./calendarVisits";
import { ScheduleVisitDialog } from "./ScheduleVisitDialog";

const state = {
  clients: [{ id: "c1", name: "Galle Bakery" }],
  requests: [
    { id: "r1", number: "REQ-0007", clientId: "c1", status: "Converted" },
    { id: "r2", number: "REQ-0008", clientId: "c1", status: "New" },
  ],
  orders: [{ id: "o1", number: "WO-0003", requestId: "r1", clientId: "c1", status: "Unscheduled" }],
};

describe("schedule visit dialog", () => {
  it.each([
    { name: "an undated work order shows its own number, not its request's", key: "orders:o1", summary: "WO-0003 · Galle Bakery" },
    { name: "an open request shows its number", key: "requests:r2", summary: "REQ-0008 · Galle Bakery" },
  ])("$name", ({ key, summary }) => {
    const visit = calendarVisits(state).find((candidate) => candidate.key === key)!;
    const workspace = { state } as unknown as Workspace;
    const { container } = render(<ScheduleVisitDialog visit={visit} date="2031-03-04" workspace={workspace} close={() => {}} save={async () => {}} />);
    expect(container.ownerDocument.querySelector(".schedule-task-summary strong")?.textContent).toBe(summary);
  });
});
