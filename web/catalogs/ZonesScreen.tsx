import { useState } from "react";
import { Plus } from "lucide-react";
import type { Workspace } from "../rules/workspace";
import { commitAssignedZones } from "../rules/backendClient";
import { nextRecordNumber } from "../rules/recordNumbers";
import { assignZones, buildServiceZone, type ServiceZone } from "../rules/serviceZones";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import type { ScreenProps } from "../screenContract/screenProps";
import { StatusPopover } from "../widgets/StatusPopover";
import { ACTIVE_FILTERS, activeLabel } from "./catalogRows";
import { applyCatalogs, persistRegistry } from "./catalogSaves";
import { CatalogHeading } from "./CatalogHeading";
import { CatalogDirectory } from "./CatalogTable";
import type { DirectoryColumn } from "../widgets/DirectoryTable";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { useCatalogSave } from "./useCatalogSave";
import { useFilters } from "./useFilters";
import { ServiceZoneEditor } from "./ZoneEditor";
import { newZoneForm, zoneCoverage, zoneRows, zoneToForm, type ZoneFilters, type ZoneForm } from "./zoneForm";
import "./catalogs.css";

const NO_FILTERS: ZoneFilters = { search: "", status: "All" };
const zonesOf = (workspace: Workspace) => (workspace.state.serviceZones ?? []) as ServiceZone[];

/** The service zones: their directory, the editor and the details. */
export function ServiceZonesScreen({ workspace, apply, notify }: ScreenProps) {
  const { filters, filter, clear, resetKey } = useFilters(NO_FILTERS);
  const [editor, setEditor] = useState<ZoneForm | null>(null);
  const [details, setDetails] = useState<ServiceZone | null>(null);
  const { save, error } = useCatalogSave(apply);
  const zones = zonesOf(workspace);
  const clients = workspace.state.clients ?? [];
  const rows = zoneRows(zones, filters);

  // The zones are applied only once stored; then every record's zone is stored with them.
  const saveZones = (serviceZones: ServiceZone[]) =>
    save({
      before: workspace,
      persist: () => persistRegistry(workspace, { equipment: workspace.state.equipment ?? [], serviceZones }),
      saved: async () => {
        apply({ ...workspace, state: assignZones({ ...workspace.state, serviceZones }) });
        apply(applyCatalogs((await commitAssignedZones()) as unknown as Workspace));
      },
    });

  const saveZone = async (form: ZoneForm) => {
    const stored = zones.find((zone) => zone.id === form.id) ?? null;
    const record = buildServiceZone(form, stored, zones);
    await saveZones(stored ? zones.map((zone) => (zone.id === stored.id ? record : zone)) : [...zones, record]);
    setEditor(null);
    notify("Service Zone Saved");
  };

  const changeStatus = (zone: ServiceZone, status: string) =>
    saveZones(zones.map((entry) => (entry.id === zone.id ? buildServiceZone({ ...zone, active: status === "Active" }, zone, zones) : entry)));

  const columns: DirectoryColumn<ServiceZone>[] = [
    {
      label: "Zone ID",
      value: (zone) => (
        <button type="button" className="text-button catalog-number" onClick={() => setDetails(zone)}>
          {zone.number}
        </button>
      ),
    },
    { label: "Zone Name", value: (zone) => <strong>{zone.name}</strong> },
    {
      label: "Coverage",
      value: (zone) => {
        const coverage = zoneCoverage(zone, clients);
        return (
          <>
            {coverage.cities}
            <small>{coverage.clients}</small>
          </>
        );
      },
    },
    {
      label: "Status",
      value: (zone) => (
        <StatusPopover id={zone.number ?? zone.id} value={activeLabel(zone.active)} options={["Active", "Inactive"]} change={(status) => changeStatus(zone, status)} />
      ),
    },
    { label: "Action", value: (zone) => <button type="button" onClick={() => setEditor(zoneToForm(zone))}>Edit</button> },
  ];

  return (
    <div className="catalog-page registry-page">
      <CatalogHeading title="Service Zones" line="Manage city coverage and service availability.">
        <button type="button" className="primary" onClick={() => setEditor(newZoneForm(zones))}>
          <Plus size={16} aria-hidden="true" />
          New Service Zone
        </button>
      </CatalogHeading>
      <CatalogDirectory
        label="Service Zones Directory"
        clear={clear}
        filters={
          <>
            <SearchField value={filters.search} change={(search) => filter({ search })} placeholder="ex: Search by Zone ID, Zone Name, or City..." />
            <ChoiceField label="Status" value={filters.status} options={ACTIVE_FILTERS} change={(status) => filter({ status })} />
          </>
        }
        error={error}
        rows={rows}
        columns={columns}
        count={`${rows.length} Matching Service Zones`}
        empty="No Matching Service Zones"
        resetKey={resetKey}
      />
      {editor && (
        <ServiceZoneEditor
          initial={editor}
          number={zones.find((zone) => zone.id === editor.id)?.number ?? nextRecordNumber(zones, "ZON")}
          zones={zones}
          save={saveZone}
          close={() => setEditor(null)}
        />
      )}
      {details && (
        <SavedDetailsCard
          title="Service Zone Details"
          fields={[
            ["Zone ID", details.number],
            ["Zone Name", details.name],
            ["Status", activeLabel(details.active)],
            ["Clients", String(clients.filter((client) => client.zoneId === details.id).length)],
            ["Mapped Cities / Towns", <textarea key="cities" readOnly rows={3} aria-label="Mapped Cities / Towns" value={(details.cities ?? []).join(", ")} />],
            ["Coverage Notes", details.notes],
          ]}
          close={() => setDetails(null)}
        />
      )}
    </div>
  );
}
