import { useRef, useState } from "react";
import { Plus } from "lucide-react";
import { colomboToday } from "../rules/values/dates";
import { planForm } from "../rules/schedule/maintenance";
import type { Workspace } from "../rules/state/workspace";
import { failureMessage } from "../rules/values/failure";
import { textOf, type JsonRecord } from "../rules/values/json";
import { DirectoryFilters } from "../widgets/DirectoryFilters";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { useMessageLine } from "../widgets/useMessageLine";
import { MessageLine } from "../widgets/MessageLine";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import type { ScreenProps } from "../screenContract/screenProps";
import { StatusBadge } from "../widgets/StatusBadge";
import { useFocusBack } from "../widgets/useFocusBack";
import { MaintenancePlanEditor } from "./MaintenancePlanEditor";
import { DUE_STATES, dueState, initialPlanStatus, newPlanForm, planDetails, planRows } from "./maintenancePlans";
import { backend } from "../widgets/backend";
import "./schedule.css";

type MaintenanceProps = Pick<ScreenProps, "workspace" | "action" | "open" | "initialFilter">;

/** The page "maintenance", drawn anew for each filter the overview hands it. */
export function MaintenancePage(props: ScreenProps) {
  return <MaintenancePlansScreen key={props.initialFilter} {...props} />;
}

/** The plans with their due states, details, editor and "Create Visit". */
export function MaintenancePlansScreen({ workspace, action, open, initialFilter }: MaintenanceProps) {
  const state = workspace.state;
  const [query, setQuery] = useState("");
  const [status, setStatus] = useState(() => initialPlanStatus(initialFilter));
  const [error, setError, errorTurn] = useMessageLine();
  const [creating, setCreating] = useState(false);
  const creatingRef = useRef(false);
  // The rows' buttons are disabled while a visit is created: the one pressed has the focus back.
  const holdFocus = useFocusBack(creating);
  const [editing, setEditing] = useState<JsonRecord | null>(null);
  const [shown, setShown] = useState<JsonRecord | null>(null);
  const today = colomboToday();
  const rows = planRows(state, { query, status }, today);
  const nameOf = (collection: "clients" | "services", id: unknown) => textOf(state[collection].find((record) => record.id === id)?.name);

  const createVisit = async (plan: JsonRecord) => {
    if (creatingRef.current) return;
    creatingRef.current = true;
    holdFocus();
    setCreating(true);
    setError("");
    try {
      const order = await action("generate", { id: plan.id, occurrence: plan.nextDue });
      open("orders", order);
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      creatingRef.current = false;
      setCreating(false);
    }
  };

  // The plan is saved as an edit of the form the editor began from.
  const savePlan = async (form: JsonRecord, openedForm: JsonRecord) => {
    await action("save", { collection: "maintenance", data: form }, { collection: "maintenance", data: openedForm });
    setEditing(null);
  };

  // The plan's form as stored now, for the editor to go on from after another window stored first.
  const storedPlanForm = async (opened: JsonRecord) => {
    if (textOf(opened.id) === "") return opened;
    const plan = (await backend().stored<Workspace>()).state.maintenance.find((candidate) => candidate.id === opened.id);
    return plan && planForm(plan);
  };

  const columns: DirectoryColumn<JsonRecord>[] = [
    {
      label: "Plan ID",
      value: (plan) => (
        <button type="button" className="service-id" onClick={() => setShown(plan)}>
          {textOf(plan.number)}
        </button>
      ),
    },
    { label: "Plan", value: (plan) => textOf(plan.name) },
    { label: "Client", value: (plan) => nameOf("clients", plan.clientId) },
    { label: "Next Due", value: (plan) => textOf(plan.nextDue) },
    { label: "Status", value: (plan) => <StatusBadge value={dueState(plan, today)} /> },
    {
      label: "Action",
      pinned: true,
      value: (plan) => (
        <div className="compact-row-actions">
          <button type="button" className="service-edit" disabled={creating} onClick={() => setEditing(planForm(plan))}>
            Edit
          </button>
          <button type="button" disabled={creating || plan.active === false} onClick={() => createVisit(plan)}>
            Create Visit
          </button>
        </div>
      ),
    },
  ];

  return (
    <div className="maintenance-module">
      <div className="page-heading">
        <div>
          <span className="eyebrow">QUORIN / WORKSPACE</span>
          <h1>Maintenance</h1>
          <p>Recurring care plans linked to clients, services and equipment.</p>
        </div>
        <div className="actions">
          <button type="button" className="primary" onClick={() => setEditing(newPlanForm(today))}>
            <Plus size={16} aria-hidden="true" />
            New Maintenance Plan
          </button>
        </div>
      </div>
      <section className="panel directory refined-directory" aria-label="Maintenance Plans">
        <DirectoryFilters
          className="directory-filters"
          search={query}
          setSearch={setQuery}
          searchLabel="Search Maintenance"
          placeholder="Plan ID, client or service…"
          searchType="search"
          selectLabel="Status"
          selectName="Maintenance Status"
          choice={status}
          setChoice={setStatus}
          allLabel="All Plans"
          choices={DUE_STATES.map((state) => ({ value: state, label: state }))}
        />
        <MessageLine message={error} turn={errorTurn} />
        <DirectoryTable rows={rows} columns={columns} label="Maintenance Table" resetKey={JSON.stringify([query, status])} />
      </section>
      {shown && <SavedDetailsCard title="Maintenance Plan Details" fields={planDetails(state, shown, today)} close={() => setShown(null)} />}
      {editing && (
        <MaintenancePlanEditor initial={editing} reopen={() => storedPlanForm(editing)} state={state} close={() => setEditing(null)} save={savePlan} />
      )}
    </div>
  );
}
