import { PhoneInput } from "../PhoneInput";
import { addContact, canAddContact, contactsOf, fieldId, removeContact } from "./clientForm";
import { TextField } from "./FormField";
import type { SectionedEditor } from "./useSectionedEditor";
import { Pager } from "../Pager";

type ContactsProps = { editor: SectionedEditor; shown: number; show: (index: number) => void };

/** Contacts: up to 50, one shown at a time with a pager. */
export function ClientContactsSection({ editor, shown, show }: ContactsProps) {
  const { form, setField, edit } = editor;
  const contacts = contactsOf(form);
  const index = Math.min(shown, contacts.length - 1);
  const contact = contacts[index];
  const key = (field: string) => `contacts.${index}.${field}`;
  const text = (value: unknown) => (typeof value === "string" ? value : "");

  const add = () => {
    const [next, at] = addContact(form);
    edit(() => next);
    show(at);
  };
  const remove = () => {
    const [next, at] = removeContact(form, index);
    edit(() => next);
    show(at);
  };

  return (
    <div className="people-contacts" id={fieldId("contacts")} tabIndex={-1}>
      <div className="people-contacts-bar">
        <h3>Additional Contacts (Optional)</h3>
        <button type="button" onClick={add} disabled={!canAddContact(form)}>
          Add Contact
        </button>
      </div>
      {contact ? (
        <>
          <Pager className="people-contact-pager">
            <button type="button" onClick={() => show(index - 1)} disabled={index <= 0}>
              Previous
            </button>
            <span>
              Contact {index + 1} Of {contacts.length}
            </span>
            <button type="button" onClick={() => show(index + 1)} disabled={index >= contacts.length - 1}>
              Next
            </button>
          </Pager>
          <div className="people-form-grid" key={text(contact.id) || index}>
            <TextField label="Contact Name" fieldKey={key("name")} value={contact.name} change={(v) => setField(key("name"), v)} maxLength={180} placeholder="ex: Ruwan Jayasinghe" />
            <PhoneInput label="Mobile Phone" id={fieldId(key("phone"))} value={text(contact.phone)} change={(v) => setField(key("phone"), v)} />
            <TextField label="Email Address (Optional)" fieldKey={key("email")} type="email" value={contact.email} change={(v) => setField(key("email"), v)} maxLength={254} placeholder="ex: ruwan@example.lk" />
            <TextField label="Contact Role (Optional)" fieldKey={key("role")} value={contact.role} change={(v) => setField(key("role"), v)} maxLength={180} placeholder="ex: Site Manager" />
          </div>
          <button type="button" className="people-remove-contact" onClick={remove}>
            Remove Contact
          </button>
        </>
      ) : (
        <p className="people-muted">No Additional Contacts</p>
      )}
    </div>
  );
}
