import { useMemo, useRef, useState } from "react";
import { failureMessage } from "../rules/values/failure";
import { isRecord, type JsonRecord } from "../rules/values/json";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { Field } from "../widgets/Field";
import { PdfDownload } from "../widgets/PdfDownload";
import { SavedDetailsCard } from "../widgets/SavedDetailsCard";
import { DateTimeText } from "../widgets/UnbrokenParts";
import type { ScreenProps } from "../screenContract/screenProps";
import { documentRow, invoiceDetailFields, pdfRefusalOf, readyRow, searchBilling, type BillingKind } from "./billingRows";
import "./billing.css";
import { useMessageLine } from "../widgets/useMessageLine";
import { useFocusBack } from "../widgets/useFocusBack";
import { MessageLine } from "../widgets/MessageLine";

type BillingScreenProps = Pick<ScreenProps, "workspace" | "open" | "action" | "notify"> & { kind: BillingKind };

const PAGE_TEXT: Record<BillingKind, { title: string; line: string; noun: string }> = {
  quotations: { title: "Quotations", line: "Saved offers and agreed product, equipment and service charges.", noun: "Quotation" },
  invoices: { title: "Invoices", line: "Issued invoices and completed work ready for billing.", noun: "Invoice" },
};

const NOTHING_READY: readonly JsonRecord[] = [];

/** Saved quotations or issued invoices, with the completed work ready to be invoiced. */
export function BillingScreen({ kind, workspace, open, action, notify }: BillingScreenProps) {
  const [search, setSearch] = useState("");
  const [shownInvoice, setShownInvoice] = useState<JsonRecord | null>(null);
  const [error, setError, errorTurn] = useMessageLine();
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  // "Generate Invoice" is disabled while the invoice is made: a refused one gives the focus back.
  const holdFocus = useFocusBack(busy);
  const state = workspace.state;
  const text = PAGE_TEXT[kind];

  const shownRows = useMemo(() => searchBilling(state, kind, search), [state, kind, search]);
  const shownReady = useMemo(() => (kind === "invoices" ? searchBilling(state, "ready", search) : NOTHING_READY), [state, kind, search]);
  const row = (record: JsonRecord) => documentRow(state, kind, record);

  async function generateInvoice(order: JsonRecord) {
    if (busyRef.current) return;
    busyRef.current = true;
    holdFocus();
    setBusy(true);
    setError("");
    try {
      const invoiced = await action("invoice", { id: order.id });
      if (isRecord(invoiced)) setShownInvoice(invoiced);
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }

  const documentColumns: DirectoryColumn<JsonRecord>[] = [
    {
      label: `${text.noun} ID`,
      value: (record) => (
        <button
          type="button"
          className="service-id"
          onClick={() => (kind === "quotations" ? open("request-details", record) : setShownInvoice(record))}
        >
          {row(record).documentId}
        </button>
      ),
    },
    { label: "Client", value: (record) => row(record).client },
    { label: "Date", value: (record) => row(record).date && <DateTimeText value={row(record).date} />, optional: true },
    { label: "Total", value: (record) => row(record).total },
    {
      label: "Action",
      pinned: true,
      value: (record) => (
        <PdfDownload href={row(record).pdfHref} className="service-edit" notify={notify} refusal={pdfRefusalOf(kind, record)}>
          Download PDF
        </PdfDownload>
      ),
    },
  ];

  const readyColumns: DirectoryColumn<JsonRecord>[] = [
    {
      label: "Work Order ID",
      value: (order) => (
        <button type="button" className="service-id" onClick={() => open("orders", order)}>
          {readyRow(state, order).number}
        </button>
      ),
    },
    { label: "Client", value: (order) => readyRow(state, order).client },
    { label: "Service", value: (order) => readyRow(state, order).service },
    {
      label: "Action",
      pinned: true,
      value: (order) => (
        <button type="button" className="primary" disabled={busy} onClick={() => void generateInvoice(order)}>
          Generate Invoice
        </button>
      ),
    },
  ];

  return (
    <div className="billing-screen">
      <div className="page-heading billing-heading">
        <div>
          <span className="eyebrow">QUORIN / BILLING</span>
          <h1>{text.title}</h1>
          <p>{text.line}</p>
        </div>
      </div>
      <section className="panel directory refined-directory" aria-label={`${text.title} Directory`}>
        <div className="directory-filters">
          <Field label="Search">
            <input
              aria-label="Search Billing"
              placeholder="Document ID, client or work order…"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </Field>
          <button type="button" onClick={() => setSearch("")}>
            Clear Filters
          </button>
        </div>
        <MessageLine message={error} turn={errorTurn} />
        <DirectoryTable rows={shownRows} columns={documentColumns} label={`${text.noun} Documents`} resetKey={search} />
      </section>
      {kind === "invoices" && shownReady.length > 0 && (
        <section className="panel billing-ready" aria-labelledby="billing-ready-heading">
          <h2 id="billing-ready-heading">Ready to Invoice</h2>
          <p>Generate an invoice from completed work using the existing saved prices and calculations.</p>
          <DirectoryTable rows={shownReady} columns={readyColumns} label="Ready to Invoice" resetKey={search} />
        </section>
      )}
      {shownInvoice && (
        <SavedDetailsCard title="Invoice Details" fields={invoiceDetailFields(state, shownInvoice)} close={() => setShownInvoice(null)}>
          <div className="billing-invoice-download">
            <PdfDownload
              href={`/api/invoice?id=${encodeURIComponent(String(shownInvoice.id))}`}
              className="primary"
              notify={notify}
              refusal={pdfRefusalOf("invoices", shownInvoice)}
            >
              Download Invoice PDF
            </PdfDownload>
          </div>
        </SavedDetailsCard>
      )}
    </div>
  );
}

/** The "quotations" page. */
export function QuotationsPage(props: ScreenProps) {
  return <BillingScreen {...props} kind="quotations" />;
}

/** The "invoices" page. */
export function InvoicesPage(props: ScreenProps) {
  return <BillingScreen {...props} kind="invoices" />;
}
