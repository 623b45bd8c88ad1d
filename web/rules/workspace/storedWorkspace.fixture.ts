import { buildAttendanceEntry } from "../people/attendance";
import type { Employee } from "../state/storedRecords";
import { buildProduct, type Product } from "../catalogs/products";
import { withOrder, withPlan, withRequest } from "./workflow.fixture";
import type { WorkspaceState } from "../state/workspaceState";

// What another tool, an older file or a damaged copy may leave where the program keeps a number.
export const ODD_VALUES: Array<[name: string, value: unknown]> = [
  ["a fraction past the kind's decimals", 1.23456],
  ["a fraction of a whole unit", 1.5],
  ["a text", "abc"],
  ["a number as text", "90"],
  ["a negative", -5],
  ["-0", -0],
  ["a number past every limit", 1e30],
  ["a list", [2]],
  ["true", true],
  ["an empty text", ""],
];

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
