import { useRef, useState } from "react";
import { employeeFormIssues, type EmployeeForm } from "../rules/employees";
import type { FieldIssue } from "../rules/fieldIssues";
import type { JsonRecord } from "../rules/json";
import type { WorkspaceState } from "../rules/workspaceState";
import { Dialog } from "../widgets/Dialog";
import { EmployeeAddressSection } from "./EmployeeAddressSection";
import { EMPLOYEE_SECTIONS, withTypedSkill } from "./employeeForm";
import { EmployeeProfileSection } from "./EmployeeProfileSection";
import { EmployeeRoleSection } from "./EmployeeRoleSection";
import { SectionedEditorForm } from "./SectionedEditorForm";
import { useSectionedEditor } from "./useSectionedEditor";
import "./people.css";

type EmployeeEditorProps = {
  initial: EmployeeForm;
  number: string;
  state: WorkspaceState;
  roles: readonly string[];
  close: () => void;
  save: (form: EmployeeForm) => Promise<unknown>;
  addRole: (name: string) => Promise<{ name: string; added: boolean }>;
};

const EXPIRY_ISSUE: FieldIssue = { key: "certificationExpiry", message: "Enter A Valid Certification Expiry.", section: 2 };

/** The employee editor: three sections, checked on submit. */
export function EmployeeEditor({ initial, number, state, roles, close, save, addRole }: EmployeeEditorProps) {
  const [skillText, setSkillText] = useState("");
  const formRef = useRef<HTMLFormElement>(null);
  // A date the browser cannot read leaves the input's value empty; its validity tells.
  const unreadableDates = () =>
    Array.from(formRef.current?.querySelectorAll<HTMLInputElement>("input[type=date]") ?? []).some((input) => input.validity.badInput);
  const editor = useSectionedEditor({
    initial,
    issuesOf: (form: JsonRecord) => [...employeeFormIssues(form), ...(unreadableDates() ? [EXPIRY_ISSUE] : [])],
    save,
    prepare: (form) => {
      const prepared = withTypedSkill(form, skillText);
      if (prepared !== form) setSkillText("");
      return prepared;
    },
  });
  return (
    <Dialog title={initial.id ? "Edit Employee" : "New Employee"} close={close} className="people-dialog">
      <SectionedEditorForm
        editor={editor}
        names={EMPLOYEE_SECTIONS}
        formRef={formRef}
        sections={[
          <EmployeeProfileSection key="profile" editor={editor} number={number} />,
          <EmployeeAddressSection key="address" editor={editor} state={state} />,
          <EmployeeRoleSection key="role" editor={editor} roles={roles} services={state.services ?? []} addRole={addRole} skillText={skillText} setSkillText={setSkillText} />,
        ]}
        saveLabel="Save Changes"
        close={close}
      />
    </Dialog>
  );
}
