import { useState } from "react";
import type { Employee, RoleCatalogEntry } from "../rules/state/storedRecords";
import { checkRefusal, failureMessage } from "../rules/values/failure";
import { Dialog } from "../widgets/Dialog";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { useFieldRefusal } from "../widgets/useFieldRefusal";
import { useMessageLine } from "../widgets/useMessageLine";
import { roleHolderCount, roleNameRefusal } from "./employeeDirectory";
import { MessageLine } from "../widgets/MessageLine";

const MESSAGE_ID = "roles-message";
const NAME_ID = "new-role-name";

type RolesViewProps = {
  roles: readonly string[];
  roleCatalog: readonly RoleCatalogEntry[];
  employees: readonly Employee[];
  busy: boolean;
  addRole: (name: string) => Promise<{ name: string; added: boolean }>;
  deleteRole: (role: string) => Promise<void>;
  notify: (text: string) => void;
};

/** The roles manager: add a role, see who holds each, delete an unused one. */
export function RolesView({ roles, roleCatalog, employees, busy, addRole, deleteRole, notify }: RolesViewProps) {
  const [name, setName] = useState("");
  const alertLine = useMessageLine();
  const [alert, setAlert, alertTurn] = alertLine;
  const refuse = useFieldRefusal(MESSAGE_ID, alertLine, { name: NAME_ID });
  const [shown, setShown] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<string | null>(null);
  const numberOf = (role: string) => roleCatalog.find((entry) => entry.name === role)?.number ?? "";

  // A name refused is the name box's to mend; a save that fails leaves the box as typed and the focus on Add Role.
  const add = async () => {
    const refusal = roleNameRefusal(name);
    if (refusal) {
      refuse(checkRefusal(refusal, "name"));
      return;
    }
    try {
      const { added } = await addRole(name);
      setName("");
      if (added) notify("Role Added");
    } catch (error) {
      setAlert(failureMessage(error));
    }
  };

  const confirmDelete = async (role: string) => {
    try {
      await deleteRole(role);
    } catch (error) {
      setAlert(failureMessage(error));
    } finally {
      setDeleting(null);
    }
  };

  return (
    <section className="panel people-directory" aria-label="Employee roles">
      <h2>Employee Roles</h2>
      <form
        className="people-inline-add"
        onSubmit={(event) => {
          event.preventDefault();
          void add();
        }}
      >
        <input
          id={NAME_ID}
          aria-label="New Role Name"
          placeholder="Role name"
          maxLength={180}
          value={name}
          onChange={(event) => {
            setName(event.target.value);
            setAlert("");
          }}
        />
        <button type="submit" className="primary" disabled={busy}>
          Add Role
        </button>
      </form>
      <MessageLine message={alert} turn={alertTurn} id={MESSAGE_ID} />
      {roles.length === 0 ? (
        <p className="people-muted">No roles added.</p>
      ) : (
        <div className="table-scroll">
          <table className="clean-directory-table" aria-label="Roles">
            <thead>
              <tr>
                <th scope="col">Role ID</th>
                <th scope="col">Role Name</th>
                <th scope="col">Employees</th>
                <th scope="col">Action</th>
              </tr>
            </thead>
            <tbody>
              {roles.map((role) => {
                const held = roleHolderCount(employees, role);
                return (
                  <tr key={role}>
                    <td>
                      <button type="button" className="people-link" onClick={() => setShown(role)}>
                        {numberOf(role)}
                      </button>
                    </td>
                    <td>{role}</td>
                    <td>{held}</td>
                    <td>
                      <button
                        type="button"
                        disabled={busy || held > 0}
                        title={held > 0 ? "Reassign employees before deleting this role." : undefined}
                        onClick={() => setDeleting(role)}
                      >
                        Delete Role
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
      {shown !== null && (
        <SavedDetailsCard
          title="Role Details"
          fields={[
            ["Role ID", numberOf(shown)],
            ["Role Name", shown],
            ["Employee Count", roleHolderCount(employees, shown)],
          ]}
          close={() => setShown(null)}
        />
      )}
      {deleting !== null && (
        <Dialog title="Delete Role?" close={() => setDeleting(null)}>
          <div className="dialog-body">
            <p>Delete the unused role “{deleting}”?</p>
          </div>
          <div className="dialog-actions">
            <button type="button" onClick={() => setDeleting(null)}>
              Cancel
            </button>
            <button type="button" className="primary" disabled={busy} onClick={() => void confirmDelete(deleting)}>
              Delete Role
            </button>
          </div>
        </Dialog>
      )}
    </section>
  );
}
