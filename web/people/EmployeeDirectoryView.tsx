import { useMemo, useState } from "react";
import { employeeRoles, type Employee } from "../rules/employees";
import { textOf } from "../rules/json";
import { formatPhone } from "../rules/phones";
import { DirectoryTable, type DirectoryColumn } from "../shell/DirectoryTable";
import { Field } from "../shell/Field";
import { PersonAvatar } from "../shell/PersonAvatar";
import { employeeDirectoryRows } from "./employeeDirectory";

type EmployeeDirectoryViewProps = {
  employees: readonly Employee[];
  roles: readonly string[];
  roleFilter: string;
  setRoleFilter: (role: string) => void;
  busy: boolean;
  alert: string;
  showDetails: (employee: Employee) => void;
  edit: (employee: Employee) => void;
  setStatus: (employee: Employee, active: boolean) => void;
};

/** The employee directory: search, role filter and the paged table. */
export function EmployeeDirectoryView({ employees, roles, roleFilter, setRoleFilter, busy, alert, showDetails, edit, setStatus }: EmployeeDirectoryViewProps) {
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
            {textOf(employee.email) && <small>{textOf(employee.email)}</small>}
          </div>
        );
      },
    },
    { label: "City", value: (employee) => textOf(employee.city) },
    { label: "Role", value: (employee) => employeeRoles(employee).map(textOf).join(" · ") },
    {
      label: "Status",
      value: (employee) => (
        <select
          aria-label={`${textOf(employee.number)} Status`}
          className="people-status"
          value={employee.active === false ? "Inactive" : "Active"}
          disabled={busy}
          onChange={(event) => setStatus(employee, event.target.value === "Active")}
        >
          <option>Active</option>
          <option>Inactive</option>
        </select>
      ),
    },
    {
      label: "Action",
      value: (employee) => (
        <button type="button" onClick={() => edit(employee)}>
          Edit
        </button>
      ),
    },
  ];
  return (
    <section className="panel people-directory" aria-label="Employee Directory">
      <div className="people-toolbar">
        <Field label="Search">
          <input aria-label="Search Employees" placeholder="Search by Employee ID, Name or Mobile…" value={search} onChange={(event) => setSearch(event.target.value)} />
        </Field>
        <Field label="Role">
          <select value={roleFilter} onChange={(event) => setRoleFilter(event.target.value)}>
            <option value="">All Roles</option>
            {roles.map((role) => (
              <option key={role} value={role}>
                {role}
              </option>
            ))}
          </select>
        </Field>
        <button
          type="button"
          onClick={() => {
            setSearch("");
            setRoleFilter("");
          }}
        >
          Clear Filters
        </button>
      </div>
      {alert && (
        <p className="error" role="alert">
          {alert}
        </p>
      )}
      <p className="people-count">{rows.length} Matching Employees</p>
      <DirectoryTable rows={rows} columns={columns} label="Employees" empty="No Matching Employees" resetKey={`${search}\u0000${roleFilter}`} />
    </section>
  );
}
