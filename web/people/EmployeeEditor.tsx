import { useRef, useState } from "react";
import { employeeFormIssues, type EmployeeForm } from "../rules/employees";
import type { FieldIssue } from "../rules/fieldIssues";
import type { JsonRecord } from "../rules/json";
import type { WorkspaceState } from "../rules/workspaceState";
import { Dialog } from "../shell/Dialog";
import { SectionDialogActions } from "../shell/SectionDialogActions";
import { SectionTabs } from "../shell/SectionTabs";
import { EmployeeAddressSection } from "./EmployeeAddressSection";
import { EMPLOYEE_SECTIONS, withTypedSkill } from "./employeeForm";
import { EmployeeProfileSection } from "./EmployeeProfileSection";
import { EmployeeRoleSection } from "./EmployeeRoleSection";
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
  const { section, setSection } = editor;
  const last = EMPLOYEE_SECTIONS.length - 1;
  return (
    <Dialog title={initial.id ? "Edit Employee" : "New Employee"} close={close} className="people-dialog">
      <form ref={formRef} className="people-editor" noValidate onSubmit={(event) => void editor.submit(event)}>
        <div className="dialog-body">
          <SectionTabs names={EMPLOYEE_SECTIONS} section={section} change={setSection} />
          <fieldset className="people-sections" disabled={editor.saving}>
            <div hidden={section !== 0}>
              <EmployeeProfileSection editor={editor} number={number} />
            </div>
            <div hidden={section !== 1}>
              <EmployeeAddressSection editor={editor} state={state} />
            </div>
            <div hidden={section !== 2}>
              <EmployeeRoleSection editor={editor} roles={roles} services={state.services ?? []} addRole={addRole} skillText={skillText} setSkillText={setSkillText} />
            </div>
          </fieldset>
          {editor.message && (
            <p className="error" role="alert">
              {editor.message}
            </p>
          )}
        </div>
        <SectionDialogActions close={close} next={section < last ? () => setSection(section + 1) : undefined} saveLabel="Save Changes" disabled={editor.saving} />
      </form>
    </Dialog>
  );
}
