// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import { buildAttendanceEntry } from "../rules/people/attendance";
import { colomboToday } from "../rules/values/dates";
import type { Employee } from "../rules/state/storedRecords";
import type { Workspace } from "../rules/state/workspace";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import type { ScreenProps } from "../screenContract/screenProps";
import { EmployeesScreen } from "./EmployeesScreen";

// Sunil (EMP-0002) worked today, and Ruwan (EMP-0003) too at the cost Ruwan holds.
function props(cost: unknown): ScreenProps {
  const state = fixtureWorkspace();
  const [owner, sunil, ruwan] = state.employees as Employee[];
  const odd = { ...ruwan, hourlyLaborCostCents: cost } as Employee;
  state.employees = [owner, sunil, odd];
  const worked = (employee: Employee, id: string) => ({ ...buildAttendanceEntry({ employeeId: employee.id, date: colomboToday(), status: "Present", checkIn: "08:00", checkOut: "16:00" }, employee), id });
  state.attendance = [worked(sunil, "sunil-day"), { ...worked(ruwan, "ruwan-day"), rateCents: cost as number }];
  const workspace = { id: "biz", email: "a@b.lk", owner: "Owner", ownerAvatar: null, version: "1", state, guideSeen: true, needsMasterPassword: false, needsCompanySetup: false } as Workspace;
  return { workspace, apply: () => undefined, storedNow: async () => workspace, notify: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
}

describe("the employees page", () => {
  // Another tool may have written anything where the cost and a day's rate are stored.
  it.each([1.5, "1.5", "250000", -1, "", Number.NaN, Number.MAX_SAFE_INTEGER + 2, { cents: 1 }])(
    "shows an hourly cost and a day's rate stored as %j empty in the details, the editor and the month's totals",
    async (cost) => {
      render(<EmployeesScreen {...props(cost)} />);
      fireEvent.click(screen.getByRole("button", { name: "EMP-0003" }));
      const details = screen.getByRole("dialog", { name: "Employee Details" });
      expect(within(details).queryByText("Hourly Labor Cost")).toBeNull();
      fireEvent.click(within(details).getByRole("button", { name: "Close" }));
      fireEvent.click(screen.getByRole("button", { name: "EMP-0002" }));
      expect(within(screen.getByRole("dialog", { name: "Employee Details" })).getByText("LKR 1,500.00 / Hr")).toBeTruthy();
      fireEvent.click(screen.getByRole("button", { name: "Close" }));

      const row = screen.getByRole("button", { name: "EMP-0003" }).closest("tr") as HTMLElement;
      fireEvent.click(within(row).getByRole("button", { name: "Edit" }));
      const editor = await screen.findByRole("dialog", { name: /Employee/ });
      fireEvent.click(within(editor).getByRole("tab", { name: "Role & Credentials" }));
      expect((within(editor).getByLabelText(/^Hourly Labor Cost/) as HTMLInputElement).value).toBe("");
      fireEvent.click(within(editor).getByRole("button", { name: "Cancel" }));

      fireEvent.click(screen.getByRole("button", { name: "HR & Attendance" }));
      const totals = within(screen.getByRole("table", { name: "Monthly Timesheet" }));
      const cells = (name: string) => within(totals.getByText(new RegExp(name)).closest("tr") as HTMLElement).getAllByRole("cell").map((cell) => cell.textContent);
      expect(cells("Sunil")).toEqual(["EMP-0002 · Sunil", "8h 00m", "0h 00m", "8h 00m", "LKR 12,000.00"]);
      expect(cells("Ruwan")).toEqual(["EMP-0003 · Ruwan", "8h 00m", "0h 00m", "8h 00m", ""]);
    },
  );
});
