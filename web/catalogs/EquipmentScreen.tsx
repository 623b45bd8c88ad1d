import { useState } from "react";
import { Plus } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { EQUIPMENT_STATUSES, buildEquipment, equipmentWarrantyStatus } from "../rules/catalogs/equipment";
import type { Equipment } from "../rules/state/storedRecords";
import type { JsonRecord } from "../rules/values/json";
import type { ScreenProps } from "../screenContract/screenProps";
import { openOnStored } from "../widgets/openOnStored";
import { statusClass } from "../widgets/StatusBadge";
import { StatusPopover } from "../widgets/StatusPopover";
import { useColomboToday } from "../widgets/useColomboToday";
import { reopenIn, type OpenedForm } from "../widgets/useEditingRoad";
import { persistRegistry, storedCatalogWorkspace } from "./catalogSaves";
import { CatalogHeading } from "./CatalogHeading";
import { CatalogTabs } from "./CatalogTabs";
import { CatalogDirectory } from "./CatalogTable";
import type { DirectoryColumn } from "../widgets/DirectoryTable";
import { ChoiceField, SearchField } from "./CatalogFilters";
import { EquipmentDetails } from "./EquipmentDetails";
import { EquipmentEditor } from "./EquipmentEditor";
import { EQUIPMENT_TABS, NO_EQUIPMENT_FILTERS, WARRANTY_FILTERS, equipmentRows, equipmentStatusText, equipmentWarrantyId, type EquipmentTab } from "./equipmentRows";
import { catalogOf, useCatalogList } from "./useCatalogList";
import { useFilters } from "./useFilters";
import "./catalogs.css";
import { EQUIPMENT_SCHEMA, shownMember } from "../rules/state/recordSchemas";

const HEADINGS: Record<EquipmentTab, { title: string; line: string; directory: string }> = {
  Equipment: { title: "Equipment", line: "Manage equipment, technical details, and availability.", directory: "Equipment Directory" },
  Warranty: { title: "Warranty", line: "Review installation dates, warranty coverage, and upcoming expiry.", directory: "Warranty Directory" },
};

type EditorRequest = { form: JsonRecord; base: Workspace; stored: Equipment | null; section: 0 | 1 };
type DetailsRequest = { equipment: Equipment; warrantyView: boolean };

const equipmentOf = (workspace: Workspace) => catalogOf<Equipment>(workspace, "equipment");
const equipmentFormIn = (workspace: Workspace, id: string): JsonRecord | undefined => {
  const item = equipmentOf(workspace).find((entry) => entry.id === id);
  return item && { ...item };
};

/** The equipment registry: its directory, its warranty view, the editor and the details. */
export function EquipmentScreen({ workspace, apply, storedNow, notify }: ScreenProps) {
  const today = useColomboToday();
  const [tab, setTab] = useState<EquipmentTab>("Equipment");
  const { filters, filter, clear, resetKey } = useFilters(NO_EQUIPMENT_FILTERS);
  const [editor, setEditor] = useState<EditorRequest | null>(null);
  const [details, setDetails] = useState<DetailsRequest | null>(null);
  const { saveList, saveForm, sentRecord, error, errorTurn } = useCatalogList<Equipment>(workspace, apply, editor, {
    key: "equipment",
    persist: (base, list) => persistRegistry(base, { equipment: list, serviceZones: base.state.serviceZones ?? [] }),
  });
  const equipment = equipmentOf(workspace);
  const rows = equipmentRows(equipment, { tab, ...filters }, today);

  const saveItem = async (form: JsonRecord, opened: OpenedForm<JsonRecord, Workspace>) => {
    await saveForm(form, opened, buildEquipment);
    setEditor(null);
    notify("Equipment Saved");
  };

  const changeStatus = (item: Equipment, status: string) =>
    saveList(equipment.map((entry) => (entry.id === item.id ? buildEquipment({ ...item, status }, item, equipment) : entry)));

  const edit = (item: Equipment, section: 0 | 1) =>
    void openOnStored(storedNow, equipmentOf, item, (held, stored) => setEditor({ form: { ...held }, base: stored, stored: held, section }));
  const numberButton = (item: Equipment, label: string, warrantyView: boolean) => (
    <button type="button" className="text-button catalog-number" onClick={() => setDetails({ equipment: item, warrantyView })}>
      {label}
    </button>
  );
  const equipmentCell = (item: Equipment) => (
    <span className="catalog-name-cell">
      {item.photo && <img className="catalog-thumb" src={item.photo} alt="" />}
      <strong>{shownMember(EQUIPMENT_SCHEMA, item, "name")}</strong>
    </span>
  );

  const columns: DirectoryColumn<Equipment>[] =
    tab === "Equipment"
      ? [
          { label: "Equipment ID", value: (item) => numberButton(item, shownMember(EQUIPMENT_SCHEMA, item, "number"), false) },
          { label: "Equipment", value: equipmentCell },
          { label: "Type", value: (item) => shownMember(EQUIPMENT_SCHEMA, item, "type") },
          {
            label: "Status",
            value: (item) => (
              <StatusPopover id={shownMember(EQUIPMENT_SCHEMA, item, "number")} value={equipmentStatusText(item.status)} options={EQUIPMENT_STATUSES} change={(status) => changeStatus(item, status)} />
            ),
          },
          { label: "Action", pinned: true, value: (item) => <button type="button" onClick={() => edit(item, 0)}>Edit</button> },
        ]
      : [
          { label: "Warranty ID", value: (item) => numberButton(item, equipmentWarrantyId(shownMember(EQUIPMENT_SCHEMA, item, "number")), true) },
          { label: "Equipment", value: equipmentCell },
          { label: "Installation Date", value: (item) => shownMember(EQUIPMENT_SCHEMA, item, "installationDate") },
          { label: "Warranty Expiry", value: (item) => shownMember(EQUIPMENT_SCHEMA, item, "warrantyExpiry") },
          {
            label: "Warranty Status",
            value: (item) => {
              const status = equipmentWarrantyStatus(item, today);
              return <span className={`badge warranty-badge ${statusClass(status)}`}>{status}</span>;
            },
          },
          { label: "Action", pinned: true, value: (item) => <button type="button" onClick={() => edit(item, 1)}>Edit</button> },
        ];

  const heading = HEADINGS[tab];
  return (
    <div className="catalog-page registry-page">
      <CatalogTabs label="Equipment Tables" tabs={EQUIPMENT_TABS} current={tab} change={setTab} />
      <CatalogHeading title={heading.title} line={heading.line}>
        {tab === "Equipment" && (
          <button type="button" className="primary" onClick={() => setEditor({ form: { status: "Active" }, base: workspace, stored: null, section: 0 })}>
            <Plus size={16} aria-hidden="true" />
            Add Equipment
          </button>
        )}
      </CatalogHeading>
      <CatalogDirectory
        label={heading.directory}
        clear={clear}
        filters={
          <>
            <SearchField value={filters.search} change={(search) => filter({ search })} placeholder="ex: Search by Equipment ID, Name, Model, or Serial..." />
            <ChoiceField label="Status" value={filters.status} options={["All", ...EQUIPMENT_STATUSES]} change={(status) => filter({ status })} />
            {tab === "Warranty" && <ChoiceField label="Warranty" value={filters.warranty} options={WARRANTY_FILTERS} change={(warranty) => filter({ warranty })} />}
          </>
        }
        error={error}
        errorTurn={errorTurn}
        rows={rows}
        columns={columns}
        count={`${rows.length} Matching Equipment`}
        empty="No Matching Equipment"
        resetKey={`${tab}:${resetKey}`}
      />
      {editor && (
        <EquipmentEditor
          opened={{ form: editor.form, base: editor.base }}
          reopen={reopenIn(storedCatalogWorkspace, editor.form, equipmentFormIn)}
          initialSection={editor.section}
          number={sentRecord.numberOf(equipment, editor.form, "EQP")}
          stored={editor.stored}
          close={() => setEditor(null)}
          save={saveItem}
        />
      )}
      {details && <EquipmentDetails equipment={details.equipment} warrantyView={details.warrantyView} today={today} close={() => setDetails(null)} />}
    </div>
  );
}
