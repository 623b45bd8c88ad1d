import type { JsonRecord } from "../../rules/values/json";
import { PdfDownload } from "../../widgets/PdfDownload";
import { SavedDetailsCard } from "../../widgets/SavedDetailsCard";
import type { ReportCategory, ReportRow } from "./reportRows";

type ReportDetailsProps = {
  category: ReportCategory;
  row: ReportRow;
  orders: readonly JsonRecord[];
  close: () => void;
  open: (kind: string, data?: unknown) => void;
};

/** One report row's whole detail, with the way to the work order it came from. */
export function ReportDetails({ category, row, orders, close, open }: ReportDetailsProps) {
  const order = row.sourceOrderId ? orders.find((candidate) => candidate.id === row.sourceOrderId) : undefined;
  return (
    <SavedDetailsCard title={`${category} Details`} fields={row.fields} close={close}>
      {(order || category === "Service Reports") && (
        <div className="report-detail-actions">
          {category === "Service Reports" && (
            <PdfDownload className="primary" href={`/api/report?id=${encodeURIComponent(row.id)}`}>
              Download Service Report PDF
            </PdfDownload>
          )}
          {order && (
            <button
              type="button"
              onClick={() => {
                close();
                open("orders", order);
              }}
            >
              Open Work Order
            </button>
          )}
        </div>
      )}
    </SavedDetailsCard>
  );
}
