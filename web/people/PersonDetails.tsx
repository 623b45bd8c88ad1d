import type { Client, Employee } from "../rules/state/storedRecords";
import { isRecord, textOf } from "../rules/values/json";
import { SavedDetailsCard, type DetailPair } from "../widgets/SavedDetailsCard";
import { clientDetailPairs, contactLine, employeeDetailPairs } from "./personDetails";
import "./people.css";

type PersonDetailsProps = {
  kind: "clients" | "employees";
  row: Client | Employee;
  close: () => void;
  /** Offered for clients: shows this client's work-order history. */
  onHistory?: () => void;
};

/** The read-only details of a client or an employee. */
export function PersonDetails({ kind, row, close, onHistory }: PersonDetailsProps) {
  const pairs = kind === "clients" ? clientDetailPairs(row as Client) : employeeDetailPairs(row as Employee);
  const photo = textOf(row.profilePhoto);
  const fields: DetailPair[] = [
    ...(photo ? [["Profile Picture", <img key="photo" className="people-details-photo" src={photo} alt={textOf(row.name) || "Avatar"} />] as const] : []),
    ...pairs,
  ];
  const contacts = kind === "clients" && Array.isArray(row.contacts) ? row.contacts.filter(isRecord) : [];
  return (
    <SavedDetailsCard
      title={kind === "clients" ? "Client Details" : "Employee Details"}
      fields={fields}
      close={close}
      actions={
        onHistory && (
          <button type="button" onClick={onHistory}>
            View Work Order History
          </button>
        )
      }
    >
      {contacts.length > 0 && (
        <section className="people-details-contacts" aria-label="Additional Contacts">
          <h3>Additional Contacts</h3>
          <ul>
            {contacts.map((contact, index) => (
              <li key={textOf(contact.id) || index}>
                <strong>{textOf(contact.name)}</strong>
                <small dir="ltr">{contactLine(contact)}</small>
              </li>
            ))}
          </ul>
        </section>
      )}
    </SavedDetailsCard>
  );
}
