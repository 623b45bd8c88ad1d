import { quotationPdfRefusal } from "../../rules/orders/documentAmounts";
import type { JsonRecord } from "../../rules/values/json";
import { PdfDownload } from "../../widgets/PdfDownload";
import { quotationNumberOf } from "./requestDetails";

/** The saved quotation of a request as a PDF file, named by the quotation's number. */
export function QuotationPdfButton({ request, notify }: { request: JsonRecord; notify?: (text: string) => void }) {
  return (
    <PdfDownload
      href={`/api/quotation?id=${encodeURIComponent(String(request.id ?? ""))}`}
      filename={`${quotationNumberOf(request)}.pdf`}
      notify={notify}
      refusal={quotationPdfRefusal(request)}
    >
      Download Quotation PDF
    </PdfDownload>
  );
}
