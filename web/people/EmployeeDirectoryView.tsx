import { useMemo, useState } from "react";
import { employeeRoles } from "../rules/people/employees";
import type { Employee } from "../rules/state/storedRecords";
import { textOf } from "../rules/values/json";
import { formatPhone } from "../rules/values/phones";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { EmailText } from "../widgets/EmailText";
import { PersonAvatar } from "../widgets/PersonAvatar";
import { StatusPopover } from "../widgets/StatusPopover";
import { DirectoryFilters } from "../widgets/DirectoryFilters";
import { employeeDirectoryRows } from "./employeeDirectory";

const EMPLOYEE_STATUSES = ["Active", "Inactive"] as const;

type EmployeeDirectoryViewProps = {
  employees: readonly Employee[];
  roles: readonly string[];
  roleFilter: string;
  setRoleFilter: (role: string) => void;
  busy: boolean;
  showDetails: (employee: Employee) => void;
  edit: (employee: Employee) => void;
  setStatus: (employee: Employee, active: boolean) => Promise<void>;
};

/** The employee directory: search, role filter and the paged table. */
export function EmployeeDirectoryView({ employees, roles, roleFilter, setRoleFilter, busy, showDetails, edit, setStatus }: EmployeeDirectoryViewProps) {
  const [search, setSearch] = useState("");
  const rows = useMemo(() => employeeDirectoryRows(employees, search, roleFilter), [employees, search, roleFilter]);
  const columns: DirectoryColumn<Employee>[] = [
    {
      label: "Employee ID",
      value: (employee) => (
        <button type="button" className="people-link" onClick={() => showDetails(employee)}>
          {textOf(employee.number)}
        </button>
      ),
    },
    {
      label: "Employee",
      value: (employee) => (
        <div className="people-person">
          <PersonAvatar photo={textOf(employee.profilePhoto)} name={employee.name} />
          <strong>{textOf(employee.name)}</strong>
        </div>
      ),
    },
    {
      label: "Contact",
      value: (employee) => {
        const phone = formatPhone(employee.phone);
        if (!phone && !textOf(employee.email)) return "—";
        return (
          <div className="people-stack">
            <strong dir="ltr">{phone}</strong>
            {textOf(employee.email) && (
              <small>
                <EmailText email={textOf(employee.email)} />
              </small>
            )}
          </div>
        );
      },
    },
    { label: "City", value: (employee) => textOf(employee.city) },
    { label: "Role", value: (employee) => employeeRoles(employee).map(textOf).join(" · ") },
    {
      label: "Status",
      value: (employee) => (
        <StatusPopover
          id={textOf(employee.number)}
          value={employee.active === false ? "Inactive" : "Active"}
          options={EMPLOYEE_STATUSES}
          disabled={busy}
          change={(status) => setStatus(employee, status === "Active")}
        />
      ),
    },
    {
      label: "Action",
      pinned: true,
      value: (employee) => (
        <button type="button" onClick={() => edit(employee)}>
          Edit
        </button>
      ),
    },
  ];
  return (
    <section className="panel people-directory" aria-label="Employee Directory">
      <DirectoryFilters
        className="people-toolbar"
        search={search}
        setSearch={setSearch}
        searchLabel="Search Employees"
        placeholder="Search by Employee ID, Name or Mobile…"
        selectLabel="Role"
        choice={roleFilter}
        setChoice={setRoleFilter}
        allLabel="All Roles"
        choices={roles.map((role) => ({ value: role, label: role }))}
      />
      <p className="people-count">{rows.length} Matching Employees</p>
      <DirectoryTable rows={rows} columns={columns} label="Employees" empty="No Matching Employees" resetKey={`${search}\u0000${roleFilter}`} />
    </section>
  );
}
