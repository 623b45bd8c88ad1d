import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { PdfDownload } from "../../widgets/PdfDownload";

type OrderDownloadsProps = { order: JsonRecord; notify: (text: string) => void };

/** The saved order's invoice and service report as PDF downloads. */
export function OrderDownloads({ order, notify }: OrderDownloadsProps) {
  const id = encodeURIComponent(textOf(order.id));
  return (
    <div className="work-billing-actions">
      {isRecord(order.invoice) && (
        <PdfDownload href={`/api/invoice?id=${id}`} notify={notify} refusal={invoicePdfRefusal(order)}>
          Download Invoice PDF
        </PdfDownload>
      )}
      {textOf(order.report) && (
        <PdfDownload href={`/api/report?id=${id}`} notify={notify}>
          Download Service Report PDF
        </PdfDownload>
      )}
    </div>
  );
}
