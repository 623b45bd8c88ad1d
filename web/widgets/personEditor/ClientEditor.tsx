import { clientFormIssues, type ClientForm } from "../../rules/people/clients";
import type { ServiceZone } from "../../rules/state/storedRecords";
import { Dialog } from "../Dialog";
import type { OpenedForm } from "../useEditingRoad";
import { useShownEntries } from "../useShownEntries";
import { ClientAddressSection } from "./ClientAddressSection";
import { ClientContactsSection } from "./ClientContactsSection";
import { CLIENT_SECTIONS, issueTarget } from "./clientForm";
import { CLIENT_FIELDS } from "./clientFields";
import { ClientProfileSection } from "./ClientProfileSection";
import { SectionedEditorForm } from "./SectionedEditorForm";
import { useSectionedEditor } from "./useSectionedEditor";
import "./personEditor.css";

export type ClientEditorProps<B = unknown> = {
  opened: OpenedForm<ClientForm, B>;
  reopen: () => Promise<OpenedForm<ClientForm, B> | undefined>;
  number: string;
  state: { serviceZones?: readonly ServiceZone[] };
  close: () => void;
  save: (form: ClientForm, opened: OpenedForm<ClientForm, B>) => Promise<unknown>;
};

export function clientEditorTitle(form: ClientForm): string {
  return form.id ? "Edit Client" : "New Client";
}

/** The client editor's form, for a dialog of its own or inside another editor. */
export function ClientEditorForm<B>({ opened, reopen, number, state, close, save }: ClientEditorProps<B>) {
  const entries = useShownEntries();
  const editor = useSectionedEditor({
    opened,
    reopen,
    issuesOf: clientFormIssues,
    save,
    fields: CLIENT_FIELDS,
    entries,
    reveal: (issue) => {
      const { contact } = issueTarget(issue);
      if (contact !== null) entries.show("contacts", contact);
    },
  });
  return (
    <SectionedEditorForm
      editor={editor}
      names={CLIENT_SECTIONS}
      sections={[
        <ClientProfileSection key="profile" editor={editor} number={number} />,
        <ClientAddressSection key="address" editor={editor} state={state} />,
        <ClientContactsSection key="contacts" editor={editor} {...entries.pager("contacts")} />,
      ]}
      saveLabel="Save Client"
      close={close}
    />
  );
}

/** The client editor as a dialog of its own. */
export function ClientEditor<B>(props: ClientEditorProps<B>) {
  return (
    <Dialog title={clientEditorTitle(props.opened.form)} close={props.close} className="people-dialog">
      <ClientEditorForm {...props} />
    </Dialog>
  );
}
