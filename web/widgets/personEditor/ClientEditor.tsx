import { useState } from "react";
import { clientFormIssues, type ClientForm } from "../../rules/people/clients";
import { captionedFields, pictureField, tickedField, type EditorFields } from "../../rules/editing/editorFields";
import { isRecord, textOf } from "../../rules/values/json";
import type { ServiceZone } from "../../rules/catalogs/serviceZones";
import { Dialog } from "../Dialog";
import type { OpenedForm } from "../useEditingRoad";
import { ClientAddressSection } from "./ClientAddressSection";
import { ClientContactsSection } from "./ClientContactsSection";
import { CLIENT_SECTIONS, issueTarget } from "./clientForm";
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

// A service address by its lines and city.
const shownAddress = (value: unknown) =>
  isRecord(value) ? [value.addressLine1, value.addressLine2, value.city].map(textOf).filter((line) => line.trim() !== "").join(", ") || "(empty)" : "(empty)";

/** The client editor's fields. */
export const CLIENT_FIELDS: EditorFields = {
  ...captionedFields({
  clientType: "Client Type",
  companyName: "Business / Company Name (Optional)",
  name: "Full Name",
  nic: "NIC Number",
  gender: "Gender (Optional)",
  phone: "Primary Number",
  secondaryPhone: "Secondary Number (Optional)",
  email: "Email Address (Optional)",
  addressLine1: "Address Line 01",
  addressLine2: "Address Line 02 (Optional)",
  city: "City",
  }),
  profilePhoto: pictureField("Profile Picture"),
  sameAsMain: tickedField("Same As Main Address"),
  serviceAddress: { caption: "Service Address", shown: shownAddress },
  contacts: {
    caption: "Additional Contacts",
    entry: {
      name: (contact) => (isRecord(contact) && textOf(contact.name).trim() !== "" ? `Contact ${textOf(contact.name)}` : "A contact"),
      parts: {
        name: { caption: "Contact Name" },
        phone: { caption: "Mobile Phone" },
        email: { caption: "Email Address (Optional)" },
        role: { caption: "Contact Role (Optional)" },
      },
    },
  },
};

export function clientEditorTitle(form: ClientForm): string {
  return form.id ? "Edit Client" : "New Client";
}

/** The client editor's form, for a dialog of its own or inside another editor. */
export function ClientEditorForm<B>({ opened, reopen, number, state, close, save }: ClientEditorProps<B>) {
  const [contact, setContact] = useState(0);
  const editor = useSectionedEditor({
    opened,
    reopen,
    issuesOf: clientFormIssues,
    save,
    fields: CLIENT_FIELDS,
    reveal: (issue) => {
      const { contact: index } = issueTarget(issue);
      if (index !== null) setContact(index);
    },
  });
  return (
    <SectionedEditorForm
      editor={editor}
      names={CLIENT_SECTIONS}
      sections={[
        <ClientProfileSection key="profile" editor={editor} number={number} />,
        <ClientAddressSection key="address" editor={editor} state={state} />,
        <ClientContactsSection key="contacts" editor={editor} shown={contact} show={setContact} />,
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
