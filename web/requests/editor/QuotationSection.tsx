import { textOf } from "../../rules/values/json";
import { Field } from "../../widgets/Field";
import { editCharge, editDuration } from "./requestForm";
import { rateStrip, reviewPairs } from "./quoteText";
import { requestFieldId } from "./sectionChecks";
import type { SectionProps } from "./sectionProps";

const AMOUNT_MAX_LENGTH = 40;

export function QuotationSection({ form, change, state, quote, currency }: SectionProps) {
  const employee = state.employees.find((candidate) => candidate.id === form.employeeId);
  const rate = rateStrip(form, currency);
  const serviceChosen = form.serviceId !== "" && form.serviceSnapshot !== null;
  return (
    <section className="request-section">
      <div className="request-section-heading">
        <h3>Review quotation</h3>
      </div>
      <dl className="request-review">
        {reviewPairs(form, textOf(employee?.name)).map(([top, bottom]) => (
          <div key={top}>
            <dt>{top}</dt>
            <dd>{bottom}</dd>
          </div>
        ))}
      </dl>
      {rate && (
        <p className="rate-strip">
          <span>{rate[0]}</span>
          <span>{rate[1]}</span>
        </p>
      )}
      <div className="form-grid commerce-fields">
        <Field label="Service duration (minutes)">
          <input
            id={requestFieldId("duration")}
            inputMode="decimal"
            maxLength={AMOUNT_MAX_LENGTH}
            disabled={!serviceChosen}
            value={textOf(form.duration)}
            onChange={(event) => change(editDuration(form, event.target.value))}
          />
        </Field>
        <Field label={`Service charge (${currency})`}>
          <input
            id={requestFieldId("charge")}
            inputMode="decimal"
            maxLength={AMOUNT_MAX_LENGTH}
            disabled={!serviceChosen}
            value={textOf(form.serviceCharge)}
            onChange={(event) => change(editCharge(form, event.target.value))}
          />
        </Field>
      </div>
      {quote.warning && (
        <p className="calculation-warning" role="status">
          {quote.warning}
        </p>
      )}
      <p className="commerce-footnote">Quotation only. The requested time is a preference until dispatch confirms the visit. Product warranties start on supply.</p>
    </section>
  );
}
