import { Package, ReceiptText } from "lucide-react";
import { PairList } from "./PairList";
import type { QuotationView } from "./requestDetails";

function ProductTable({ quotation }: { quotation: QuotationView }) {
  if (quotation.lines.length === 0) return <p>No products needed for this service.</p>;
  return (
    <div className="table-scroll">
      <table className="request-price-details">
        <thead>
          <tr>
            <th scope="col">Product</th>
            <th scope="col">Quantity</th>
            <th scope="col">Unit price</th>
            <th scope="col">Line total</th>
          </tr>
        </thead>
        <tbody>
          {quotation.lines.map((line) => (
            <tr key={line.id}>
              <td>
                {line.name}
                <small>{line.kind}</small>
                {line.warranty && <small>{line.warranty}</small>}
              </td>
              <td>
                <bdi>{line.quantity}</bdi>
              </td>
              <td>
                <bdi>{line.unitPrice}</bdi>
              </td>
              <td>
                <bdi>{line.lineTotal}</bdi>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

/** The saved quotation of a priced request: the service at its saved rate, the products and the totals. */
export function QuotationSummary({ quotation }: { quotation: QuotationView }) {
  return (
    <>
      <section className="request-detail-section">
        <h3>
          <ReceiptText size={17} aria-hidden="true" />
          {quotation.serviceName}
        </h3>
        {quotation.description && <p className="preserve-lines">{quotation.description}</p>}
        <div className="rate-strip">
          <bdi>{quotation.baseRate}</bdi>
          {quotation.minuteRate && <bdi>{quotation.minuteRate}</bdi>}
        </div>
        <dl className="request-price-details">
          <dt>Final service duration</dt>
          <dd>
            <bdi>{quotation.duration}</bdi>
          </dd>
          <dt>Service charge</dt>
          <dd>
            <bdi>{quotation.serviceCharge}</bdi>
          </dd>
        </dl>
        <p className="commerce-footnote">Saved rate snapshot. Later catalog changes do not change this quotation.</p>
      </section>
      <section className="request-detail-section">
        <h3>
          <Package size={17} aria-hidden="true" />
          {quotation.companyProvides ? "Our company provides products" : "Customer provides products"}
        </h3>
        {quotation.companyProvides ? (
          <ProductTable quotation={quotation} />
        ) : (
          <p className="preserve-lines">{quotation.customerNotes || "Only the service charge is billable. No company products are included."}</p>
        )}
        <PairList className="saved-request-totals" pairs={quotation.totals} />
      </section>
    </>
  );
}
