import { textOf } from "../../rules/values/json";
import { workServiceIdOf } from "../../rules/orders/orderFinality";
import type { Service } from "../../rules/catalogs/services";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { Field } from "../../widgets/Field";
import { FIELD_ID, withWorkService, type ReadOnlyField, type WorkOrderForm } from "./workOrderForm";
import { assignmentHelp, employeeChoices, pricingHelp, serviceChoices } from "./workOrderView";

type TeamCardProps = { state: WorkspaceState; form: WorkOrderForm; change: (form: WorkOrderForm) => void; readOnly: ReadOnlyField };

/** The service worked, the employee who works it and the labour hours. */
export function TeamCard({ state, form, change, readOnly }: TeamCardProps) {
  const services = serviceChoices(state, form);
  const employees = employeeChoices(state, form);
  const chooseService = (id: string) => {
    const service = state.services.find((candidate) => candidate.id === id);
    if (service) change(withWorkService(form, service as Service));
  };
  return (
    <section className="resource-card" aria-label="Team">
      <h3>Assigned team</h3>
      <Field label="Service category">
        <select id={FIELD_ID.workServiceId} value={workServiceIdOf(form)} disabled={readOnly("workServiceId")} onChange={(event) => chooseService(event.target.value)}>
          <option value="">Choose A Service</option>
          {services.map((service) => (
            <option key={service.id} value={service.id}>
              {service.name}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Employee">
        <select id={FIELD_ID.employeeId} value={textOf(form.employeeId)} disabled={readOnly("employeeId")} onChange={(event) => change({ ...form, employeeId: event.target.value })}>
          <option value="">Choose An Employee</option>
          {employees.map((employee) => (
            <option key={employee.id} value={employee.id} disabled={employee.disabled}>
              {employee.label}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Labor Hours">
        <input type="number" id={FIELD_ID.labor} min="0" step="0.0001" disabled={readOnly("labor")} value={String(form.labor ?? "")} onChange={(event) => change({ ...form, labor: event.target.value })} />
      </Field>
      <p className="request-help">{assignmentHelp(form, employees)}</p>
      <p className="request-help">{pricingHelp(form)}</p>
    </section>
  );
}
