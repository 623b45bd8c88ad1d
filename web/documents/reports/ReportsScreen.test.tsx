// @vitest-environment jsdom
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Workspace } from "../../rules/state/workspace";
import { reportWorkspace } from "./reports.fixture";
import { ReportsScreen } from "./ReportsScreen";

const printTable = () => document.querySelector(".category-report-print");

function renderReports() {
  const workspace = { state: reportWorkspace() } as unknown as Workspace;
  return render(<ReportsScreen workspace={workspace} open={vi.fn()} />);
}

describe("ReportsScreen printing", () => {
  afterEach(() => vi.restoreAllMocks());

  it("prints the shown rows and the columns they fill, and keeps no printed table on screen before or after", async () => {
    const user = userEvent.setup();
    renderReports();
    expect(printTable()).toBeNull();
    const printed: string[][] = [];
    vi.spyOn(window, "print").mockImplementation(() => {
      const rows = printTable()?.querySelectorAll("tr") ?? [];
      printed.push([printTable()?.querySelector("h2")?.textContent ?? "", ...[...rows].map((row) => [...row.cells].map((cell) => cell.textContent).join("|"))]);
    });
    await user.type(screen.getByLabelText("Search Report"), "kamal");
    await user.click(screen.getByRole("button", { name: "Print Report" }));
    await waitFor(() => expect(printed).toHaveLength(1));
    expect(printed[0]).toEqual(["Cool Air · Work Orders", "Record ID|Client|Status", "WO-0002|Kamal Silva|Unscheduled"]);
    await waitFor(() => expect(printTable()).toBeNull());
  });

  it("a print started from the browser's menu gets the table for its length", () => {
    renderReports();
    act(() => void window.dispatchEvent(new Event("beforeprint")));
    expect(printTable()?.querySelectorAll("tbody tr")).toHaveLength(2);
    act(() => void window.dispatchEvent(new Event("afterprint")));
    expect(printTable()).toBeNull();
  });
});
