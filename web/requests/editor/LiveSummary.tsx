import { Fragment } from "react";
import type { LiveQuotation } from "./liveQuotation";
import { minutesText, moneyText } from "./quoteText";
import type { RequestForm } from "../../rules/requests/requestForm";

export function LiveSummary({ form, quote, currency }: { form: RequestForm; quote: LiveQuotation; currency: string }) {
  const rows: Array<[string, string]> = [
    ["Service duration", minutesText(quote)],
    ["Service charge", moneyText(quote.serviceChargeCents, currency)],
    ["Products subtotal", moneyText(quote.productsSubtotalCents, currency)],
  ];
  if (form.equipmentIds.length > 0) rows.push(["Equipment charge", moneyText(quote.equipmentChargeCents, currency)]);
  return (
    <aside className="quote-live-summary" aria-label="Live request totals" aria-live="polite">
      <span className="eyebrow">REQUEST SUMMARY</span>
      <h3>A clear total.</h3>
      <p className="request-help">Calculated from your service rate and product rows.</p>
      <dl>
        {rows.map(([label, value]) => (
          <Fragment key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </Fragment>
        ))}
      </dl>
      {form.productProvider === "customer" && <p className="request-help">Customer provides products. No company products are billed.</p>}
      <div className="quote-grand-total">
        <span>Grand total</span>
        <strong>{moneyText(quote.grandTotalCents, currency)}</strong>
      </div>
      <p className="quote-trust">Totals are checked again when you save.</p>
    </aside>
  );
}
