import type { WorkspaceState } from "../../rules/state/workspaceState";
import { MaterialRows } from "../widgets/MaterialRows";
import { ResourceCards } from "../widgets/ResourceCards";
import { EquipmentCard } from "./EquipmentCard";
import { TeamCard } from "./TeamCard";
import { FIELD_ID, type ReadOnlyField, type WorkOrderForm } from "./workOrderForm";
import type { ShownEntry } from "../../widgets/useShownEntries";

type ResourcesSectionProps = {
  state: WorkspaceState;
  form: WorkOrderForm;
  change: (form: WorkOrderForm) => void;
  readOnly: ReadOnlyField;
  card: number;
  showCard: (card: number) => void;
  /** The product line shown, and its setter. */
  productLine: ShownEntry;
};

/** Resources & Team: equipment, products and the assignment. */
export function ResourcesSection({ state, form, change, readOnly, card, showCard, productLine }: ResourcesSectionProps) {
  return (
    <ResourceCards active={card} change={showCard}>
      <EquipmentCard state={state} form={form} change={change} readOnly={readOnly} />
      <section className="resource-card" aria-label="Products">
        <MaterialRows state={state} draft={form} change={change} readOnly={readOnly("materialLines")} paged={productLine} id={FIELD_ID.materialDraft} />
      </section>
      <TeamCard state={state} form={form} change={change} readOnly={readOnly} />
    </ResourceCards>
  );
}
