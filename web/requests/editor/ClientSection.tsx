import { useMemo } from "react";
import { UserPlus } from "lucide-react";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { PersonAvatar } from "../../widgets/PersonAvatar";
import { SearchSelect } from "../../widgets/SearchSelect";
import { clientSearchText, clientSuggestionDetail, clientSuggestionName, customerAddressLine, customerContactLine } from "./clientChoices";
import { typeClient } from "./requestForm";
import { requestFieldId } from "./sectionChecks";
import type { SectionProps } from "./sectionProps";

type ClientSectionProps = SectionProps & {
  choose: (client: JsonRecord) => void;
  /** Opens the client editor on a saved client, or on a new one (a record without an id). */
  editClient: (client: JsonRecord) => void;
};

export function ClientSection({ form, change, state, choose, editClient }: ClientSectionProps) {
  const clients = state.clients as JsonRecord[];
  // Worked out once per client list, not on every keystroke.
  const searchTexts = useMemo(() => new Map(clients.map((client) => [client, clientSearchText(client)])), [clients]);
  const client = form.clientId ? clients.find((candidate) => candidate.id === form.clientId) : undefined;
  return (
    <section className="request-section">
      <div className="request-client-picker">
        <SearchSelect
          id={requestFieldId("client")}
          label="Client"
          value={form.customer.name}
          selectedId={form.clientId}
          options={clients}
          searchText={(option) => searchTexts.get(option) ?? ""}
          placeholder="ex: Search By Client ID, Name Or Phone..."
          empty="No Matching Clients. Use New Client To Register."
          onChange={(text) => change(typeClient(form, text))}
          onSelect={choose}
          optionName={clientSuggestionName}
          renderOption={(option) => (
            <span className="request-suggestion">
              <PersonAvatar photo={textOf(option.profilePhoto)} name={option.name} />
              <span>
                <strong>{textOf(option.name)}</strong>
                <small>{clientSuggestionDetail(option)}</small>
              </span>
            </span>
          )}
        />
        <button type="button" className="request-new-client" onClick={() => editClient({ name: form.clientId ? "" : form.customer.name })}>
          <UserPlus size={16} aria-hidden="true" />
          New Client
        </button>
      </div>
      {client && (
        <div className="request-client-card">
          <PersonAvatar photo={textOf(client.profilePhoto)} name={form.customer.name} />
          <div className="request-client-lines">
            <strong>{form.customer.name}</strong>
            {textOf(client.clientType) && <span>{textOf(client.clientType)}</span>}
            <span>{customerContactLine(form.customer)}</span>
            <span>{customerAddressLine(form.customer)}</span>
            <span className="people-zone-pill">{textOf(client.number)}</span>
          </div>
          <button type="button" onClick={() => editClient(client)}>
            Edit Client
          </button>
        </div>
      )}
    </section>
  );
}
