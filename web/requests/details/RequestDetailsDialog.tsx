import { ClipboardList, MapPin, Wrench } from "lucide-react";
import { Dialog } from "../../widgets/Dialog";
import type { DialogProps } from "../../screenContract/featureScreens";
import { StatusBadge } from "../../widgets/StatusBadge";
import { SavedAttachments } from "../widgets/SavedAttachments";
import { PairList } from "./PairList";
import { QuotationPdfButton } from "./QuotationPdfButton";
import { QuotationSummary } from "./QuotationSummary";
import { currentRequest, requestDetailsView } from "./requestDetails";
import { useConversion } from "./useConversion";
import "./details.css";
import { MessageLine } from "../../widgets/MessageLine";

const LEGACY_NOTE =
  "This legacy request has no saved rate or product quotation. Its original records and linked work order are preserved. Edit an unconverted request to create a priced quotation.";

/** One saved service request with its quotation, read-only; where it becomes a work order. */
export function RequestDetailsDialog({ modal, workspace, close, open, action, notify }: DialogProps) {
  const state = workspace.state;
  const request = currentRequest(state, modal.data);
  const view = requestDetailsView(state, request);
  const { converting, error, errorTurn, convert } = useConversion(request.id, action, open);
  const order = view.orderId ? state.orders.find((candidate) => candidate.id === view.orderId) : undefined;
  const savedNotice = typeof modal.data.savedNotice === "string" ? modal.data.savedNotice : "";

  return (
    <Dialog title={view.title} close={close} className="request-details-dialog">
      <div className="dialog-body request-detail-body">
        <MessageLine message={savedNotice} turn="saved" role="status" tone="success" />
        <div className="request-detail-meta">
          {view.createdAt && <span>{view.createdAt}</span>}
          <StatusBadge value={view.status} />
        </div>
        <section className="request-detail-section">
          <h3>
            <MapPin size={17} aria-hidden="true" />
            Customer & service address
          </h3>
          <p className="request-customer-name">{view.customerName}</p>
          {view.address && <p>{view.address}</p>}
          {view.contacts.length > 0 && <PairList className="request-contact-details" pairs={view.contacts} />}
          {view.clientNumber && <p className="catalog-id">Client ID · {view.clientNumber}</p>}
        </section>
        <section className="request-detail-section">
          <h3>
            <ClipboardList size={17} aria-hidden="true" />
            Requested work
          </h3>
          <p className="preserve-lines">{view.issue}</p>
          {view.notes && (
            <>
              <h4>Additional notes</h4>
              <p className="preserve-lines">{view.notes}</p>
            </>
          )}
          {view.requestedVisit && <p>{view.requestedVisit}</p>}
          <SavedAttachments value={view.attachments} />
          {view.preferred && <p>Preferred window · {view.preferred}</p>}
        </section>
        {view.quotation ? <QuotationSummary quotation={view.quotation} /> : <p className="settings-callout">{LEGACY_NOTE}</p>}
        {view.equipment.length > 0 && (
          <section className="request-detail-section">
            <h3>
              <Wrench size={17} aria-hidden="true" />
              Required Equipment
            </h3>
            <ul className="request-equipment-list">
              {view.equipment.map((entry) => (
                <li key={entry}>{entry}</li>
              ))}
            </ul>
          </section>
        )}
        <p className="catalog-id">Request ID · {view.number}</p>
        <MessageLine message={error} turn={errorTurn} />
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={close}>
          Close
        </button>
        {view.quotation && <QuotationPdfButton request={request} notify={notify} />}
        {view.orderId ? (
          <button type="button" className="primary" disabled={!order} onClick={() => order && open("orders", order)}>
            Open work order
          </button>
        ) : (
          <>
            <button type="button" disabled={converting} onClick={() => open("requests", request)}>
              Edit request
            </button>
            <button type="button" className="primary" disabled={converting} aria-busy={converting} onClick={() => void convert()}>
              {converting ? "Creating…" : "Continue to Work Order"}
            </button>
          </>
        )}
      </div>
    </Dialog>
  );
}
