import { useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { timestampOf } from "../rules/values/dates";
import { buildEmployee, employeeToForm, type EmployeeForm } from "../rules/people/employees";
import type { Employee } from "../rules/state/storedRecords";
import { textOf, withRecord } from "../rules/values/json";
import { peopleCatalog, type PeopleState } from "../rules/people/peopleCatalog";
import { nextRecordNumber } from "../rules/state/recordNumbers";
import type { ScreenProps } from "../screenContract/screenProps";
import { openOnStored } from "../widgets/openOnStored";
import type { Workspace } from "../rules/state/workspace";
import { editBase, reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { AttendancePanel } from "./AttendancePanel";
import { addRole, rolesWithEmployee } from "./employeeDirectory";
import { EmployeeDirectoryView } from "./EmployeeDirectoryView";
import { EmployeeEditor } from "./EmployeeEditor";
import { PersonDetails } from "./PersonDetails";
import { RolesView } from "./RolesView";
import { storedPeopleWorkspace } from "../widgets/peopleSaves";
import { usePeopleCommit } from "./usePeopleCommit";
import "./people.css";

type View = "employees" | "attendance" | "roles";

const employeeFormIn = (workspace: Workspace, id: string): EmployeeForm | undefined => {
  const employee = ((workspace.state.employees ?? []) as Employee[]).find((entry) => entry.id === id);
  return employee && employeeToForm(employee);
};

const VIEWS: ReadonlyArray<[View, string, string]> = [
  ["employees", "Employees", "Employee Management"],
  ["attendance", "HR & Attendance", "Attendance"],
  ["roles", "Roles", "Employee Roles"],
];

/** The employees page: the directory with its editor, attendance, and the roles manager. */
export function EmployeesScreen({ workspace, apply, storedNow, notify }: ScreenProps) {
  const state = workspace.state;
  const employees = (state.employees ?? []) as Employee[];
  const catalog = useMemo(() => peopleCatalog(state as PeopleState), [state]);
  const roles = catalog.roles;
  const [view, setView] = useState<View>("employees");
  const [roleFilter, setRoleFilter] = useState("");
  const [form, setForm] = useState<OpenedForm<EmployeeForm, Workspace> | null>(null);
  const [details, setDetails] = useState<Employee | null>(null);
  const { commit, busy } = usePeopleCommit(workspace, apply);

  const addRoleToPage = async (typed: string) => {
    const addition = addRole(roles, typed);
    if (addition.added) await commit({ roles: addition.roles });
    return addition;
  };

  const deleteRole = async (role: string) => {
    await commit({ roles: roles.filter((name) => name !== role) });
    if (roleFilter === role) setRoleFilter("");
    notify("Role Deleted");
  };

  // The edit is built on the workspace the editor read its employee from.
  const saveEmployee = async (open: EmployeeForm, opened: OpenedForm<EmployeeForm, Workspace>) => {
    const workspaceBase = editBase(opened, workspace);
    const base = workspaceBase.state;
    const listed = (base.employees ?? []) as Employee[];
    const stored = listed.find((employee) => employee.id === open.id);
    const employee = buildEmployee(open, stored, listed, base);
    const baseRoles = peopleCatalog(base as PeopleState).roles;
    await commit({ employees: withRecord(listed, employee), roles: rolesWithEmployee(baseRoles, employee) }, workspaceBase);
    setForm(null);
    notify("Employee Saved");
  };

  const setStatus = async (employee: Employee, active: boolean) => {
    await commit({ employees: withRecord(employees, { ...employee, active, updatedAt: timestampOf() }) });
    notify("Employee Status Updated");
  };

  const formNumber = (open: EmployeeForm) =>
    textOf(employees.find((employee) => employee.id === open.id)?.number) || nextRecordNumber(employees, "EMP");
  const title = VIEWS.find(([id]) => id === view)?.[2] ?? "";

  return (
    <div className="people-page">
      <nav className="people-view-tabs" aria-label="Employee Views">
        {VIEWS.map(([id, label]) => (
          <button key={id} type="button" aria-current={view === id ? "page" : undefined} onClick={() => setView(id)}>
            {label}
          </button>
        ))}
      </nav>
      <div className="people-heading">
        <div>
          <span className="eyebrow">QUORIN / WORKSPACE</span>
          <h1>{title}</h1>
          <p>{view === "attendance" ? "Manage Daily Attendance And Monthly Labor Totals." : "Manage Employee Profiles, Skills, And Labor Rates."}</p>
        </div>
        {view === "employees" && (
          <button type="button" className="primary" onClick={() => setForm({ form: employeeToForm({}), base: workspace })}>
            <Plus size={16} aria-hidden="true" />
            New Employee
          </button>
        )}
      </div>
      {view === "employees" && (
        <EmployeeDirectoryView
          employees={employees}
          roles={roles}
          roleFilter={roleFilter}
          setRoleFilter={setRoleFilter}
          busy={busy}
          showDetails={setDetails}
          edit={(employee) => void openOnStored(storedNow, (stored) => (stored.state.employees ?? []) as Employee[], employee, (held, stored) => setForm({ form: employeeToForm(held), base: stored }))}
          setStatus={setStatus}
        />
      )}
      {view === "attendance" && <AttendancePanel workspace={workspace} commit={commit} notify={notify} />}
      {view === "roles" && (
        <RolesView roles={roles} roleCatalog={catalog.roleCatalog} employees={employees} busy={busy} addRole={addRoleToPage} deleteRole={deleteRole} notify={notify} />
      )}
      {form && (
        <EmployeeEditor
          opened={form}
          reopen={reopenIn(storedPeopleWorkspace, form.form, employeeFormIn)}
          number={formNumber(form.form)}
          state={state}
          roles={roles}
          close={() => setForm(null)}
          save={saveEmployee}
          addRole={addRoleToPage}
        />
      )}
      {details && <PersonDetails kind="employees" row={details} close={() => setDetails(null)} />}
    </div>
  );
}
