// The odd-amounts journey's workspace, made with the business rules: REQ-0001
// and REQ-0002 converted into WO-0001 and WO-0002, each using 2 kg of
// refrigerant at 2,500.00, REQ-0003 quoted at 2,250.00 and not converted, and
// Kavi Silva (EMP-0004), saved through the employee editor at 1,500.00 an
// hour, who worked 08:00 to 16:00 today.
import { buildAttendanceEntry } from "../../../web/rules/people/attendance";
import { colomboToday } from "../../../web/rules/values/dates";
import { buildEmployee } from "../../../web/rules/people/employees";
import { shownMaterialDraft, workOrderForm } from "../../../web/rules/orders/orderSave";
import { act, saveOrder, withOrder, withRequest } from "../../../web/rules/workspace/workflow.fixture";
import { fixtureRequestForm, localDateIn } from "../../../web/rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../../../web/rules/state/workspaceState";

export function oddAmountsWorkspace(): WorkspaceState {
  const { state } = withOrder();
  const { request } = withRequest(state, { issue: "Outdoor unit noisy" });
  act(state, "convert", { id: request.id });
  withRequest(state, { issue: "Compressor trips", employeeId: "emp" });
  const kavi = buildEmployee(
    {
      name: "Kavi Silva", email: "kavi@lankacool.lk", nic: "199512345678", gender: "Male", phone: "771234567",
      addressLine1: "11A, Main Road", city: "Kandy", postalCode: "20000", roles: ["Technician"], skills: [], hourlyLaborCost: "1500", profilePhoto: "",
    },
    null,
    state.employees,
    state,
  );
  state.employees = [...state.employees, kavi];
  state.attendance = [{ ...buildAttendanceEntry({ employeeId: kavi.id, date: colomboToday(), status: "Present", checkIn: "08:00", checkOut: "16:00" }, kavi), id: "kavi-today" }];
  return state;
}

/**
 * The odd-amounts workspace with REQ-0004, quoting the inverter and its
 * 12-month warranty, converted into WO-0003 and completed yesterday with the
 * inverter supplied that day.
 */
export function oddWarrantyWorkspace(): WorkspaceState {
  const state = oddAmountsWorkspace();
  const request = act(state, "request", fixtureRequestForm({ issue: "Inverter trips", productLines: [{ id: "row1", productId: "inv", custom: false, quantity: "1", unitPrice: "90000" }] }));
  const order = act(state, "convert", { id: request.id });
  const scheduled = saveOrder(state, { ...workOrderForm(order), date: localDateIn(-1), time: "09:00", employeeId: "emp", status: "Scheduled" });
  const supplied = shownMaterialDraft(workOrderForm(scheduled)).map((row) => ({ ...(row as Record<string, unknown>), warrantyStartDate: localDateIn(-1) }));
  saveOrder(state, { ...workOrderForm(scheduled), status: "Completed", materialDraft: supplied });
  return state;
}
