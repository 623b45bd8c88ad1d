import { useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { clientFormIn, clientToForm, type ClientForm } from "../rules/people/clients";
import type { Client } from "../rules/state/storedRecords";
import { textOf } from "../rules/values/json";
import { formatPhone } from "../rules/values/phones";
import { nextRecordNumber } from "../rules/state/recordNumbers";
import { zoneFinder } from "../rules/catalogs/serviceZones";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { EmailText } from "../widgets/EmailText";
import { PersonAvatar } from "../widgets/PersonAvatar";
import type { ScreenProps } from "../screenContract/screenProps";
import type { Workspace } from "../rules/state/workspace";
import { editBase, reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { ClientEditor } from "../widgets/personEditor/ClientEditor";
import { addressLines, clientDirectoryRows, filterZones, zonePillName } from "./clientDirectory";
import { ClientOrderHistory } from "./ClientOrderHistory";
import { DirectoryFilters } from "../widgets/DirectoryFilters";
import { saveClient, storedPeopleWorkspace } from "../widgets/peopleSaves";
import { openOnStored } from "../widgets/openOnStored";
import { PersonDetails } from "./PersonDetails";
import "./people.css";

type Tab = "clients" | "history";

/** The clients page: the directory with its editor and details, and the work-order history. */
export function ClientsScreen({ workspace, apply, storedNow, notify, openOrder }: ScreenProps) {
  const state = workspace.state;
  const clients = state.clients ?? [];
  const [tab, setTab] = useState<Tab>("clients");
  const [search, setSearch] = useState("");
  const [zoneId, setZoneId] = useState("");
  const [form, setForm] = useState<OpenedForm<ClientForm, Workspace> | null>(null);
  const [details, setDetails] = useState<Client | null>(null);
  const [historyClient, setHistoryClient] = useState("");

  const rows = useMemo(() => clientDirectoryRows(clients, { search, zoneId }), [clients, search, zoneId]);
  const zoneChoices = useMemo(
    () => filterZones(state.serviceZones ?? []).map((zone) => ({ value: zone.id, label: textOf(zone.name) })),
    [state.serviceZones],
  );
  const zoneOf = useMemo(() => zoneFinder(state.serviceZones ?? []), [state.serviceZones]);

  const edit = (client: Partial<Client>) => setForm({ form: clientToForm(client, state), base: workspace });
  const editStored = (client: Client) =>
    openOnStored(storedNow, (stored) => stored.state.clients ?? [], client, (held, stored) => setForm({ form: clientToForm(held, stored.state), base: stored }));
  const formNumber = (open: ClientForm) =>
    textOf(clients.find((client) => client.id === open.id)?.number) || nextRecordNumber(clients, "CLT");

  // The edit is built on the workspace the editor read its client from.
  const save = async (open: ClientForm, opened: OpenedForm<ClientForm, Workspace>) => {
    await saveClient(editBase(opened, workspace), open, apply);
    setForm(null);
    notify("Client Saved");
  };

  const columns: DirectoryColumn<Client>[] = [
    {
      label: "Client ID",
      value: (client) => (
        <button type="button" className="people-link" onClick={() => setDetails(client)}>
          {textOf(client.number)}
        </button>
      ),
    },
    {
      label: "Client",
      value: (client) => (
        <div className="people-person">
          <PersonAvatar photo={textOf(client.profilePhoto)} name={client.name} />
          <div>
            <strong>{textOf(client.name)}</strong>
            {textOf(client.companyName) && <small>{textOf(client.companyName)}</small>}
          </div>
        </div>
      ),
    },
    {
      label: "Contact",
      value: (client) => {
        const phone = formatPhone(client.phone) || formatPhone(client.mobile);
        if (!phone && !textOf(client.email)) return "—";
        return (
          <div className="people-stack">
            <strong dir="ltr">{phone}</strong>
            {textOf(client.email) && (
              <small>
                <EmailText email={textOf(client.email)} />
              </small>
            )}
          </div>
        );
      },
    },
    {
      label: "Address & Zone",
      value: (client) => {
        const zone = zonePillName(client, zoneOf);
        return (
          <div className="people-address">
            <span>{addressLines(client)}</span>
            <small className="people-muted">{textOf(client.city) || "—"}</small>
            {zone && <span className="people-zone-pill">{zone}</span>}
          </div>
        );
      },
    },
    {
      label: "Action",
      pinned: true,
      value: (client) => (
        <button type="button" onClick={() => void editStored(client)}>
          Edit
        </button>
      ),
    },
  ];

  return (
    <div className="people-page">
      <div className="people-view-tabs" role="tablist" aria-label="Client Sections">
        {(["clients", "history"] as const).map((name) => (
          <button key={name} type="button" role="tab" aria-selected={tab === name} onClick={() => setTab(name)}>
            {name === "clients" ? "Clients" : "Work Order History"}
          </button>
        ))}
      </div>
      <div className="people-heading">
        <div>
          <span className="eyebrow">QUORIN / WORKSPACE</span>
          <h1>Client Management</h1>
          <p>Manage Client Profiles, Service Locations, And Contact Records.</p>
        </div>
        <button type="button" className="primary" onClick={() => edit({})}>
          <Plus size={16} aria-hidden="true" />
          New Client
        </button>
      </div>
      {tab === "clients" ? (
        <section className="panel people-directory" aria-label="Client Directory">
          <DirectoryFilters
            className="people-toolbar"
            search={search}
            setSearch={setSearch}
            searchLabel="Search Clients"
            placeholder="ex: Search by Client ID, Name, NIC, or Contact..."
            selectLabel="Service Zone"
            choice={zoneId}
            setChoice={setZoneId}
            allLabel="All Zones"
            choices={zoneChoices}
          />
          <p className="people-count">{rows.length} Matching Clients</p>
          <DirectoryTable rows={rows} columns={columns} label="Clients" empty="No Matching Clients" resetKey={`${search}\u0000${zoneId}`} />
        </section>
      ) : (
        <ClientOrderHistory key={historyClient} state={state} initialClient={historyClient} openOrder={openOrder} />
      )}
      {form && (
        <ClientEditor
          opened={form}
          reopen={reopenIn(storedPeopleWorkspace, form.form, clientFormIn)}
          number={formNumber(form.form)}
          state={state}
          close={() => setForm(null)}
          save={save}
        />
      )}
      {details && (
        <PersonDetails
          kind="clients"
          row={details}
          close={() => setDetails(null)}
          onHistory={() => {
            setHistoryClient(details.id);
            setTab("history");
            setDetails(null);
          }}
        />
      )}
    </div>
  );
}
