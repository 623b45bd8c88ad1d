import { useState } from "react";
import { Plus } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { timestampOf } from "../rules/values/dates";
import type { JsonRecord } from "../rules/values/json";
import { buildService, type Service } from "../rules/catalogs/services";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import type { ScreenProps } from "../screenContract/screenProps";
import { openOnStored } from "../widgets/openOnStored";
import { StatusPopover } from "../widgets/StatusPopover";
import { ACTIVE_FILTERS, activeLabel, catalogMoney, countLine } from "./catalogRows";
import { reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { persistServiceCatalog, storedCatalogWorkspace } from "./catalogSaves";
import { CatalogHeading } from "./CatalogHeading";
import { CatalogDirectory } from "./CatalogTable";
import type { DirectoryColumn } from "../widgets/DirectoryTable";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { ServiceEditor } from "./ServiceEditor";
import { newServiceForm, serviceDurationText, serviceRows, serviceToForm, type ServiceFilters } from "./serviceRows";
import { catalogOf, useCatalogList } from "./useCatalogList";
import { useFilters } from "./useFilters";
import "./catalogs.css";
import { SERVICE_SCHEMA, shownMember } from "../rules/state/recordSchemas";

const NO_FILTERS: ServiceFilters = { search: "", status: "All" };
const servicesOf = (workspace: Workspace) => catalogOf<Service>(workspace, "services");
const serviceFormIn = (workspace: Workspace, id: string): JsonRecord | undefined => {
  const service = servicesOf(workspace).find((entry) => entry.id === id);
  return service && serviceToForm(service);
};

/** The service catalog: its directory, the editor, the details and a status menu per row. */
export function ServicesScreen({ workspace, apply, storedNow, notify }: ScreenProps) {
  const { filters, filter, clear, resetKey } = useFilters(NO_FILTERS);
  const [editor, setEditor] = useState<OpenedForm<JsonRecord, Workspace> | null>(null);
  const [details, setDetails] = useState<Service | null>(null);
  const { saveList, saveForm, sentRecord, error, errorTurn } = useCatalogList<Service>(workspace, apply, editor, { key: "services", persist: persistServiceCatalog });
  const services = servicesOf(workspace);
  const rows = serviceRows(services, filters);

  const saveService = async (form: JsonRecord, opened: OpenedForm<JsonRecord, Workspace>) => {
    await saveForm(form, opened, buildService);
    setEditor(null);
    notify("Service Saved");
  };

  const changeStatus = (service: Service, status: string) =>
    saveList(services.map((entry) => (entry.id === service.id ? { ...service, active: status === "Active", updatedAt: timestampOf() } : entry)));

  const newService = (
    <button type="button" className="primary" onClick={() => setEditor({ form: newServiceForm(), base: workspace })}>
      <Plus size={16} aria-hidden="true" />
      New Service
    </button>
  );

  const columns: DirectoryColumn<Service>[] = [
    {
      label: "Service ID",
      value: (service) => (
        <button type="button" className="text-button catalog-number" onClick={() => setDetails(service)}>
          {shownMember(SERVICE_SCHEMA, service, "number")}
        </button>
      ),
    },
    {
      label: "Service Name",
      value: (service) => {
        const instructions = shownMember(SERVICE_SCHEMA, service, "defaultInstructions");
        return (
          <>
            <strong>{shownMember(SERVICE_SCHEMA, service, "name")}</strong>
            {instructions && (
              <span className="catalog-snippet" title={instructions}>
                {instructions}
              </span>
            )}
          </>
        );
      },
    },
    {
      label: "Standard Fee",
      value: (service) => {
        const pricingType = shownMember(SERVICE_SCHEMA, service, "pricingType");
        return (
          <>
            <span className="catalog-amount">{catalogMoney(service.standardFeeCents)}</span>
            {pricingType && <small>{pricingType}</small>}
          </>
        );
      },
    },
    { label: "Estimated Duration", value: (service) => serviceDurationText(service.estimatedDuration) },
    {
      label: "Status",
      value: (service) => {
        const status = activeLabel(service.active);
        return (
          <StatusPopover
            id={shownMember(SERVICE_SCHEMA, service, "number") || shownMember(SERVICE_SCHEMA, service, "id")}
            value={status}
            options={["Active", "Inactive"]}
            className={`service-status ${service.active === false ? "is-inactive" : "is-active"}`}
            change={(choice) => changeStatus(service, choice)}
          />
        );
      },
    },
    { label: "Action", pinned: true, value: (service) => <button type="button" onClick={() => void openOnStored(storedNow, servicesOf, service, (held, stored) => setEditor({ form: serviceToForm(held), base: stored }))}>Edit</button> },
  ];

  return (
    <div className="catalog-page service-page">
      <CatalogHeading title="Services" line="Standardize your service offerings, rates, and checklists.">
        {newService}
      </CatalogHeading>
      <CatalogDirectory
        label="Services Directory"
        clear={clear}
        extra={newService}
        filters={
          <>
            <SearchField value={filters.search} change={(search) => filter({ search })} placeholder="ex: Search by Service ID or Name..." />
            <ChoiceField label="Status" value={filters.status} options={ACTIVE_FILTERS} change={(status) => filter({ status })} />
          </>
        }
        error={error}
        errorTurn={errorTurn}
        rows={rows}
        columns={columns}
        count={countLine(rows.length, "Service", "Services")}
        empty="No Matching Services"
        resetKey={resetKey}
      />
      {editor && (
        <ServiceEditor
          opened={editor}
          reopen={reopenIn(storedCatalogWorkspace, editor.form, serviceFormIn)}
          number={sentRecord.numberOf(services, editor.form, "SRV")}
          close={() => setEditor(null)}
          save={saveService}
        />
      )}
      {details && (
        <SavedDetailsCard
          title="Service Details"
          fields={[
            ["Service ID", shownMember(SERVICE_SCHEMA, details, "number")],
            ["Service Name", shownMember(SERVICE_SCHEMA, details, "name")],
            ["Description", shownMember(SERVICE_SCHEMA, details, "description")],
            ["Status", activeLabel(details.active)],
            ["Pricing Type", shownMember(SERVICE_SCHEMA, details, "pricingType")],
            ["Standard Fee", catalogMoney(details.standardFeeCents)],
            ["Estimated Duration", serviceDurationText(details.estimatedDuration)],
            ["Default Instructions", shownMember(SERVICE_SCHEMA, details, "defaultInstructions")],
          ]}
          close={() => setDetails(null)}
        />
      )}
    </div>
  );
}
