import { useEffect, useRef, useState } from "react";
import { Plus } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { sameJson } from "../rules/values/canonicalJson";
import { assignZones, buildServiceZone } from "../rules/catalogs/serviceZones";
import type { ServiceZone } from "../rules/state/storedRecords";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import type { ScreenProps } from "../screenContract/screenProps";
import { openOnStored } from "../widgets/openOnStored";
import { StatusPopover } from "../widgets/StatusPopover";
import { FOCUSABLE_CONTROLS, keepFocusOnRemoval } from "../widgets/focusAfterRemoval";
import { useFocusBack } from "../widgets/useFocusBack";
import { useMessageLine } from "../widgets/useMessageLine";
import { ACTIVE_FILTERS, activeLabel } from "./catalogRows";
import { reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import { persistRegistry, storedCatalogWorkspace } from "./catalogSaves";
import { CatalogHeading } from "./CatalogHeading";
import { CatalogDirectory } from "./CatalogTable";
import type { DirectoryColumn } from "../widgets/DirectoryTable";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { catalogOf, useCatalogList } from "./useCatalogList";
import { useFilters } from "./useFilters";
import { ServiceZoneEditor } from "./ZoneEditor";
import { newZoneForm, zoneCoverage, zoneRows, zoneToForm, type ZoneFilters, type ZoneForm } from "./zoneForm";
import { backend } from "../widgets/backend";
import "./catalogs.css";
import { MessageLine } from "../widgets/MessageLine";
import { SERVICE_ZONE_SCHEMA, shownMember, shownTexts } from "../rules/state/recordSchemas";

const NO_FILTERS: ZoneFilters = { search: "", status: "All" };
const zonesOf = (workspace: Workspace) => catalogOf<ServiceZone>(workspace, "serviceZones");
const zoneFormIn = (workspace: Workspace, id: string): ZoneForm | undefined => {
  const zone = zonesOf(workspace).find((entry) => entry.id === id);
  return zone && zoneToForm(zone);
};

const persistZones = (base: Workspace, serviceZones: ServiceZone[]) => persistRegistry(base, { equipment: base.state.equipment ?? [], serviceZones });

export const RECORD_ZONES_NOT_STORED = "Service Zones Saved, But The Zones Of Clients, Sites, Employees, Requests And Work Orders Could Not Be Updated.";

/** The service zones: their directory, the editor and the details. */
export function ServiceZonesScreen({ workspace, apply, storedNow, notify }: ScreenProps) {
  const { filters, filter, clear, resetKey } = useFilters(NO_FILTERS);
  const [editor, setEditor] = useState<OpenedForm<ZoneForm, Workspace> | null>(null);
  const [details, setDetails] = useState<ServiceZone | null>(null);
  const { save, saveForm, sentRecord, error, errorTurn } = useCatalogList<ServiceZone>(workspace, apply, editor, { key: "serviceZones", persist: persistZones });
  const [unassigned, setUnassigned, unassignedTurn] = useMessageLine();
  const [assigning, setAssigning] = useState(false);
  const holdFocus = useFocusBack(assigning);
  // "Try Again" goes with its line once the zones are stored: the focus then
  // goes to what stands in its place.
  const pageRef = useRef<HTMLDivElement>(null);
  useEffect(() => (pageRef.current ? keepFocusOnRemoval(pageRef.current, FOCUSABLE_CONTROLS) : undefined), []);
  const zones = zonesOf(workspace);
  const clients = workspace.state.clients ?? [];
  const rows = zoneRows(zones, filters);

  // Every record's zone stored as the stored zones give it. The zones are
  // stored by then: a failure here says so, and only this is tried again.
  const storeRecordZones = async () => {
    setAssigning(true);
    try {
      apply(applyCatalogs((await backend().assignZones()) as unknown as Workspace));
      setUnassigned("");
    } catch {
      setUnassigned(RECORD_ZONES_NOT_STORED);
    } finally {
      setAssigning(false);
    }
  };

  // The zones are applied only once stored; then every record's zone is stored
  // with them. A save whose wait ran out may still store `changed`: once the
  // stored workspace shows it did, the records' zones follow as on the saved road.
  const saveZones = (serviceZones: ServiceZone[], changed: ServiceZone, base = workspace) =>
    save({
      before: base,
      persist: () => persistZones(base, serviceZones),
      saved: async () => {
        apply({ ...base, state: assignZones({ ...base.state, serviceZones }) });
        await storeRecordZones();
      },
      showStored: async (stored) => {
        apply(stored);
        if (zonesOf(stored).some((zone) => sameJson(zone, changed))) await storeRecordZones();
      },
    });

  const saveZone = async (form: ZoneForm, opened: OpenedForm<ZoneForm, Workspace>) => {
    await saveForm(form, opened, buildServiceZone, saveZones);
    setEditor(null);
    notify("Service Zone Saved");
  };

  const changeStatus = (zone: ServiceZone, status: string) => {
    const record = buildServiceZone({ ...zone, active: status === "Active" }, zone, zones);
    return saveZones(zones.map((entry) => (entry.id === zone.id ? record : entry)), record);
  };

  const columns: DirectoryColumn<ServiceZone>[] = [
    {
      label: "Zone ID",
      value: (zone) => (
        <button type="button" className="text-button catalog-number" onClick={() => setDetails(zone)}>
          {shownMember(SERVICE_ZONE_SCHEMA, zone, "number")}
        </button>
      ),
    },
    { label: "Zone Name", value: (zone) => <strong>{shownMember(SERVICE_ZONE_SCHEMA, zone, "name")}</strong> },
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
        <StatusPopover id={shownMember(SERVICE_ZONE_SCHEMA, zone, "number") || shownMember(SERVICE_ZONE_SCHEMA, zone, "id")} value={activeLabel(zone.active)} options={["Active", "Inactive"]} change={(status) => changeStatus(zone, status)} />
      ),
    },
    { label: "Action", pinned: true, value: (zone) => <button type="button" onClick={() => void openOnStored(storedNow, zonesOf, zone, (held, stored) => setEditor({ form: zoneToForm(held), base: stored }))}>Edit</button> },
  ];

  return (
    <div className="catalog-page registry-page" ref={pageRef}>
      <CatalogHeading title="Service Zones" line="Manage city coverage and service availability.">
        <button type="button" className="primary" onClick={() => setEditor({ form: newZoneForm(zones), base: workspace })}>
          <Plus size={16} aria-hidden="true" />
          New Service Zone
        </button>
      </CatalogHeading>
      <MessageLine message={unassigned} turn={unassignedTurn}>
        {" "}
        <button
          type="button"
          disabled={assigning}
          onClick={() => {
            holdFocus();
            void storeRecordZones();
          }}
        >
          Try Again
        </button>
      </MessageLine>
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
        errorTurn={errorTurn}
        rows={rows}
        columns={columns}
        count={`${rows.length} Matching Service Zones`}
        empty="No Matching Service Zones"
        resetKey={resetKey}
      />
      {editor && (
        <ServiceZoneEditor
          opened={editor}
          reopen={reopenIn(storedCatalogWorkspace, editor.form, zoneFormIn)}
          number={sentRecord.numberOf(zones, editor.form, "ZON")}
          zones={zones}
          stored={sentRecord.storedOf(zones, editor.form)}
          save={saveZone}
          close={() => setEditor(null)}
        />
      )}
      {details && (
        <SavedDetailsCard
          title="Service Zone Details"
          fields={[
            ["Zone ID", shownMember(SERVICE_ZONE_SCHEMA, details, "number")],
            ["Zone Name", shownMember(SERVICE_ZONE_SCHEMA, details, "name")],
            ["Status", activeLabel(details.active)],
            ["Clients", String(clients.filter((client) => client.zoneId === details.id).length)],
            ["Mapped Cities / Towns", <textarea key="cities" readOnly rows={3} aria-label="Mapped Cities / Towns" value={shownTexts(SERVICE_ZONE_SCHEMA, details, "cities").join(", ")} />],
            ["Coverage Notes", shownMember(SERVICE_ZONE_SCHEMA, details, "notes")],
          ]}
          close={() => setDetails(null)}
        />
      )}
    </div>
  );
}
