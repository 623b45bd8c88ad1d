import { buildAttendanceEntry } from "./attendance";
import type { Employee } from "./employees";
import { buildProduct, type Product } from "./products";
import { withOrder, withPlan, withRequest } from "./workflow.fixture";
import type { WorkspaceState } from "./workspaceState";

/**
 * A workspace as the program stores it: a work order made from a quoted
 * request, a second request quoted for the technician Ruwan, a maintenance
 * plan, a product that keeps stock and a clocked day of the technician.
 */
export function storedWorkspace(): WorkspaceState {
  const { state } = withOrder();
  withRequest(state, { issue: "Compressor trips", employeeId: "cctv" });
  withPlan({}, state);
  const pipe = buildProduct({ name: "Copper Pipe", description: "Half-inch pipe", unitOfMeasure: "Metre", sellingPrice: "450", availableStock: "10" }, null, state.products as Product[]);
  state.products = [...state.products, { ...pipe, id: "pipe" }];
  const technician = state.employees.find((employee) => employee.id === "emp") as Employee;
  state.attendance = [{ ...buildAttendanceEntry({ employeeId: "emp", date: "2025-03-10", status: "Present", checkIn: "08:00", checkOut: "16:00" }, technician), id: "day" }];
  return state;
}
