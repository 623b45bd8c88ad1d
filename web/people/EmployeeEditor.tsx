import { useRef, useState } from "react";
import { EMPLOYEE_FIELDS } from "./employeeFields";
import { employeeFormIssues, type EmployeeForm } from "../rules/people/employees";
import type { FieldIssue } from "../rules/values/fieldIssues";
import type { JsonRecord } from "../rules/values/json";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { Dialog } from "../widgets/Dialog";
import type { OpenedForm } from "../widgets/useEditingRoad";
import { EmployeeAddressSection } from "./EmployeeAddressSection";
import { EMPLOYEE_SECTIONS, withTypedSkill } from "./employeeForm";
import { EmployeeProfileSection } from "./EmployeeProfileSection";
import { EmployeeRoleSection } from "./EmployeeRoleSection";
import { SectionedEditorForm } from "../widgets/personEditor/SectionedEditorForm";
import { useSectionedEditor } from "../widgets/personEditor/useSectionedEditor";
import "./people.css";

type EmployeeEditorProps<B> = {
  opened: OpenedForm<EmployeeForm, B>;
  reopen: () => Promise<OpenedForm<EmployeeForm, B> | undefined>;
  number: string;
  state: WorkspaceState;
  roles: readonly string[];
  close: () => void;
  save: (form: EmployeeForm, opened: OpenedForm<EmployeeForm, B>) => Promise<unknown>;
  addRole: (name: string) => Promise<{ name: string; added: boolean }>;
};

const EXPIRY_ISSUE: FieldIssue = { key: "certificationExpiry", message: "Enter A Valid Certification Expiry.", section: 2 };

/** The employee editor: three sections, checked on submit. */
export function EmployeeEditor<B>({ opened, reopen, number, state, roles, close, save, addRole }: EmployeeEditorProps<B>) {
  const [skillText, setSkillText] = useState("");
  const formRef = useRef<HTMLFormElement>(null);
  // A date the browser cannot read leaves the input's value empty; its validity tells.
  const unreadableDates = () =>
    Array.from(formRef.current?.querySelectorAll<HTMLInputElement>("input[type=date]") ?? []).some((input) => input.validity.badInput);
  const editor = useSectionedEditor({
    opened,
    reopen,
    issuesOf: (form: JsonRecord) => [...employeeFormIssues(form), ...(unreadableDates() ? [EXPIRY_ISSUE] : [])],
    save,
    fields: EMPLOYEE_FIELDS,
    prepare: (form) => {
      const prepared = withTypedSkill(form, skillText);
      if (prepared !== form) setSkillText("");
      return prepared;
    },
  });
  return (
    <Dialog title={opened.form.id ? "Edit Employee" : "New Employee"} close={close} className="people-dialog">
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
