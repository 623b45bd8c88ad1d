import { useMemo } from "react";
import { compactAmount, formatMoney } from "../../rules/values/amounts";
import type { Attachment } from "../../rules/values/attachments";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { REQUEST_PRIORITIES } from "../../rules/requests/requests";
import { Field } from "../../widgets/Field";
import { SearchSelect } from "../../widgets/SearchSelect";
import { AttachmentDropZone } from "../widgets/AttachmentDropZone";
import { catalogServiceSnapshot } from "../../rules/requests/requestForm";
import { chooseService, typeService } from "./requestForm";
import { MAX_REQUEST_TEXT } from "../../rules/requests/requests";
import { requestFieldId } from "./sectionChecks";
import type { SectionProps } from "./sectionProps";

type DetailsSectionProps = SectionProps & { reading: (reading: boolean) => void };

/** The services the search offers: the active ones and the request's saved service. */
function serviceOptions(services: readonly JsonRecord[], savedId: string): JsonRecord[] {
  return services.filter((service) => service.active !== false || service.id === savedId);
}

function serviceDetail(service: JsonRecord, currency: string): string {
  const rate = catalogServiceSnapshot(service);
  const figures = rate ? `${compactAmount(rate.baseDurationHundredths)} minutes · ${formatMoney(rate.basePriceCents, currency)}` : "";
  return `${figures}${service.active === false ? " · Inactive" : ""}`;
}

export function DetailsSection({ form, change, state, currency, reading }: DetailsSectionProps) {
  const savedServiceId = textOf(form.serviceSnapshot?.id);
  const services = useMemo(() => serviceOptions(state.services, savedServiceId), [state.services, savedServiceId]);
  const set = (key: string, value: unknown) => change({ ...form, [key]: value });
  return (
    <section className="request-section">
      <div className="request-section-heading">
        <h3>Request details</h3>
        <p className="request-help">Select a service category and describe the issue.</p>
      </div>
      <div className="form-grid commerce-fields request-detail-fields">
        <div className="wide">
          <SearchSelect
            id={requestFieldId("service")}
            label="Service category"
            required
            value={form.serviceQuery}
            selectedId={form.serviceId}
            options={services}
            placeholder="Search active services…"
            empty="No matching services. Register an active service in Services first."
            onChange={(text) => change(typeService(form, text))}
            onSelect={(service) => change(chooseService(form, service))}
            optionName={(service) => [textOf(service.name), serviceDetail(service, currency)].filter(Boolean).join(", ")}
            renderOption={(service) => (
              <span className="request-suggestion-text">
                <strong>{textOf(service.name)}</strong>
                <small>{serviceDetail(service, currency)}</small>
              </span>
            )}
          />
        </div>
        <Field label="Problem or requested work" wide>
          <textarea id={requestFieldId("issue")} required maxLength={MAX_REQUEST_TEXT} rows={4} value={textOf(form.issue)} onChange={(event) => set("issue", event.target.value)} />
        </Field>
        <Field label="Requested date">
          <input id={requestFieldId("date")} type="date" required={form.intakeVersion === 3} value={textOf(form.requestedDate)} onChange={(event) => set("requestedDate", event.target.value)} />
        </Field>
        <Field label="Requested time (Optional)">
          <input id={requestFieldId("time")} type="time" value={textOf(form.requestedTime)} onChange={(event) => set("requestedTime", event.target.value)} />
        </Field>
        <Field label="Priority">
          <select id={requestFieldId("priority")} value={textOf(form.priority)} onChange={(event) => set("priority", event.target.value)}>
            {REQUEST_PRIORITIES.map((priority) => (
              <option key={priority}>{priority}</option>
            ))}
          </select>
        </Field>
        <div className="wide">
          <AttachmentDropZone value={form.attachments as Attachment[]} change={(attachments) => change((current) => ({ ...current, attachments }))} reading={reading} />
        </div>
      </div>
    </section>
  );
}
