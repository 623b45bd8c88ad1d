import { useState } from "react";
import { clientFormIssues, type ClientForm } from "../rules/clients";
import type { ServiceZone } from "../rules/serviceZones";
import { Dialog } from "../shell/Dialog";
import { SectionDialogActions } from "../shell/SectionDialogActions";
import { SectionTabs } from "../shell/SectionTabs";
import { ClientAddressSection } from "./ClientAddressSection";
import { ClientContactsSection } from "./ClientContactsSection";
import { CLIENT_SECTIONS, issueTarget } from "./clientForm";
import { ClientProfileSection } from "./ClientProfileSection";
import { useSectionedEditor } from "./useSectionedEditor";
import "./people.css";

export type ClientEditorProps = {
  initial: ClientForm;
  number: string;
  state: { serviceZones?: readonly ServiceZone[] };
  close: () => void;
  save: (form: ClientForm) => Promise<unknown>;
};

export function clientEditorTitle(form: ClientForm): string {
  return form.id ? "Edit Client" : "New Client";
}

/** The client editor's form, for a dialog of its own or inside another editor. */
export function ClientEditorForm({ initial, number, state, close, save }: ClientEditorProps) {
  const [contact, setContact] = useState(0);
  const editor = useSectionedEditor({
    initial,
    issuesOf: clientFormIssues,
    save,
    reveal: (issue) => {
      const { contact: index } = issueTarget(issue);
      if (index !== null) setContact(index);
    },
  });
  const { section, setSection } = editor;
  const last = CLIENT_SECTIONS.length - 1;
  return (
    <form className="people-editor" noValidate onSubmit={(event) => void editor.submit(event)}>
      <div className="dialog-body">
        <SectionTabs names={CLIENT_SECTIONS} section={section} change={setSection} />
        <fieldset className="people-sections" disabled={editor.saving}>
          <div hidden={section !== 0}>
            <ClientProfileSection editor={editor} number={number} />
          </div>
          <div hidden={section !== 1}>
            <ClientAddressSection editor={editor} state={state} />
          </div>
          <div hidden={section !== 2}>
            <ClientContactsSection editor={editor} shown={contact} show={setContact} />
          </div>
        </fieldset>
        {editor.message && (
          <p className="error" role="alert">
            {editor.message}
          </p>
        )}
      </div>
      <SectionDialogActions close={close} next={section < last ? () => setSection(section + 1) : undefined} saveLabel="Save Client" disabled={editor.saving} />
    </form>
  );
}

/** The client editor as a dialog of its own. */
export function ClientEditor(props: ClientEditorProps) {
  return (
    <Dialog title={clientEditorTitle(props.initial)} close={props.close} className="people-dialog">
      <ClientEditorForm {...props} />
    </Dialog>
  );
}
